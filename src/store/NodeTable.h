#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "store/NodeRow.h"

class CollectionDb;
class CollectionModel;
struct TreeNode;

// Table Node as the collection tree shows it: loads the rows into the model, and adds,
// deletes, renames and moves node rows with the model in step. Each write goes to the row
// named by its ID; choosing which node is meant (the selection) is the tree's business.
class NodeTable {
public:
    NodeTable(CollectionDb& db, CollectionModel& model);

    // Rebuilds the tree and the node map from every row of the table.
    void load(const QString& table = QStringLiteral("Node"));
    // Places every entry in one walk over a parent-to-children index: top-level entries in ID
    // order with their subtrees, then entries whose parent row is missing, then what hangs in
    // cycles (the lowest ID first), so no document becomes unreachable. Each parent's children
    // show newest first. An ID met twice is placed once.
    void placeEntries(std::vector<PlacementRow> entries);

    // A new row under the row of parentId (0: none, the node becomes top-level).
    TreeNode* addChild(NodeId parentId, const QString& caption);
    // A new row beside the row of id, under the same parent.
    TreeNode* addSibling(NodeId id, const QString& caption);
    // Adds the tree node of an existing row: first child of its parent, or last top-level node.
    TreeNode* addFromRow(NodeId id);
    // A new row under the given tree node (or top-level).
    TreeNode* addUnder(const QString& caption, TreeNode* parent);
    // Deletes the node with its whole subtree and their attachment rows; null: nothing.
    void deleteSubtree(TreeNode* node);
    // Moves the node under parent (null: top level) at position among its children.
    void moveNode(TreeNode* node, TreeNode* parent, int position);
    // The node's row; throws when it is not in the table.
    NodeRow rowOf(const TreeNode* node);
    std::optional<NodeRow> findRow(NodeId id);
    void renameRow(NodeId id, const QString& caption);
    void refreshLeafIcons();

private:
    // Places the model's unplaced nodes; parents[i] is the parent ID of node i as added.
    void placeNodes(std::vector<NodeId> parents);
    // Orders the model's nodes by ID, and parents with them.
    void indexNodes(std::vector<NodeId>& parents);

    CollectionDb& m_db;
    CollectionModel& m_model;
};
