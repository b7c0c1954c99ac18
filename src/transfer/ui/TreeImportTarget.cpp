#include "transfer/ui/TreeImportTarget.h"

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "store/TreeNode.h"

NodeId TreeImportTarget::addFolder(NodeId parent, const QString& caption) {
    return m_dbTree.AddNodeUnder(caption, m_model.find(parent))->id;
}

NodeId TreeImportTarget::addFile(NodeId parent, const QString& caption, const QByteArray& body) {
    const NodeId id = m_db.insertNodeWithBody(parent, caption, body);
    m_dbTree.AddNodeFromRow(id, true);
    return id;
}

void TreeImportTarget::removeBranches(const std::vector<NodeId>& tops) {
    for (NodeId top : tops) {
        if (TreeNode* node = m_model.find(top)) {
            m_dbTree.select(node);
            m_dbTree.DeleteSelectedSubtree();
        }
    }
}
