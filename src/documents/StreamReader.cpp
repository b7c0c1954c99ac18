/*
 * A bounds-checked reader of a little-endian byte view. Every read calls need before touching the
 * data, and any failure throws DocumentStreamError with a "The document is damaged" message.
 * Lengths, counts and indexes are checked as unsigned 64-bit values before they are narrowed.
 */
#include "documents/StreamReader.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "documents/DocumentStream.h"

void StreamReader::Fail(const char* what) {
    throw DocumentStream::DocumentStreamError(std::string("The document is damaged: ") + what +
                                              ".");
}

void StreamReader::need(qsizetype n) const {
    // A negative length fails too, so a wrapped size cannot pass.
    if (n < 0 || remaining() < n)
        Fail("it ends in the middle of a value");
}

quint8 StreamReader::u8() {
    need(1);
    return quint8(m_data[m_pos++]);
}

quint16 StreamReader::u16() {
    need(2);
    const quint16 v = qFromLittleEndian<quint16>(m_data.data() + m_pos);
    m_pos += 2;
    return v;
}

quint32 StreamReader::u32() {
    need(4);
    const quint32 v = qFromLittleEndian<quint32>(m_data.data() + m_pos);
    m_pos += 4;
    return v;
}

quint64 StreamReader::varint() {
    quint64 value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const quint8 b = u8();
        // At shift 63 only bit 0 still fits, so a tenth byte such as 0x02 fails.
        if (shift == 63 && (b & 0x7E))
            Fail("a number is too large");
        value |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return value;
    }
    // Reached only after ten bytes that all set the continuation bit.
    Fail("a number is too long");
}

qint64 StreamReader::svarint() {
    const quint64 v = varint();
    // Zigzag decoding: 0, 1, 2 and 3 become 0, -1, 1 and -2.
    return qint64(v >> 1) ^ -qint64(v & 1);
}

double StreamReader::f64() {
    need(8);
    const quint64 bits = qFromLittleEndian<quint64>(m_data.data() + m_pos);
    m_pos += 8;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

float StreamReader::f32() {
    const quint32 bits = u32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

QByteArrayView StreamReader::raw(qsizetype n) {
    need(n);
    const QByteArrayView v = m_data.sliced(m_pos, n);
    m_pos += n;
    return v;
}

QByteArrayView StreamReader::blob() {
    const quint64 n = varint();
    // Compared while still unsigned, so a huge length cannot turn negative when it is narrowed.
    if (n > quint64(remaining()))
        Fail("a length runs beyond the end");
    return raw(qsizetype(n));
}

QString StreamReader::string() {
    return QString::fromUtf8(blob());
}

qsizetype StreamReader::count(qsizetype minBytesPerItem) {
    const quint64 n = varint();
    // Each item needs at least minBytesPerItem bytes, so with 10 remaining and 4 per item the
    // count is at most 2; this lets callers reserve memory for the count.
    if (n > quint64(remaining() / std::max<qsizetype>(minBytesPerItem, 1)))
        Fail("a count is larger than the data");
    return qsizetype(n);
}

int StreamReader::index(qsizetype limit) {
    const quint64 n = varint();
    // A valid index is always below limit.
    if (n >= quint64(limit))
        Fail("a reference points outside its table");
    return int(n);
}

qint64 StreamReader::bounded(qint64 max) {
    const quint64 n = varint();
    if (n > quint64(max))
        Fail("a number is out of range");
    return qint64(n);
}
