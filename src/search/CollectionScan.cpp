#include "search/CollectionScan.h"

#include <QElapsedTimer>
#include <algorithm>

#include "search/ParallelTextMatcher.h"
#include "store/SqliteDb.h"
#include "store/Statement.h"

namespace {

constexpr qint64 kReportEveryMs = 40;
// Reading the clock for every row costs more than the rest of a title match.
constexpr int kRowsBetweenClockReads = 64;
constexpr qint64 kMostRowsReserved = 10'000'000;

// Puts rows that arrived in rising ID order into the order of parent, then ID: a stable radix
// sort on the parent keeps each parent's rows in their ID order, in a few linear passes where
// a comparison sort takes n log n steps.
template <typename Row>
void sortByParentKeepingOrder(std::vector<Row>& rows) {
    if (rows.size() < 2)
        return;
    const auto [lowest, highest] =
        std::minmax_element(rows.begin(), rows.end(),
                            [](const Row& a, const Row& b) { return a.parentId < b.parentId; });
    const quint64 base = quint64(lowest->parentId);
    const quint64 span = quint64(highest->parentId) - base;
    constexpr int kDigitBits = 16;
    std::vector<Row> sorted(rows.size());
    std::vector<size_t> starts(size_t(1) << kDigitBits);
    for (int shift = 0; shift < 64 && (span >> shift) != 0; shift += kDigitBits) {
        const auto digitOf = [base, shift](const Row& row) {
            return size_t(((quint64(row.parentId) - base) >> shift) & 0xffff);
        };
        std::fill(starts.begin(), starts.end(), 0);
        for (const Row& row : rows) ++starts[digitOf(row)];
        size_t next = 0;
        for (size_t& start : starts) next += std::exchange(start, next);
        for (const Row& row : rows) sorted[starts[digitOf(row)]++] = row;
        rows.swap(sorted);
    }
}

}  // namespace

CollectionScan::CollectionScan(QString dataFile, QString key, bool fullText,
                               QSet<NodeId> readableProtected, const NodeKeys* keys)
    : m_dataFile(std::move(dataFile)),
      m_key(std::move(key)),
      m_keyUtf8(m_key.toUtf8()),
      m_fullText(fullText),
      m_readableProtected(std::move(readableProtected)),
      m_keys(keys),
      m_helperThreads(ParallelTextMatcher::DefaultHelperThreads()) {}

void CollectionScan::run() {
    QString error;
    try {
        SqliteDb db(m_dataFile, SqliteDb::Mode::ReadOnly, SqliteDb::Threads::One);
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
    // The largest ID is one step down the table's tree and bounds the row count but for gaps.
    Statement largest = db.prepare("SELECT max(ID) FROM Node");
    if (largest.step())
        rows.reserve(size_t(std::clamp<qint64>(largest.columnInt64(0), 0, kMostRowsReserved)));
    // A title search has no use for the body column.
    Statement st = db.prepare(m_fullText ? "SELECT ID, PID, Caption, OLE IS NOT NULL FROM Node"
                                         : "SELECT ID, PID, Caption, 0 FROM Node");
    bool risingIds = true;
    while (!m_cancelled && st.step()) {
        const Row row{st.columnInt64(0), st.columnInt64(1), st.columnInt(3) != 0,
                      st.columnUtf8(2).indexOf(m_keyUtf8) >= 0};
        risingIds = risingIds && (rows.empty() || rows.back().id < row.id);
        rows.push_back(row);
    }
    // The table keeps its rows in ID order; a collection made otherwise is sorted fully.
    if (risingIds)
        sortByParentKeepingOrder(rows);
    else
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
    std::unique_ptr<ParallelTextMatcher> texts;
    if (m_fullText)
        texts = std::make_unique<ParallelTextMatcher>(db, m_key, textsToRead(rows), m_helperThreads,
                                                      m_cancelled, m_keys);
    // A text costs far more than a look at the clock; a title does not.
    const int clockEvery = m_fullText ? 1 : kRowsBetweenClockReads;
    QElapsedTimer sinceReport;
    sinceReport.start();
    size_t textNumber = 0;
    for (int number = 1; number <= count && !m_cancelled; ++number) {
        const Row& row = rows[size_t(number - 1)];
        if (number == 1 || number == count ||
            (number % clockEvery == 0 && sinceReport.elapsed() >= kReportEveryMs)) {
            emit examining(number, count, titleOf(row.id));
            sinceReport.restart();
        }
        bool isFound = row.titleMatches && (!m_fullText || row.hasBody);
        if (needsText(row))
            isFound = texts->matches(textNumber++) && mayShowText(password, row.id);
        if (isFound)
            emit found(row.id, titleOf(row.id));
    }
}

bool CollectionScan::needsText(const Row& row) const {
    return m_fullText && row.hasBody && !row.titleMatches;
}

std::vector<NodeId> CollectionScan::textsToRead(const std::vector<Row>& rows) const {
    std::vector<NodeId> ids;
    for (const Row& row : rows)
        if (needsText(row))
            ids.push_back(row.id);
    return ids;
}

// Only a text that holds the key has its password looked at: the password lies behind the body
// in the row, so reading it costs as much as the whole body. A protected text counts only once
// its password was given.
bool CollectionScan::mayShowText(Statement& password, NodeId id) const {
    password.reset();
    password.bind(1, qint64(id));
    const bool isProtected = password.step() && password.columnInt(0) != 0;
    return !isProtected || m_readableProtected.contains(id);
}
