/*
 * Wraps one collection file. Opening checks that the path is a file, opens it read-write and has
 * freed pages overwritten. It then refuses a file whose Node or Access table lacks the needed
 * fields, or whose node IDs are not distinct whole numbers from 1 up. Every such failure, and any
 * engine error while opening, leaves as a CollectionOpenError. The other methods read and write
 * node rows, parents, captions, passwords, lock flags and document bodies through prepared
 * statements, with some writes wrapped in a transaction. CreateEmpty makes a new file holding the
 * tables, and placement rows can be listed whole or handed over one at a time.
 */
#include "store/CollectionDb.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>

#include "store/DbError.h"

namespace {

// The layout a new collection gets. Node holds the tree, with PID defaulting to 0, and Access rows
// point to their node through NodeID. The (PID, ID) index serves lookups by parent.
const char* const kSchema =
    "CREATE TABLE Node ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " PID INTEGER NOT NULL DEFAULT 0,"
    " Caption TEXT,"
    " OLE BLOB,"
    " PassWord TEXT,"
    " Locked INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX NodeByParent ON Node(PID, ID);"
    "CREATE TABLE Access ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " NodeID INTEGER NOT NULL,"
    " Path TEXT,"
    " Data BLOB);"
    "CREATE INDEX AccessByNode ON Access(NodeID);";

// Lower-cased column names of a table; empty when the table does not exist.
QSet<QString> columnsOf(SqliteDb& db, const QString& table) {
    Statement st = db.prepare("SELECT name FROM pragma_table_info(?1)");
    st.bind(1, table);
    QSet<QString> names;
    while (st.step()) names.insert(st.columnText(0).toLower());
    return names;
}

void requireColumns(SqliteDb& db, const QString& table, const QStringList& needed) {
    // Names are compared lower-cased, since SQL matches column names without regard to case.
    const QSet<QString> have = columnsOf(db, table);
    if (have.isEmpty())
        throw CollectionOpenError(
            QStringLiteral("the table %1 is missing").arg(table).toStdString());
    for (const QString& column : needed)
        if (!have.contains(column.toLower()))
            throw CollectionOpenError(
                QStringLiteral("the table %1 has no field %2").arg(table, column).toStdString());
}

}  // namespace

CollectionDb::CollectionDb(const QString& path) : m_path(path) {
    const QFileInfo info(path);
    // A missing path or a folder is refused before the engine is involved.
    if (!info.isFile())
        throw CollectionOpenError("the file does not exist");
    try {
        m_db = std::make_unique<SqliteDb>(path, SqliteDb::Mode::ReadWrite);
        // Freed pages are overwritten: a document sealed under a node password must not
        // stay readable in the free space its plain form left.
        m_db->exec("PRAGMA foreign_keys = OFF; PRAGMA secure_delete = ON");
        checkSchema();
    } catch (const DbError& e) {
        throw CollectionOpenError(e.what());
    }
}

void CollectionDb::RequireWritable(const QString& path) {
    // The engine needs to write the file and a journal beside it; the program refuses such a
    // collection at start rather than failing at the first save. Readers need no such check.
    const QFileInfo info(path);
    // Both the file and its folder must be writable, e.g. a writable file in a read-only folder is
    // refused.
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        throw CollectionOpenError("the file or its folder is read-only");
}

void CollectionDb::checkSchema() {
    // These are the columns the code reads and writes; extra columns are allowed.
    requireColumns(*m_db, QStringLiteral("Node"),
                   {"ID", "PID", "Caption", "OLE", "PassWord", "Locked"});
    requireColumns(*m_db, QStringLiteral("Access"), {"ID", "NodeID", "Path", "Data"});
    // Runs only after the columns are known to exist, because its queries name ID.
    checkNodeIds();
}

