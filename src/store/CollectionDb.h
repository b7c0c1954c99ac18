#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "store/NodeRow.h"
#include "store/SqliteDb.h"

// The collection file data/data.fnd opened read-write for the whole run: tables Node and
// Access. Every operation names the row it reads or writes by its ID; there is no "current
// row" a write could land on by accident. Values are always bound, never spliced into SQL.
class CollectionDb {
public:
    // Opens an existing collection. Throws CollectionOpenError when the file is not a readable
    // collection; the file is not changed then.
    explicit CollectionDb(const QString& path);

    // Throws CollectionOpenError when the file or its folder cannot be written.
    static void RequireWritable(const QString& path);

    // Makes a new empty collection with both tables; refuses to touch an existing file.
    static void CreateEmpty(const QString& path);

    SqliteDb& db() { return *m_db; }
    const QString& path() const { return m_path; }

    // Rows for the tree loader, in the order the table keeps them: read that way a large table
    // comes several times faster than in parent order, and the loader sorts them itself. The
    // table name must be a plain name.
    std::vector<PlacementRow> placementRows(const QString& table = QStringLiteral("Node"));
    // The same rows one at a time, so a caller keeps only what it needs of each; expected
    // first receives how many rows there are.
    void scanPlacementRows(const QString& table, const std::function<void(std::size_t)>& expected,
                           const std::function<void(PlacementRow&&)>& row);

    NodeId insertNode(NodeId pid, const QString& caption);
    // A new row with its body, in one transaction: the row appears with its document or not at
    // all.
    NodeId insertNodeWithBody(NodeId pid, const QString& caption, const QByteArray& body);
    std::optional<NodeRow> readNode(NodeId id);
    void renameNode(NodeId id, const QString& caption);
    void setParent(NodeId id, NodeId pid);
    // The stored password form (empty: none) and the lock of a node.
    void setPassword(NodeId id, const QString& stored);
    void setLocked(NodeId id, bool locked);
    // Deletes the rows of these nodes and their attachment rows in one transaction.
    void deleteNodes(const std::vector<NodeId>& ids);
    int nodeCount();

    // Document body of a node; nullopt when it was never stored (NULL).
    std::optional<QByteArray> readBody(NodeId id);
    // Stores a body in one transaction: the row holds either its old or its new body.
    void writeBody(NodeId id, const QByteArray& body);

    // Whole-file check of the engine (integrity_check); empty when sound.
    QStringList integrityProblems();

private:
    void checkSchema();
    void checkNodeIds();

    QString m_path;
    std::unique_ptr<SqliteDb> m_db;
};

// The collection file exists but cannot be used as a collection.
class CollectionOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
