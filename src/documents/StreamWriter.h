#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Appends the primitive values of the document stream to a byte array: fixed little-endian
// integers, LEB128 variable-length integers (signed ones zigzag-coded), IEEE doubles as their
// 8 bytes, and length-prefixed byte strings. The counterpart is StreamReader.
class StreamWriter {
public:
    void u8(quint8 value) { m_data.append(char(value)); }
    void u16(quint16 value);
    void u32(quint32 value);
    void varint(quint64 value);
    void svarint(qint64 value);
    void f64(double value);
    void f32(float value);
    void raw(QByteArrayView bytes) { m_data.append(bytes); }
    // varint length, then the bytes.
    void blob(QByteArrayView bytes);
    // A blob of the text's UTF-8 form.
    void string(const QString& text);

    qsizetype size() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }
    QByteArray take() { return std::move(m_data); }
    void reserve(qsizetype size) { m_data.reserve(size); }

private:
    QByteArray m_data;
};
