#pragma once

#include <QByteArray>
#include <QStringView>

// The bytes of an RTF file as they are built: control words, numbers, escaped text and picture
// hex, appended to one growing QByteArray without an allocation per piece.
class RtfOutput {
public:
    explicit RtfOutput(QByteArray& bytes) : m_bytes(bytes) {}

    void open() { raw('{'); }
    void close() { raw('}'); }
    // "\word", ended by a space only where the next piece needs one (see text()).
    void control(const char* word);
    void control(const char* word, qint64 value);
    // "{\*\word " opening an ignorable destination.
    void destination(const char* word);
    // Punctuation and line ends, written as they stand.
    void raw(const char* bytes) {
        m_bytes.append(bytes);
        m_afterControl = false;
    }
    void raw(char byte) {
        m_bytes.append(byte);
        m_afterControl = false;
    }
    // Control words made before (by another RtfOutput), as they stand.
    void controls(const QByteArray& words) {
        m_bytes.append(words);
        if (!words.isEmpty())
            m_afterControl = true;
    }
    // Text: "\", "{" and "}" escaped, tabs, line separators and special spaces as their control
    // words, everything beyond ASCII as \uN with a Windows-1252 fallback (\uc1), characters
    // outside the BMP as the \u escapes of their two surrogates.
    void text(QStringView text);
    // Bytes as hexadecimal digits, in lines of 128.
    void hex(const QByteArray& bytes);

private:
    void number(qint64 value);
    void escaped(char16_t unit);

    QByteArray& m_bytes;
    bool m_afterControl = false;  // the last piece was a control word that a letter would extend
};
