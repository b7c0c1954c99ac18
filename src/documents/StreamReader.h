#pragma once

#include <QByteArrayView>
#include <QString>

// Reads the primitive values written by StreamWriter from a bounded byte range. Every read
// checks the bytes left first and throws DocumentStreamError when the data ends early or a
// value is out of range, so damaged input never reads beyond the range or asks for memory
// that the input cannot back.
class StreamReader {
public:
    explicit StreamReader(QByteArrayView data) : m_data(data) {}

    quint8 u8();
    quint16 u16();
    quint32 u32();
    quint64 varint();
    qint64 svarint();
    double f64();
    float f32();
    // The next n bytes (a view into the input).
    QByteArrayView raw(qsizetype n);
    QByteArrayView blob();
    QString string();

    // A count of items that each take at least minBytesPerItem bytes: larger than the bytes
    // left can back means damaged input.
    qsizetype count(qsizetype minBytesPerItem = 1);
    // A varint that must be below limit (an index into a table of that size).
    int index(qsizetype limit);
    // A varint no larger than max.
    qint64 bounded(qint64 max);

    qsizetype remaining() const { return m_data.size() - m_pos; }
    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    void skip(qsizetype n) { raw(n); }

    [[noreturn]] static void Fail(const char* what);

private:
    void need(qsizetype n) const;

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
