// Stored bodies: any bytes expand to content or throw BodyError, and what expands agrees with
// the prefix read and survives compressing again.
#include "FuzzApplication.h"
#include "documents/BodyCodec.h"

namespace {
// Used as the expansion limit for both DecompressStream calls below.
constexpr qint64 kExpandedLimit = 64 * 1024 * 1024;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = FuzzApplication::bytes(data, size);
    // The first byte sets the prefix length in steps of 16. A first byte of 3 asks for 48 bytes,
    // one of 255 asks for 4080, and empty input asks for none.
    const qsizetype wanted = size > 0 ? data[0] * 16 : 0;
    QByteArray content;
    try {
        content = BodyCodec::DecompressStream(body, kExpandedLimit);
    } catch (const BodyError&) {
        // A refused body still goes through the prefix read, which may also throw BodyError, so
        // that path sees damaged input too.
        try {
            BodyCodec::DecompressPrefix(body, wanted);
        } catch (const BodyError&) {
        }
        return 0;
    }
    try {
        if (BodyCodec::DecompressPrefix(body, wanted) != content.left(wanted))
            FuzzApplication::fail("the prefix differs from the start of the whole body");
    } catch (const BodyError&) {
        FuzzApplication::fail("the prefix of a sound body is refused");
    }
    // The input size picks the second argument, from 0 to 3. For example, a 10-byte input passes
    // 2.
    if (BodyCodec::DecompressStream(BodyCodec::CompressStream(content, size % 4), kExpandedLimit) !=
        content)
        FuzzApplication::fail("compressing and expanding again changes the content");
    return 0;
}
