#include "documents/BodyCodec.h"

#include <zlib.h>

#include <QString>
#include <QtEndian>
#include <algorithm>

#include "documents/BodyInflater.h"

namespace {

int zlibLevel(int level) {
    switch (level) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 3:
            return 9;
        default:
            return Z_DEFAULT_COMPRESSION;
    }
}

constexpr qsizetype kChunk = 64 * 1024;

// The whole body is wanted: refuse what no honest body could claim before inflating any of it.
void requirePlausibleLength(qint64 n, qsizetype compressed, qint64 limit) {
    if (n > limit)
        throw BodyError(QStringLiteral("the body would expand to %1 bytes, beyond the limit of %2")
                            .arg(n)
                            .arg(limit)
                            .toStdString());
    // The stream's header and end take a few bytes of their own.
    if (n > qint64(compressed) * BodyCodec::kMaxInflateRatio + 64)
        throw BodyError(QStringLiteral("the body claims %1 bytes, more than its %2 compressed "
                                       "bytes can hold")
                            .arg(n)
                            .arg(compressed)
                            .toStdString());
}

// Inflates the body at offset until min(N, limit) bytes are out (limit < 0: N, which may not
// claim more than expandedLimit). The prefix N is not trusted for memory: the output grows one
// piece at a time with the data inflated.
QByteArray inflateBody(const QByteArray& body, qsizetype offset, qsizetype limit,
                       qint64 expandedLimit) {
    BodyInflater inflater(
        body, offset, limit < 0 ? BodyInflater::Checksum::Kept : BodyInflater::Checksum::Skipped);
    if (limit < 0)
        requirePlausibleLength(inflater.size(), inflater.compressedSize(), expandedLimit);
    const qsizetype want = limit < 0 ? qsizetype(inflater.size())
                                     : qsizetype(std::min<qint64>(inflater.size(), limit));
    QByteArray out;
    while (out.size() < want) out += inflater.read(std::min(want - out.size(), kChunk));
    return out;
}

}  // namespace

namespace BodyCodec {

QByteArray CompressStream(const QByteArray& content, int level) {
    z_stream zs{};
    if (deflateInit2(&zs, zlibLevel(level), Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw BodyError("the compressor could not start");
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(static_cast<qint32>(content.size()), out.data());
    out.resize(4 + static_cast<qsizetype>(deflateBound(&zs, content.size())));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    zs.avail_in = static_cast<uInt>(content.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + 4);
    zs.avail_out = static_cast<uInt>(out.size() - 4);
    const int rc = deflate(&zs, Z_FINISH);
    const qsizetype written = static_cast<qsizetype>(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw BodyError("the compressor failed");
    out.resize(4 + written);
    return out;
}

QByteArray DecompressStream(const QByteArray& body, qint64 expandedLimit, qsizetype offset) {
    return inflateBody(body, offset, -1, std::max<qint64>(expandedLimit, 0));
}

QByteArray DecompressPrefix(const QByteArray& body, qsizetype wanted, qsizetype offset) {
    return inflateBody(body, offset, std::max<qsizetype>(wanted, 0), 0);
}

}  // namespace BodyCodec
