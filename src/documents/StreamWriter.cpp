/*
 * Appends the stream's primitive values to m_data, the byte array this writer owns: fixed-width
 * integers and float bits in little-endian order, and varint lengths before blobs and strings.
 */
#include "documents/StreamWriter.h"

#include <QtEndian>
#include <cstring>

void StreamWriter::u16(quint16 value) {
    char bytes[2];
    qToLittleEndian<quint16>(value, bytes);
    m_data.append(bytes, 2);
}

void StreamWriter::u32(quint32 value) {
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    m_data.append(bytes, 4);
}

// LEB128: 7 bits per byte, low bits first, with the high bit set while more follow. For 300 this
// gives 0xAC then 0x02. Zero still writes one byte because of the do-while, and a 64-bit value
// needs at most 10 bytes.
void StreamWriter::varint(quint64 value) {
    char bytes[10];
    int n = 0;
    do {
        quint8 b = value & 0x7F;
        value >>= 7;
        if (value)
            b |= 0x80;
        bytes[n++] = char(b);
    } while (value);
    m_data.append(bytes, n);
}

void StreamWriter::svarint(qint64 value) {
    // Zigzag coding keeps small magnitudes short. 0 becomes 0, -1 becomes 1, 1 becomes 2 and -2
    // becomes 3. value >> 63 is 0 for non-negative values and all ones for negative ones, so the
    // XOR flips every bit only for negatives.
    varint((quint64(value) << 1) ^ quint64(value >> 63));
}

void StreamWriter::f64(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    char bytes[8];
    qToLittleEndian<quint64>(bits, bytes);
    m_data.append(bytes, 8);
}

void StreamWriter::f32(float value) {
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    u32(bits);
}

void StreamWriter::blob(QByteArrayView bytes) {
    varint(quint64(bytes.size()));
    m_data.append(bytes);
}

void StreamWriter::string(const QString& text) {
    blob(text.toUtf8());
}
