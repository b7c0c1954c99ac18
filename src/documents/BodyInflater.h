#pragma once

#include <QByteArray>
#include <memory>

struct z_stream_s;

// Expands a stored body or attachment (BodyCodec's container: the length N, then one zlib
// stream of the N bytes) piece by piece, so a command can go through content of any length
// holding one piece at a time; BodyCodec hands out whole prefixes. It checks as BodyCodec does:
// a negative N, data that inflates to fewer than N bytes and data that does not inflate throw
// BodyError, and inflation stops at N bytes without needing the trailer.
class BodyInflater {
public:
    explicit BodyInflater(const QByteArray& body);
    ~BodyInflater();
    BodyInflater(const BodyInflater&) = delete;
    BodyInflater& operator=(const BodyInflater&) = delete;

    qint64 size() const { return m_size; }  // N, as the body declares it
    qint64 position() const { return m_position; }

    // The next min(max, N - position) bytes of content; empty once N bytes are out.
    QByteArray read(qsizetype max);
    // Inflates the rest up to N, keeping nothing: the body's soundness without its content.
    void skipToEnd();

private:
    static constexpr qsizetype kPiece = 64 * 1024;

    QByteArray m_body;
    qint64 m_size = 0;
    qint64 m_position = 0;
    qsizetype m_inputAt = 4;
    bool m_streamEnded = false;
    std::unique_ptr<z_stream_s> m_zlib;
};
