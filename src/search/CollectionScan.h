#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <atomic>
#include <vector>

#include "store/NodeId.h"

class NodeKeys;

// One search over every node of the collection, in the order of parent then ID, through a
// read-only connection of its own, so it runs in a worker thread while the window repaints.
// The title rule: the key occurs in the title, letter case significant. The full-text rule:
// the document's text (read from its stored plain-text record, inflating no further) holds the
// key with only A-Z folded, or failing that the title rule; a node without a stored document
// is never found by it. A body that cannot be read has an empty text. The text of a node with a
// password is read only when its password was given in this run; otherwise only its title can
// find it, so a search never tells which words a protected document holds.
class CollectionScan final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionScan)
public:
    // readableProtected: the protected nodes whose text may be read; keys: the keys that open
    // their sealed texts (null: none is opened). The keys must outlive the scan.
    CollectionScan(QString dataFile, QString key, bool fullText,
                   QSet<NodeId> readableProtected = {}, const NodeKeys* keys = nullptr);

    // Runs the whole scan; the signals report it. Call in the worker thread.
    void run();
    // Asks a running scan to end after the row it examines.
    void cancel() { m_cancelled = true; }
    // Threads reading texts besides the scan's own; by default one less than the cores.
    void setHelperThreads(int count) { m_helperThreads = count; }

signals:
    // Row number examined (1-based) of count, and its title; reported at most every few
    // milliseconds and for the last row, so a large collection does not flood the window.
    void examining(int number, int count, const QString& title);
    void found(NodeId id, const QString& title);
    // The scan ended; error is empty unless the collection could not be read.
    void finished(const QString& error);

private:
    void scanRows(class SqliteDb& db);
    struct Row {
        NodeId id;
        NodeId parentId;
        bool hasBody;
        bool titleMatches;
    };
    std::vector<Row> rowsInScanOrder(class SqliteDb& db) const;
    bool needsText(const Row& row) const;
    std::vector<NodeId> textsToRead(const std::vector<Row>& rows) const;
    bool mayShowText(class Statement& password, NodeId id) const;

    QString m_dataFile;
    QString m_key;
    QByteArray m_keyUtf8;  // titles are matched on their stored bytes
    bool m_fullText;
    QSet<NodeId> m_readableProtected;
    const NodeKeys* m_keys;
    int m_helperThreads = 0;
    std::atomic_bool m_cancelled = false;
};
