#include "cli/PlainTextRecord.h"

#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

#include "documents/BodyInflater.h"
#include "documents/DocumentStream.h"
#include "documents/StreamReader.h"

namespace {

constexpr qsizetype kHead = DocumentStream::HeaderSize + DocumentStream::RecordHeaderSize;
constexpr qsizetype kPiece = 64 * 1024;

// How many bytes at the end of bytes start a UTF-8 sequence that the next piece completes.
qsizetype unfinishedTail(QByteArrayView bytes) {
    const qsizetype last = std::min<qsizetype>(3, bytes.size());
    for (qsizetype back = 1; back <= last; ++back) {
        const uchar c = uchar(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue;  // a continuation byte: its start is further back
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// As DocumentStream decodes the record: a leading U+FEFF is text, not a byte-order mark.
QString decode(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

}  // namespace

qint64 PlainTextRecord::Open(BodyInflater& inflater) {
    QByteArray head = inflater.read(kHead);
    const bool whole = head.size() == kHead;
    const quint32 length = whole ? qFromLittleEndian<quint32>(head.constData() + kHead - 4) : 0;
    // The stream's own checks of its header and of the first record's type, on a copy whose
    // first record is empty; a head cut short fails them too.
    if (whole)
        qToLittleEndian<quint32>(0, head.data() + kHead - 4);
    DocumentStream::PlainText(head);
    if (!whole || kHead + qint64(length) > inflater.size())
        StreamReader::Fail("a record runs beyond the end");
    return length;
}

void PlainTextRecord::check() const {
    BodyInflater inflater(m_body);
    for (qint64 left = Open(inflater); left > 0; left -= kPiece)
        inflater.read(qsizetype(std::min<qint64>(left, kPiece)));
}

void PlainTextRecord::forEachPiece(const std::function<void(const QString&)>& write) const {
    BodyInflater inflater(m_body);
    QByteArray pending;
    for (qint64 left = Open(inflater); left > 0;) {
        const QByteArray piece = inflater.read(qsizetype(std::min<qint64>(left, kPiece)));
        left -= piece.size();
        pending += piece;
        // A character split between two pieces is decoded whole with the next one.
        const qsizetype carried = left > 0 ? unfinishedTail(pending) : 0;
        write(decode(QByteArrayView(pending).chopped(carried)));
        pending = pending.right(carried);
    }
}
