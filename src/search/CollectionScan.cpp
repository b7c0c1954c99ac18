#include "search/CollectionScan.h"

#include <QElapsedTimer>
#include <algorithm>

#include "documents/DocumentStream.h"
#include "search/TextMatch.h"
#include "store/SqliteDb.h"
#include "store/Statement.h"

namespace {

constexpr qint64 kReportEveryMs = 40;

constexpr qsizetype kFirstBodyRead = 8 * 1024;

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

// The rows in the order of parent, then ID. Read in the table's own order and sorted here: that
// is several times faster than reading through the parent index, and the password column,
// which lies behind the body, is not read for every row.
std::vector<CollectionScan::Row> CollectionScan::rowsInScanOrder(SqliteDb& db) const {
    std::vector<Row> rows;
    Statement st = db.prepare("SELECT ID, PID, Caption, OLE IS NOT NULL FROM Node");
    while (!m_cancelled && st.step())
        rows.push_back(
            {st.columnInt64(0), st.columnInt64(1), st.columnText(2), st.columnInt(3) != 0});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.parentId != b.parentId ? a.parentId < b.parentId : a.id < b.id;
    });
    return rows;
}

void CollectionScan::scanRows(SqliteDb& db) {
    const std::vector<Row> rows = rowsInScanOrder(db);
    const int count = int(rows.size());
    Statement password = db.prepare("SELECT coalesce(PassWord, '') <> '' FROM Node WHERE ID = ?1");
    BlobPrefixReader bodies(db, "Node", "OLE");
    QElapsedTimer sinceReport;
    sinceReport.start();
    int number = 0;
    for (const Row& row : rows) {
        if (m_cancelled)
            break;
        ++number;
        if (number == count || sinceReport.elapsed() >= kReportEveryMs) {
            emit examining(number, count, row.title);
            sinceReport.restart();
        }
        if (isFound(bodies, password, row))
            emit found(row.id, row.title);
    }
}

bool CollectionScan::isFound(BlobPrefixReader& bodies, Statement& password, const Row& row) const {
    const bool inTitle = row.title.contains(m_key, Qt::CaseSensitive);
    if (!m_fullText)
        return inTitle;
    if (!row.hasBody)
        return false;
    if (inTitle)
        return true;
    if (!ContainsFoldingAsciiLetters(plainTextOfBody(bodies, row.id), m_key))
        return false;
    // Only now is the password looked at: it lies behind the body in the row, so reading it
    // costs as much as the whole body. A protected text counts only once its password was given.
    password.reset();
    password.bind(1, qint64(row.id));
    const bool isProtected = password.step() && password.columnInt(0) != 0;
    return !isProtected || m_readableProtected.contains(row.id);
}