void CollectionDb::checkNodeIds() {
    // An ID names one node: anything else would hand two rows the same place in the tree.
    // A table whose ID is its row ID can only hold distinct whole numbers; others are scanned.
    Statement key = m_db->prepare(
        "SELECT COUNT(*) = 1 AND MAX(pk = 1 AND upper(type) = 'INTEGER' AND lower(name) = 'id')"
        " FROM pragma_table_info('Node') WHERE pk > 0");
    // The query gives 1 only when Node's primary key is the single column id declared as INTEGER,
    // in any letter case, which makes it the row ID. A key spanning two columns, or an id declared
    // e.g. BIGINT, gives 0 and so leads to the scans below.
    const bool rowIdKey = key.step() && key.columnInt(0) == 1;
    if (!rowIdKey) {
        Statement kind =
            m_db->prepare("SELECT quote(ID) FROM Node WHERE typeof(ID) <> 'integer' LIMIT 1");
        // typeof gives 'integer' only for integer values, so a text or real ID such as '7' or 7.5
        // is found and reported quoted.
        if (kind.step())
            throw CollectionOpenError(QStringLiteral("table Node holds the ID %1, which is not a "
                                                     "whole number")
                                          .arg(kind.columnText(0))
                                          .toStdString());
        Statement twice =
            m_db->prepare("SELECT ID FROM Node GROUP BY ID HAVING COUNT(*) > 1 LIMIT 1");
        // Grouping by ID finds any value held by more than one row; the first one found is named
        // in the error.
        if (twice.step())
            throw CollectionOpenError(QStringLiteral("table Node holds the ID %1 more than once")
                                          .arg(twice.columnInt64(0))
                                          .toStdString());
    }
    // Run for every layout, because a row-ID table still accepts 0 or negative IDs when they are
    // given explicitly.
    Statement low = m_db->prepare("SELECT ID FROM Node WHERE ID < 1 LIMIT 1");
    if (low.step())
        throw CollectionOpenError(QStringLiteral("table Node holds the ID %1; IDs start at 1")
                                      .arg(low.columnInt64(0))
                                      .toStdString());
}

void CollectionDb::CreateEmpty(const QString& path) {
    // An existing file is never replaced.
    if (QFileInfo::exists(path))
        throw CollectionOpenError(QStringLiteral("%1 exists already").arg(path).toStdString());
    SqliteDb db(path, SqliteDb::Mode::Create);
    // The schema's statements run in one transaction, so a failure part way commits none of them.
    Transaction transaction(db);
    db.exec(kSchema);
    transaction.commit();
}

std::vector<PlacementRow> CollectionDb::placementRows(const QString& table) {
    std::vector<PlacementRow> rows;
    // Sized once: a large collection would otherwise hold two copies while the list grows.
    scanPlacementRows(
        table, [&rows](std::size_t count) { rows.reserve(count); },
        [&rows](PlacementRow&& row) { rows.push_back(std::move(row)); });
    // rows now holds every row of the table, in the order the scan returned them.
    return rows;
}

void CollectionDb::scanPlacementRows(const QString& table,
                                     const std::function<void(std::size_t)>& expected,
                                     const std::function<void(PlacementRow&&)>& row) {
    // A table name cannot be bound as a parameter, so it is spliced into the SQL and must first be
    // a plain identifier; e.g. Node passes, my table does not.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(table).hasMatch())
        throw DbError(QStringLiteral("not a table name: %1").arg(table).toStdString());
    const QByteArray count = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table).toUtf8();
    Statement counting = m_db->prepare(count.constData());
    // The count serves only as a size hint: a negative value becomes 0, and with no callback it is
    // never passed on.
    if (counting.step() && expected)
        expected(static_cast<std::size_t>(std::max<qint64>(counting.columnInt64(0), 0)));
    const QByteArray sql =
        QStringLiteral("SELECT ID, PID, Caption FROM \"%1\"").arg(table).toUtf8();
    // Rows come in the engine's order, and each is handed over as soon as it is read, without a
    // list being built here.
    Statement st = m_db->prepare(sql.constData());
    while (st.step()) row({st.columnInt64(0), st.columnInt64(1), st.columnText(2)});
}

NodeId CollectionDb::insertNode(NodeId pid, const QString& caption) {
    // Locked is set to 0 explicitly, and OLE stays NULL, so readNode reports no body for the new
    // node.
    Statement st = m_db->prepare("INSERT INTO Node (PID, Caption, Locked) VALUES (?1, ?2, 0)");
    st.bind(1, pid).bind(2, caption).run();
    // The ID the engine assigned to the row just inserted on this connection.
    return m_db->lastInsertId();
}

