#include "search/CollectionScan.h"

#include <QElapsedTimer>

#include "documents/DocumentStream.h"
#include "search/TextMatch.h"
#include "store/SqliteDb.h"
#include "store/Statement.h"

namespace {

constexpr qint64 kReportEveryMs = 40;

QString plainTextOfBody(SqliteDb& db, NodeId id) {
    Statement st = db.prepare("SELECT OLE FROM Node WHERE ID = ?1");
    st.bind(1, qint64(id));
    if (!st.step() || st.isNull(0))
        return QString();
    try {
        return DocumentStream::PlainTextOfBody(st.columnBlob(0));
    } catch (const std::exception&) {
        return QString();  // a damaged body: only its title can still find it
    }
}

}  // namespace

CollectionScan::CollectionScan(QString dataFile, QString key, bool fullText)
    : m_dataFile(std::move(dataFile)), m_key(std::move(key)), m_fullText(fullText) {}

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
    Statement rows = db.prepare("SELECT ID, Caption, OLE IS NOT NULL FROM Node ORDER BY PID, ID");
    QElapsedTimer sinceReport;
    sinceReport.start();
    int number = 0;
    while (!m_cancelled && rows.step()) {
        ++number;
        const NodeId id = rows.columnInt64(0);
        const QString title = rows.columnText(1);
        if (number == count || sinceReport.elapsed() >= kReportEveryMs) {
            emit examining(number, count, title);
            sinceReport.restart();
        }
        if (isFound(db, id, title, rows.columnInt(2) != 0))
            emit found(id, title);
    }
}

bool CollectionScan::isFound(SqliteDb& db, NodeId id, const QString& title, bool hasBody) const {
    if (!m_fullText)
        return title.contains(m_key, Qt::CaseSensitive);
    if (!hasBody)
        return false;
    return ContainsFoldingAsciiLetters(plainTextOfBody(db, id), m_key) ||
           title.contains(m_key, Qt::CaseSensitive);
}
