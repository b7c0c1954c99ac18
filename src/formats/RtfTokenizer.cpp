/*
 * Turns the input into tokens one at a time, resuming at m_pos on each call to next(). Braces
 * become group tokens and a backslash hands over to readControl. Carriage returns, line feeds and
 * NUL bytes are skipped, and any other bytes form a text run. A token with kind End means the
 * input is used up. Tokens are views into the QByteArray given to the constructor, so that array
 * must outlive them.
 */
#include "formats/RtfTokenizer.h"

#include <limits>

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Longest control word kept; longer runs of letters are cut (and so unknown).
constexpr int kMaxWordLength = 32;

}  // namespace

RtfTokenizer::Token RtfTokenizer::next() {
    Token token;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++m_pos;
            token.kind = Token::GroupOpen;
            return token;
        }
        if (c == '}') {
            ++m_pos;
            token.kind = Token::GroupClose;
            return token;
        }
        if (c == '\\')
            return readControl();
        // These bytes also end a text run, so text split by a line break arrives as two Text
        // tokens with nothing between them.
        if (c == '\r' || c == '\n' || c == 0) {
            ++m_pos;
            continue;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_size) {
            const char d = m_data[m_pos];
            if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n' || d == 0)
                break;
            ++m_pos;
        }
        token.kind = Token::Text;
        token.text = QByteArrayView(m_data + start, m_pos - start);
        return token;
    }
    return token;
}

RtfTokenizer::Token RtfTokenizer::readControl() {
    Token token;
    ++m_pos;  // the backslash
    if (m_pos >= m_size)
        return token;
    const char c = m_data[m_pos];
    // Anything but a letter is a one-character control symbol and is consumed here.
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            int value = 0;
            // Up to two hex digits are read, stopping early at a non-hex byte or the end. \'4g
            // gives 4 and leaves g as text; \' with no digits gives 0.
            for (int i = 0; i < 2 && m_pos < m_size; ++i) {
                const int digit = RtfTokenizer::HexValue(m_data[m_pos]);
                if (digit < 0)
                    break;
                value = value * 16 + digit;
                ++m_pos;
            }
            token.kind = Token::Hex;
            token.param = value;
            return token;
        }
        // A backslash before a line break is a paragraph mark.
        if (c == '\r' || c == '\n') {
            token.kind = Token::Word;
            token.word = "par";
            return token;
        }
        token.kind = Token::Symbol;
        token.symbol = c;
        return token;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_size && isLetter(m_data[m_pos])) ++m_pos;
    token.kind = Token::Word;
    token.word = QByteArrayView(m_data + start, qMin<qsizetype>(m_pos - start, kMaxWordLength));
    bool negative = false;
    // A minus counts only before a digit; otherwise it stays for the next token.
    if (m_pos < m_size && m_data[m_pos] == '-' && m_pos + 1 < m_size &&
        isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_size && isDigit(m_data[m_pos])) {
        qint64 value = 0;
        while (m_pos < m_size && isDigit(m_data[m_pos])) {
            // Every digit is read; the value saturates.
            if (value < std::numeric_limits<int>::max())
                value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        // value can grow past the int range by one more digit before this clamp, which qint64
        // holds. For example, twelve nines clamp to INT_MAX.
        value = qMin<qint64>(value, std::numeric_limits<int>::max());
        token.hasParam = true;
        // Negating the clamped value always fits in an int.
        token.param = int(negative ? -value : value);
    }
    // One space after a control word is its delimiter and belongs to it.
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;
    // The bytes after \bin are handed out as the word's text and skipped, so binary data is never
    // tokenized. \bin0 or a negative length carries no data.
    if (token.word == "bin" && token.hasParam && token.param > 0) {
        // The binary data cannot run past the end, whatever length it claims.
        const qsizetype length = qMin<qsizetype>(token.param, m_size - m_pos);
        token.text = QByteArrayView(m_data + m_pos, length);
        m_pos += length;
    }
    return token;
}
