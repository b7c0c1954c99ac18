#include "formats/TextEncoding.h"

#include <QStringDecoder>

#include "config/PlainTextCheck.h"
#include "config/Windows1252.h"

namespace {

constexpr qsizetype kZeroByteWindow = 500;

bool startsWithUtf16Mark(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool bytesAreText(const QByteArray& bytes) {
    PlainTextCheck check;
    check.addBytes(bytes);
    return check.isText();
}

// A UTF-16 file that lost or gained a byte: its mark says UTF-16 and its bytes are no text as
// single bytes. A text of single bytes that merely begins with the mark's two characters ("ÿþ")
// stays single bytes.
bool isOddUtf16(const QByteArray& bytes) {
    return bytes.size() % 2 != 0 && startsWithUtf16Mark(bytes) && !bytesAreText(bytes);
}

bool hasNonAscii(const QByteArray& bytes) {
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) >= 0x80)
            return true;
    return false;
}

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// The surrogate encoded by the three bytes at i (ED A0..BF xx), or 0 when there is none.
char16_t surrogateAt(const QByteArray& bytes, qsizetype i) {
    if (i + 2 >= bytes.size() || static_cast<unsigned char>(bytes[i]) != 0xED)
        return 0;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    const auto third = static_cast<unsigned char>(bytes[i + 2]);
    if (second < 0xA0 || second > 0xBF || (third & 0xC0) != 0x80)
        return 0;
    return static_cast<char16_t>(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F));
}

void appendUtf8(QByteArray& out, char32_t codePoint) {
    out.append(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.append(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.append(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

}  // namespace

namespace TextEncoding {

bool LooksLikeUtf16(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return false;
    if (startsWithUtf16Mark(bytes))
        return true;
    return bytes.mid(2, kZeroByteWindow).contains('\0');
}

Encoding Of(const QByteArray& bytes) {
    if (LooksLikeUtf16(bytes) || isOddUtf16(bytes))
        return Encoding::Utf16;
    if (bytes.startsWith("\xEF\xBB\xBF") || (hasNonAscii(bytes) && isValidUtf8(bytes)))
        return Encoding::Utf8;
    return Encoding::SingleByte;
}

QString Decode(const QByteArray& bytes) {
    switch (Of(bytes)) {
        case Encoding::Utf16: {
            const bool bigEndian = bytes.startsWith("\xFE\xFF");
            // The decoder keeps the mark, so exactly one goes here: a text that itself starts
            // with U+FEFF keeps that character.
            QStringDecoder decoder(
                bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            // An odd last byte is half a character: dropped.
            QString text = decoder(QByteArrayView(bytes).first(bytes.size() & ~qsizetype(1)));
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            return text;
        }
        case Encoding::Utf8: {
            QStringDecoder decoder(QStringDecoder::Utf8);
            return decoder(bytes);
        }
        case Encoding::SingleByte:
            break;
    }
    return Windows1252::Decode(bytes);
}

bool HoldsText(const QByteArray& bytes) {
    if (Of(bytes) != Encoding::Utf16)
        return bytesAreText(bytes);
    PlainTextCheck check;
    check.addText(Decode(bytes));
    return check.isText();
}

QString DecodeCesu8(const QByteArray& bytes) {
    QByteArray utf8;
    utf8.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const char16_t high = surrogateAt(bytes, i);
        const char16_t low = high ? surrogateAt(bytes, i + 3) : 0;
        if (QChar::isHighSurrogate(high) && QChar::isLowSurrogate(low)) {
            appendUtf8(utf8, QChar::surrogateToUcs4(high, low));
            i += 6;
        } else {
            // Anything else, a lone surrogate included, goes to the UTF-8 decoder as it is.
            utf8.append(bytes[i]);
            ++i;
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder(utf8);
}

}  // namespace TextEncoding
