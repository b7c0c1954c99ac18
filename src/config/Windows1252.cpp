/*
 * Converts between text and Windows-1252 bytes. Bytes below 0x80 and from 0xA0 to 0xFF map to the
 * code point of the same number, and 0x80 to 0x9F go through a 32-entry table.
 */
#include "config/Windows1252.h"

#include <QList>
#include <array>

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// For example, byte 0x80 gives U+20AC, and byte 0xE9 gives U+00E9.
char16_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

char byteOf(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // Reverse lookup in the table, so U+20AC gives back 0x80.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

namespace Windows1252 {

QByteArray Encode(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP becomes one '?' instead of two.
    for (char32_t codePoint : text.toUcs4()) bytes.append(byteOf(codePoint));
    return bytes;
}

bool CanEncode(QStringView text) {
    // The test for 0x80 and above keeps a real '?' in the text from counting as unencodable.
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && byteOf(c.unicode()) == '?')
            return false;
    return true;
}

QString Decode(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) text.append(QChar(codePointOf(static_cast<unsigned char>(byte))));
    return text;
}

}  // namespace Windows1252
