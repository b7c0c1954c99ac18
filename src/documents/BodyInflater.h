#pragma once

#include <QByteArray>
#include <memory>

struct z_stream_s;

// Expands a stored body or attachment (BodyCodec's container: the length N, then one zlib
// stream of the N bytes) piece by piece, so a caller can go through content of any length
// holding one piece at a time; BodyCodec builds its whole bodies and prefixes on it. A body
// shorter than its header, a negative N, data that inflates to fewer than N bytes and data that
// does not inflate throw BodyError; inflation stops at N bytes without needing the trailer.
class BodyInflater {
public:
    // Whether the zlib stream's checksum is kept up while inflating. A reader that stops
    // before the end never reaches the trailer that checksum is compared with, so it may skip
    // the work (about a tenth of the inflating time).
    enum class Checksum { Kept, Skipped };

    // The body starts at offset in the bytes.
    explicit BodyInflater(const QByteArray& body, qsizetype offset = 0,
                          Checksum checksum = Checksum::Kept);
    ~BodyInflater();
    BodyInflater(const BodyInflater&) = delete;
    BodyInflater& operator=(const BodyInflater&) = delete;

    qint64 size() const { return m_size; }  // N, as the body declares it
    qint64 position() const { return m_position; }
    // Bytes of compressed data after the header.
    qsizetype compressedSize() const { return m_body.size() - m_dataStart; }

    // The next min(max, N - position) bytes of content; empty once N bytes are out.
    QByteArray read(qsizetype max);
    // Inflates the rest up to N, keeping nothing: the body's soundness without its content.
    void skipToEnd();

private:
    static constexpr qsizetype kPiece = 64 * 1024;

    QByteArray m_body;
    qint64 m_size = 0;
    qint64 m_position = 0;
    qsizetype m_dataStart = 4;
    qsizetype m_inputAt = 4;
    bool m_streamEnded = false;
    std::unique_ptr<z_stream_s> m_zlib;
};
