#include "documents/BodyCodec.h"

#include <QString>
#include <atomic>

#include <zlib.h>

#include <QtEndian>
#include <algorithm>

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

std::atomic<qint64> g_expandedLimit{qint64(1) << 30};

// The whole body is wanted: refuse what no honest body could claim before inflating any of it.
void requirePlausibleLength(qint32 n, qsizetype compressed) {
    const qint64 limit = g_expandedLimit.load();
    if (n > limit)
        throw BodyError(QStringLiteral("the body would expand to %1 bytes, beyond the limit of %2")
                            .arg(n)
                            .arg(limit)
                            .toStdString());
    // The stream's header and end take a few bytes of their own.
    if (qint64(n) > qint64(compressed) * BodyCodec::kMaxInflateRatio + 64)
        throw BodyError(QStringLiteral("the body claims %1 bytes, more than its %2 compressed "
                                       "bytes can hold")
                            .arg(n)
                            .arg(compressed)
                            .toStdString());
}

// Inflates the body at offset until min(N, limit) bytes are out (limit < 0: N). The prefix N
// is not trusted for memory: the output grows by at most one chunk beyond the data inflated.
QByteArray inflateBody(const QByteArray& body, qsizetype offset, qsizetype limit) {
    if (offset < 0 || body.size() - offset < 4)
        throw BodyError("the body is shorter than its header");
    const qint32 n = qFromLittleEndian<qint32>(body.constData() + offset);
    if (n < 0)
        throw BodyError("the body's length is negative");
    if (limit < 0)
        requirePlausibleLength(n, body.size() - offset - 4);
    const qsizetype want = limit < 0 ? qsizetype(n) : std::min<qsizetype>(n, limit);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw BodyError("the inflater could not start");
    QByteArray out;
    const char* in = body.constData() + offset + 4;
    qsizetype left = body.size() - offset - 4;
    int rc = Z_OK;
    while (out.size() < want && rc != Z_STREAM_END) {
        if (zs.avail_in == 0) {
            if (left == 0)
                break;
            const qsizetype take = std::min(left, kChunk);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
            zs.avail_in = static_cast<uInt>(take);
            in += take;
            left -= take;
        }
        const qsizetype before = out.size();
        const qsizetype room = std::min<qsizetype>(want - before, kChunk);
        out.resize(before + room);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        zs.avail_out = static_cast<uInt>(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(before + room - zs.avail_out);
        // An error past the bytes wanted does not matter: inflate may look at the next
        // block header before it returns what it has.
        if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && zs.avail_in == 0) &&
            out.size() < want) {
            const std::string message = zs.msg ? zs.msg : "the compressed data is damaged";
            inflateEnd(&zs);
            throw BodyError(message);
        }
    }
    inflateEnd(&zs);
    if (out.size() < want)
        throw BodyError("the body holds less data than its header says");
    return out;
}

}  // namespace

namespace BodyCodec {

qint64 ExpandedLimit() {
    return g_expandedLimit.load();
}

void SetExpandedLimit(qint64 bytes) {
    g_expandedLimit.store(std::max<qint64>(bytes, 0));
}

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

QByteArray DecompressStream(const QByteArray& body, qsizetype offset) {
    return inflateBody(body, offset, -1);
}

QByteArray DecompressPrefix(const QByteArray& body, qsizetype wanted, qsizetype offset) {
    return inflateBody(body, offset, std::max<qsizetype>(wanted, 0));
}

}  // namespace BodyCodec
