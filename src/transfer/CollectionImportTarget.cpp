/*
 * Adds imported folders and files as collection rows, and removes imported branches again by
 * gathering their rows through the Node table's parent IDs.
 */
#include "transfer/CollectionImportTarget.h"

#include "store/CollectionDb.h"
#include "store/SqliteDb.h"

NodeId CollectionImportTarget::addFolder(NodeId parent, const QString& caption) {
    return m_db.insertNode(parent, caption);
}

NodeId CollectionImportTarget::addFile(NodeId parent, const QString& caption,
                                       const QByteArray& body) {
    return m_db.insertNodeWithBody(parent, caption, body);
}

// Gathers each top and its descendants with an explicit stack, querying the children of every
// popped ID by PID. All gathered IDs are then removed in a single deleteNodes call.
void CollectionImportTarget::removeBranches(const std::vector<NodeId>& tops) {
    std::vector<NodeId> ids;
    for (NodeId top : tops) {
        // Imported branches are fresh rows: every descendant was made by this import.
        std::vector<NodeId> pending{top};
        while (!pending.empty()) {
            const NodeId id = pending.back();
            pending.pop_back();
            ids.push_back(id);
            Statement children = m_db.db().prepare("SELECT ID FROM Node WHERE PID = ?1");
            children.bind(1, id);
            while (children.step()) pending.push_back(children.columnInt64(0));
        }
    }
    m_db.deleteNodes(ids);
}
