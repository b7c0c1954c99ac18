#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class BodyInflater;

// The plain-text record of a stored document body (the first record of its document stream),
// read piece by piece: only the stream's header and that record are inflated, and only one
// piece is held at a time, however large the record or the rest of the body. The header and
// the record's bounds are checked as DocumentStream::PlainTextOfBody checks them; a damaged
// body throws BodyError.
class PlainTextRecord {
public:
    explicit PlainTextRecord(QByteArray body) : m_body(std::move(body)) {}

    // Reads the whole record without keeping it; throws where reading it would fail.
    void check() const;
    // Hands the text to write in pieces of whole characters, in order. The pieces written
    // before a damaged part are not taken back: check() first when that matters.
    void forEachPiece(const std::function<void(const QString&)>& write) const;

private:
    // Opens the record: checks the header and returns the text's length in bytes.
    static qint64 Open(BodyInflater& inflater);

    QByteArray m_body;
};
