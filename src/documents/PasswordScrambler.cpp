/*
 * Reads and writes the legacy scrambled form of a node password. ScramblePassword writes the start
 * value R as the first hex pair. Each Windows-1252 code then becomes one pair: the previous
 * written value plus the code, modulo 255, XORed with the next key code. UnscramblePassword reads
 * R, then undoes each step with a fresh KeyCycle, so the key codes line up with the same character
 * positions on both sides.
 */
#include "documents/PasswordScrambler.h"

#include <QRandomGenerator>

#include "config/Windows1252.h"

namespace {

// Part of the stored format: values scrambled with an empty key used this one.
const QString kDefaultKey = QStringLiteral("Red Kestrel");

// Both directions call this, so a value scrambled with an empty key unscrambles with an empty key.
QByteArray keyCodes(const QString& key) {
    return Windows1252::Encode(key.isEmpty() ? kDefaultKey : key);
}

// Walks the key's codes 1, 2, ..., n, 1, 2, ...
class KeyCycle {
public:
    explicit KeyCycle(const QByteArray& codes) : m_codes(codes) {}
    int next() {
        // The position starts at 0, so the first call returns the first code; after the last code
        // it wraps back to the first.
        m_position = m_position < m_codes.size() ? m_position + 1 : 1;
        return static_cast<unsigned char>(m_codes.at(m_position - 1));
    }

private:
    QByteArray m_codes;
    qsizetype m_position = 0;
};

QString hexPair(int value) {
    // Two upper-case digits, for example 10 gives "0A"; every value passed here lies within 0 to
    // 255.
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

int hexDigit(QChar digit) {
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The caller keeps index + 1 inside the string.
int pairAt(const QString& stored, qsizetype index) {
    const int high = hexDigit(stored.at(index));
    const int low = hexDigit(stored.at(index + 1));
    if (high < 0 || low < 0)
        throw PasswordFormatError("stored password holds a pair that is not hexadecimal");
    return high * 16 + low;
}

}  // namespace

QString ScramblePassword(const QString& text, const QString& key) {
    return ScramblePassword(text, key, static_cast<int>(QRandomGenerator::global()->bounded(256)));
}

QString ScramblePassword(const QString& text, const QString& key, int start) {
    KeyCycle cycle(keyCodes(key));
    QString stored = hexPair(start);
    int previous = start;
    for (char code : Windows1252::Encode(text)) {
        // Example: previous 200 and code 100 give (300 % 255) = 45, which is then XORed with the
        // key code.
        const int value = ((previous + static_cast<unsigned char>(code)) % 255) ^ cycle.next();
        stored += hexPair(value);
        // The chain runs on the written value, not the plain code, so each pair depends on every
        // pair before it.
        previous = value;
    }
    return stored;
}

QString UnscramblePassword(const QString& stored, const QString& key) {
    if (stored.size() < 4)
        throw PasswordFormatError("stored password is shorter than 4 digits");
    KeyCycle cycle(keyCodes(key));
    QByteArray codes;
    int previous = pairAt(stored, 0);
    // The condition p + 1 < size drops an unpaired last digit.
    for (qsizetype p = 2; p + 1 < stored.size(); p += 2) {
        const int value = pairAt(stored, p);
        const int mixed = value ^ cycle.next();
        codes.append(
            static_cast<char>(mixed > previous ? mixed - previous : mixed + 255 - previous));
        previous = value;
    }
    return Windows1252::Decode(codes);
}
