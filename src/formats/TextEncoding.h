#pragma once

#include <QByteArray>
#include <QString>

// How the bytes of a plain-text file are told apart and decoded.
namespace TextEncoding {

enum class Encoding {
    SingleByte,  // Windows-1252
    Utf16,       // little-endian unless it begins with the big-endian mark FE FF
    Utf8,        // with or without its mark
};

// The classic test for a "Unicode" (UTF-16) text file: the size is even and not 0, and the
// bytes begin with a UTF-16 byte order mark (FF FE or FE FF) or hold a zero byte among the up
// to 500 bytes that follow the first two.
bool LooksLikeUtf16(const QByteArray& bytes);

// UTF-16 by the test above, or when the size is odd, the bytes begin with a UTF-16 byte order
// mark and they are no text as single bytes (PlainTextCheck); else UTF-8 when the bytes begin
// with its mark or are valid UTF-8 holding at least one non-ASCII byte (read as single bytes
// they would turn into mojibake); else Windows-1252.
Encoding Of(const QByteArray& bytes);

// The text of the bytes in the encoding Of tells; a byte order mark is dropped, and so is the
// odd last byte of UTF-16.
QString Decode(const QByteArray& bytes);

// Whether the bytes are a text file and not a binary one, by PlainTextCheck: over the bytes of
// single-byte and UTF-8 text, over the decoded characters of UTF-16 text.
bool HoldsText(const QByteArray& bytes);

// UTF-8 in which characters outside the Basic Multilingual Plane may appear as two encoded
// surrogates of three bytes each (CESU-8, as antiword writes them); both forms decode to the
// real character. A lone or broken surrogate becomes U+FFFD.
QString DecodeCesu8(const QByteArray& bytes);

}  // namespace TextEncoding
