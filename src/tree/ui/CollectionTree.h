#pragma once

class CollectionModel;
class CollectionTreeView;
class NodeTable;
struct TreeNode;

// The collection tree as the commands work on it: the model, the view showing it with its
// selection, and the table its rows come from.
class CollectionTree {
public:
    CollectionTree(CollectionModel& model, CollectionTreeView& view, NodeTable& rows)
        : m_model(model), m_view(view), m_rows(rows) {}

    CollectionModel& model() const { return m_model; }
    CollectionTreeView& view() const { return m_view; }
    NodeTable& rows() const { return m_rows; }

    // The node the view's selection is on; null when none.
    TreeNode* selectedNode() const;
    // Makes node (null: none) the selected one.
    void select(TreeNode* node) const;

private:
    CollectionModel& m_model;
    CollectionTreeView& m_view;
    NodeTable& m_rows;
};
