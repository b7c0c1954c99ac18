#pragma once

#include <QByteArrayView>
#include <QStringView>

// Tells text from binary content, the same way for every reader of text files. Text may hold
// the control characters terminals and printers understand: tab, line feed, vertical tab, form
// feed, carriage return, backspace, bell, escape (the colour codes of logs) and the end-of-file
// mark 26. Content is binary when it holds a NUL, or when other control characters (DEL
// included) make up more than one in 128 of its units: bytes, or 16-bit units of UTF-16 text.
class PlainTextCheck {
public:
    // Bytes of single-byte or UTF-8 text (a byte below 128 is the character itself).
    void addBytes(QByteArrayView bytes);
    // Decoded text, such as UTF-16.
    void addText(QStringView text);

    bool holdsNul() const { return m_nul; }
    bool isText() const;

private:
    void add(char16_t unit);

    qint64 m_units = 0;
    qint64 m_strays = 0;  // control characters text does not hold
    bool m_nul = false;
};
