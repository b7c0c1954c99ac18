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
      m_keyUtf8(m_key.toUtf8()),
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
// which lies behind the body, is not read for every row. Titles are matched as they pass, on
// their UTF-8 bytes (a byte match of a whole key is a match of its characters), so none is kept.
std::vector<CollectionScan::Row> CollectionScan::rowsInScanOrder(SqliteDb& db) const {
    std::vector<Row> rows;
    Statement st = db.prepare("SELECT ID, PID, Caption, OLE IS NOT NULL FROM Node");
    while (!m_cancelled && st.step())
        rows.push_back({st.columnInt64(0), st.columnInt64(1), st.columnInt(3) != 0,
                        st.columnUtf8(2).indexOf(m_keyUtf8) >= 0});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.parentId != b.parentId ? a.parentId < b.parentId : a.id < b.id;
    });
    return rows;
}

void CollectionScan::scanRows(SqliteDb& db) {
    const std::vector<Row> rows = rowsInScanOrder(db);
    const int count = int(rows.size());
    Statement password = db.prepare("SELECT coalesce(PassWord, '') <> '' FROM Node WHERE ID = ?1");
    Statement caption = db.prepare("SELECT Caption FROM Node WHERE ID = ?1");
    const auto titleOf = [&caption](NodeId id) {
        caption.reset();
        caption.bind(1, qint64(id));
        return caption.step() ? caption.columnText(0) : QString();
    };
    BlobPrefixReader bodies(db, "Node", "OLE");
    QElapsedTimer sinceReport;
    sinceReport.start();
    int number = 0;
    for (const Row& row : rows) {
        if (m_cancelled)
            break;
        ++number;
        if (number == count || sinceReport.elapsed() >= kReportEveryMs) {
            emit examining(number, count, titleOf(row.id));
            sinceReport.restart();
        }
        if (isFound(bodies, password, row))
            emit found(row.id, titleOf(row.id));
    }
}

bool CollectionScan::isFound(BlobPrefixReader& bodies, Statement& password, const Row& row) const {
    if (!m_fullText)
        return row.titleMatches;
    if (!row.hasBody)
        return false;
    if (row.titleMatches)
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
