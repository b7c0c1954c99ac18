#include "documents/BodyInflater.h"

#include <zlib.h>

#include <QtEndian>
#include <algorithm>
#include <string>

#include "documents/BodyCodec.h"

namespace {

// The two bytes that open a zlib stream: deflate with a window of at most 32 KB, no preset
// dictionary, and the check bits right.
bool isZlibHeader(const char* bytes) {
    const auto method = quint8(bytes[0]);
    const auto flags = quint8(bytes[1]);
    return (method & 0x0f) == 8 && (method >> 4) <= 7 && (flags & 0x20) == 0 &&
           (method * 256 + flags) % 31 == 0;
}

}  // namespace

BodyInflater::BodyInflater(const QByteArray& body, qsizetype offset, Checksum checksum)
    : m_body(body), m_dataStart(offset + 4), m_inputAt(offset + 4), m_zlib(new z_stream_s{}) {
    if (offset < 0 || m_body.size() - offset < 4)
        throw BodyError("the body is shorter than its header");
    const qint32 declared = qFromLittleEndian<qint32>(m_body.constData() + offset);
    if (declared < 0)
        throw BodyError("the body's length is negative");
    m_size = declared;
    if (checksum == Checksum::Skipped && m_size > 0) {
        // Raw deflate after the stream's own header, which is checked here instead.
        if (m_body.size() - m_inputAt < 2 || !isZlibHeader(m_body.constData() + m_inputAt))
            throw BodyError("incorrect header check");
        m_inputAt += 2;
        if (inflateInit2(m_zlib.get(), -MAX_WBITS) != Z_OK)
            throw BodyError("the inflater could not start");
        return;
    }
    if (inflateInit(m_zlib.get()) != Z_OK)
        throw BodyError("the inflater could not start");
}

BodyInflater::~BodyInflater() {
    inflateEnd(m_zlib.get());
}

QByteArray BodyInflater::read(qsizetype max) {
    const qsizetype want =
        qsizetype(std::min<qint64>(std::max<qsizetype>(max, 0), m_size - m_position));
    QByteArray out(want, Qt::Uninitialized);
    qsizetype filled = 0;
    z_stream_s& zs = *m_zlib;
    while (filled < want && !m_streamEnded) {
        if (zs.avail_in == 0) {
            const qsizetype left = m_body.size() - m_inputAt;
            if (left == 0)
                break;
            const qsizetype take = std::min(left, kPiece);
            zs.next_in =
                reinterpret_cast<Bytef*>(const_cast<char*>(m_body.constData() + m_inputAt));
            zs.avail_in = static_cast<uInt>(take);
            m_inputAt += take;
        }
        const qsizetype room = std::min(want - filled, kPiece);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
        zs.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        filled += room - qsizetype(zs.avail_out);
        m_streamEnded = rc == Z_STREAM_END;
        // An error past the bytes wanted does not matter: inflate may look at the next block
        // header before it returns what it has.
        if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && zs.avail_in == 0) &&
            filled < want)
            throw BodyError(zs.msg ? zs.msg : "the compressed data is damaged");
    }
    if (filled < want)
        throw BodyError("the body holds less data than its header says");
    m_position += filled;
    return out;
}

void BodyInflater::skipToEnd() {
    while (m_position < m_size) read(kPiece);
}
