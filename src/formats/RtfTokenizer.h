#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Splits RTF bytes into groups, control words, control symbols and text runs. Reads each byte
// once and never allocates: tokens are views into the input.
class RtfTokenizer {
public:
    // The value of a hexadecimal digit, -1 for any other character.
    static int HexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    struct Token {
        enum Kind { End, GroupOpen, GroupClose, Word, Symbol, Text, Hex };
        Kind kind = End;
        QByteArrayView word;    // Word: the letters
        int param = 0;          // Word: the number; Hex: the byte
        bool hasParam = false;  // Word
        char symbol = 0;        // Symbol
        QByteArrayView text;    // Text: the run; Word "bin": the binary data that follows
    };

    // Reads bytes from start on.
    explicit RtfTokenizer(const QByteArray& bytes, qsizetype start = 0)
        : m_data(bytes.constData()), m_size(bytes.size()), m_pos(start) {}

    Token next();
    qsizetype position() const { return m_pos; }

private:
    Token readControl();

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos;
};
