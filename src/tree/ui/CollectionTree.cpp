/*
 * Reads and sets the tree's selection through the current index of the view's selection model,
 * mapped to nodes through the model.
 */
#include "tree/ui/CollectionTree.h"

#include <QItemSelectionModel>

#include "store/CollectionModel.h"
#include "tree/ui/CollectionTreeView.h"

TreeNode* CollectionTree::selectedNode() const {
    return m_model.nodeAt(m_view.selectionModel()->currentIndex());
}

void CollectionTree::select(TreeNode* node) const {
    m_view.selectionModel()->setCurrentIndex(m_model.indexOf(node),
                                             QItemSelectionModel::ClearAndSelect);
}