NodeId CollectionDb::insertNodeWithBody(NodeId pid, const QString& caption,
                                        const QByteArray& body) {
    Transaction transaction(*m_db);
    Statement st =
        m_db->prepare("INSERT INTO Node (PID, Caption, Locked, OLE) VALUES (?1, ?2, 0, ?3)");
    st.bind(1, pid).bind(2, caption).bind(3, body).run();
    const NodeId id = m_db->lastInsertId();
    transaction.commit();
    return id;
}

std::optional<NodeRow> CollectionDb::readNode(NodeId id) {
    // Only whether a body is present is read here, so a large document is not loaded just to fill
    // a row.
    Statement st = m_db->prepare(
        "SELECT ID, PID, Caption, PassWord, Locked, OLE IS NOT NULL FROM Node WHERE ID = ?1");
    st.bind(1, id);
    // No row with that ID gives nullopt rather than an error.
    if (!st.step())
        return std::nullopt;
    NodeRow row;
    row.id = st.columnInt64(0);
    row.pid = st.columnInt64(1);
    row.caption = st.columnText(2);
    row.password = st.columnText(3);
    row.locked = st.columnInt(4) != 0;
    row.hasBody = st.columnInt(5) != 0;
    return row;
}

// An update naming an ID that has no row changes nothing and raises no error; the same holds for
// the other setters.
void CollectionDb::renameNode(NodeId id, const QString& caption) {
    m_db->prepare("UPDATE Node SET Caption = ?2 WHERE ID = ?1").bind(1, id).bind(2, caption).run();
}

void CollectionDb::setParent(NodeId id, NodeId pid) {
    m_db->prepare("UPDATE Node SET PID = ?2 WHERE ID = ?1").bind(1, id).bind(2, pid).run();
}

void CollectionDb::setPassword(NodeId id, const QString& stored) {
    m_db->prepare("UPDATE Node SET PassWord = ?2 WHERE ID = ?1").bind(1, id).bind(2, stored).run();
}

void CollectionDb::setLocked(NodeId id, bool locked) {
    m_db->prepare("UPDATE Node SET Locked = ?2 WHERE ID = ?1")
        .bind(1, id)
        .bind(2, locked ? 1 : 0)
        .run();
}

// Each node is deleted together with its Access rows, all in one transaction. Children of a
// deleted node are not touched here, so callers pass every ID that is to go.
void CollectionDb::deleteNodes(const std::vector<NodeId>& ids) {
    Transaction transaction(*m_db);
    Statement node = m_db->prepare("DELETE FROM Node WHERE ID = ?1");
    Statement access = m_db->prepare("DELETE FROM Access WHERE NodeID = ?1");
    for (NodeId id : ids) {
        // The two prepared statements are bound again for each ID rather than prepared anew.
        node.bind(1, id).run();
        access.bind(1, id).run();
    }
    transaction.commit();
}

int CollectionDb::nodeCount() {
    Statement st = m_db->prepare("SELECT COUNT(*) FROM Node");
    // COUNT(*) always yields exactly one row, so its step needs no check.
    st.step();
    return st.columnInt(0);
}

std::optional<QByteArray> CollectionDb::readBody(NodeId id) {
    Statement st = m_db->prepare("SELECT OLE FROM Node WHERE ID = ?1");
    st.bind(1, id);
    // A missing row and a NULL body both give nullopt.
    if (!st.step() || st.isNull(0))
        return std::nullopt;
    return st.columnBlob(0);
}

void CollectionDb::writeBody(NodeId id, const QByteArray& body) {
    Transaction transaction(*m_db);
    m_db->prepare("UPDATE Node SET OLE = ?2 WHERE ID = ?1").bind(1, id).bind(2, body).run();
    transaction.commit();
}

QStringList CollectionDb::integrityProblems() {
    // integrity_check gives the single row "ok" for a sound file and otherwise one row per
    // problem, so the list is empty when all is well.
    Statement st = m_db->prepare("PRAGMA integrity_check");
    QStringList problems;
    while (st.step()) {
        const QString line = st.columnText(0);
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}
