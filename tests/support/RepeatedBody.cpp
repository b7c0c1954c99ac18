/*
 * Builds a stored body without ever holding its expanded content: a 4-byte little-endian length,
 * then one zlib stream. The stream is deflated from the head and then from a single 1 MiB piece of
 * the byte, fed again and again.
 */
#include "support/RepeatedBody.h"

#include <zlib.h>

#include <QtEndian>
#include <algorithm>
#include <limits>

QByteArray RepeatedBody(const QByteArray& head, char byte, qint64 count) {
    const qint64 length = head.size() + count;
    Q_ASSERT(length <= std::numeric_limits<qint32>::max());
    QByteArray body(4, '\0');
    // The length prefix is the expanded size, head plus count, so count may not push it past the
    // qint32 range.
    qToLittleEndian<qint32>(qint32(length), body.data());
    z_stream zs{};
    deflateInit(&zs, Z_BEST_SPEED);
    const QByteArray piece(1 << 20, byte);
    QByteArray out(1 << 16, '\0');
    const auto feed = [&](const QByteArray& bytes, qsizetype size, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        zs.avail_in = uInt(size);
        // Deflate runs again while it fills the whole 64 KiB output buffer, because more output
        // may still be pending.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            deflate(&zs, flush);
            body.append(out.constData(), out.size() - qsizetype(zs.avail_out));
        } while (zs.avail_out == 0);
    };
    feed(head, head.size(), Z_NO_FLUSH);
    // Example: a count of 2.5 MiB feeds two full pieces and then the first 0.5 MiB of a third.
    for (qint64 left = count; left > 0; left -= piece.size())
        feed(piece, qsizetype(std::min<qint64>(left, piece.size())), Z_NO_FLUSH);
    // Empty input with Z_FINISH flushes what deflate still holds and closes the stream.
    feed(QByteArray(), 0, Z_FINISH);
    deflateEnd(&zs);
    return body;
}
