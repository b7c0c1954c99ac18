#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "store/NodeRow.h"

class CollectionDb;
class CollectionModel;
class QItemSelectionModel;
struct TreeNode;

// The node operations over table Node and the collection tree: the loader and adding,
// deleting, renaming and locating nodes. Each write goes to the row named by its ID.
class DbTree {
public:
    DbTree(CollectionDb& db, CollectionModel& model, QItemSelectionModel* selection = nullptr);

    // Rebuilds the tree and the node map from every row of the table.
    void LoadCollectionTree(const QString& table = QStringLiteral("Node"));
    // Places every entry in one walk over a parent-to-children index: top-level entries in ID
    // order with their subtrees, then entries whose parent row is missing, then what hangs in
    // cycles (the lowest ID first), so no document becomes unreachable. Each parent's children
    // show newest first. An ID met twice is placed once.
    void PlaceEntries(std::vector<PlacementRow> entries);

    // A new row under the row of currentId (0: none, the node becomes top-level).
    TreeNode* AddChildNode(NodeId currentId, const QString& caption);
    // A new row beside the row of currentId, under the same parent.
    TreeNode* AddSiblingNode(NodeId currentId, const QString& caption);
    // Adds the tree node of an existing row: first child of its parent, or last top-level node.
    TreeNode* AddNodeFromRow(NodeId id, bool select);
    // A new row under the given tree node (or top-level), selected.
    TreeNode* AddNodeUnder(const QString& caption, TreeNode* parent);
    // Deletes the selected node with its whole subtree and their attachment rows.
    void DeleteSelectedSubtree();
    NodeRow GotoNodeRow(const TreeNode* node);
    void RenameCurrentRow(NodeId id, const QString& caption);
    void RefreshLeafIcons();

    TreeNode* selectedNode() const;
    void select(TreeNode* node);

private:
    // Places the model's unplaced nodes; parents[i] is the parent ID of node i as added.
    void placeNodes(std::vector<NodeId> parents);
    // Orders the model's nodes by ID, and parents with them.
    void indexNodes(std::vector<NodeId>& parents);

    CollectionDb& m_db;
    CollectionModel& m_model;
    QItemSelectionModel* m_selection;
};
