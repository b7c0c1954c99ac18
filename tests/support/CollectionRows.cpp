/*
 * Opens a collection's SQLite file read-only and reads it back for assertions, either as a text
 * dump of tables Node and Access or as single values of one node row. Each function opens its own
 * connection, so a test can call it between its own steps.
 */
#include "support/CollectionRows.h"

#include <QCryptographicHash>

#include "store/SqliteDb.h"

namespace {

QString digest(const QByteArray& bytes) {
    // A blob becomes a 32-character hex MD5, which keeps each row on one comparable line.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace

QStringList CollectionRows(const QString& dataFile) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    QStringList rows;
    Statement node =
        db.prepare("SELECT ID, PID, Caption, OLE, PassWord, Locked FROM Node ORDER BY ID");
    while (node.step())
        rows << QStringLiteral("Node %1 %2 %3 %4 %5 %6")
                    .arg(node.columnInt(0))
                    .arg(node.columnInt(1))
                    .arg(node.columnText(2), digest(node.columnBlob(3)), node.columnText(4))
                    .arg(node.columnInt(5));
    Statement access = db.prepare("SELECT ID, NodeID, Path, Data FROM Access ORDER BY ID");
    while (access.step())
        rows << QStringLiteral("Access %1 %2 %3 %4")
                    .arg(access.columnInt(0))
                    .arg(access.columnInt(1))
                    .arg(access.columnText(2), digest(access.columnBlob(3)));
    return rows;
}

NodeId StoredParentOf(const QString& dataFile, NodeId id) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT PID FROM Node WHERE ID = ?1");
    st.bind(1, id);
    // step() is false when no row matches the ID, and that case gives -1.
    return st.step() ? st.columnInt64(0) : -1;
}

QString StoredCaptionOf(const QString& dataFile, NodeId id) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT Caption FROM Node WHERE ID = ?1");
    st.bind(1, id);
    return st.step() ? st.columnText(0) : QString();
}

int StoredNodeCount(const QString& dataFile) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT COUNT(*) FROM Node");
    // COUNT(*) always yields exactly one row, so the result of step() is not checked.
    st.step();
    return st.columnInt(0);
}
