#include "search/CollectionScan.h"

#include <QElapsedTimer>

#include "documents/DocumentStream.h"
#include "search/TextMatch.h"
#include "store/SqliteDb.h"
#include "store/Statement.h"

namespace {

constexpr qint64 kReportEveryMs = 40;

constexpr qsizetype kFirstBodyRead = 16 * 1024;

// The text comes first in a body: only as much of the blob is read as its inflating needs,
// never the pictures behind it.
QString plainTextOfBody(BlobPrefixReader& bodies, NodeId id) {
    for (qsizetype wanted = kFirstBodyRead;; wanted *= 4) {
        qsizetype size = 0;
        const QByteArray prefix = bodies.read(id, wanted, &size);
        try {
            return DocumentStream::PlainTextOfBody(prefix);
        } catch (const std::exception&) {
            if (prefix.size() >= size)
                return QString();  // a damaged body: only its title can still find it
        }
    }
}

}  // namespace

CollectionScan::CollectionScan(QString dataFile, QString key, bool fullText,
                               QSet<NodeId> readableProtected)
    : m_dataFile(std::move(dataFile)),
      m_key(std::move(key)),
      m_fullText(fullText),
      m_readableProtected(std::move(readableProtected)) {}

void CollectionScan::run() {
    QString error;
    try {
        SqliteDb db(m_dataFile, SqliteDb::Mode::ReadOnly);
        scanRows(db);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    emit finished(error);
}

void CollectionScan::scanRows(SqliteDb& db) {
    Statement counter = db.prepare("SELECT count(*) FROM Node");
    const int count = counter.step() ? counter.columnInt(0) : 0;
    Statement rows = db.prepare(
        "SELECT ID, Caption, OLE IS NOT NULL, coalesce(PassWord, '') <> '' FROM Node "
        "ORDER BY PID, ID");
    BlobPrefixReader bodies(db, "Node", "OLE");
    QElapsedTimer sinceReport;
    sinceReport.start();
    int number = 0;
    while (!m_cancelled && rows.step()) {
        ++number;
        const Row row{rows.columnInt64(0), rows.columnText(1), rows.columnInt(2) != 0,
                      rows.columnInt(3) != 0};
        if (number == count || sinceReport.elapsed() >= kReportEveryMs) {
            emit examining(number, count, row.title);
            sinceReport.restart();
        }
        if (isFound(bodies, row))
            emit found(row.id, row.title);
    }
}

bool CollectionScan::isFound(BlobPrefixReader& bodies, const Row& row) const {
    const bool inTitle = row.title.contains(m_key, Qt::CaseSensitive);
    if (!m_fullText)
        return inTitle;
    if (!row.hasBody)
        return false;
    if (inTitle)
        return true;
    const bool textReadable = !row.isProtected || m_readableProtected.contains(row.id);
    return textReadable && ContainsFoldingAsciiLetters(plainTextOfBody(bodies, row.id), m_key);
}
