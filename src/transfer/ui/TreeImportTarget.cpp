/*
 * Applies the import's node changes to the collection tree. A folder is added as a tree row under
 * its parent. A file is first stored with its body in the database, then added to the tree from
 * that row. Each new node is selected.
 */
#include "transfer/ui/TreeImportTarget.h"

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/NodeTable.h"
#include "store/TreeNode.h"

NodeId TreeImportTarget::addFolder(NodeId parent, const QString& caption) {
    TreeNode* node = m_tree.rows().addUnder(caption, m_tree.model().find(parent));
    m_tree.select(node);
    return node->id;
}

NodeId TreeImportTarget::addFile(NodeId parent, const QString& caption, const QByteArray& body) {
    const NodeId id = m_db.insertNodeWithBody(parent, caption, body);
    m_tree.select(m_tree.rows().addFromRow(id));
    return id;
}

void TreeImportTarget::removeBranches(const std::vector<NodeId>& tops) {
    for (NodeId top : tops) {
        // A top no longer in the model is skipped.
        if (TreeNode* node = m_tree.model().find(top)) {
            m_tree.select(node);
            m_tree.rows().deleteSubtree(node);
        }
    }
}
