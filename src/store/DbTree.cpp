#include "store/DbTree.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbError.h"

DbTree::DbTree(CollectionDb& db, CollectionModel& model, QItemSelectionModel* selection)
    : m_db(db), m_model(model), m_selection(selection) {}

void DbTree::LoadCollectionTree(const QString& table) {
    std::vector<PlacementRow> entries = m_db.placementRows(table);
    m_model.beginLoad();
    m_model.clearNodes(entries.size());
    PlaceEntries(std::move(entries));
    m_model.finishLoad();
}

void DbTree::PlaceEntries(std::vector<PlacementRow> entries) {
    // Entries ordered by parent, then ID, make each parent's children one run of the list,
    // found by binary search. Placing a node places its whole run at once, in ID order, which
    // the model turns into its newest-first child order; so each node is visited once,
    // whatever the order of IDs along a branch, and nothing but sorted lists is kept aside.
    const auto byParentThenId = [](const PlacementRow& a, const PlacementRow& b) {
        return a.pid != b.pid ? a.pid < b.pid : a.id < b.id;
    };
    if (!std::is_sorted(entries.begin(), entries.end(), byParentThenId))
        std::sort(entries.begin(), entries.end(), byParentThenId);
    const auto childrenOf = [&](NodeId pid) {
        return std::equal_range(
            entries.begin(), entries.end(), PlacementRow{0, pid, QString()},
            [](const PlacementRow& a, const PlacementRow& b) { return a.pid < b.pid; });
    };
    std::vector<TreeNode*> toExpand;
    const auto placeBranch = [&](const PlacementRow& top) {
        if (m_model.find(top.id))
            return;
        toExpand.push_back(m_model.addPlaced(top.id, top.caption, nullptr));
        while (!toExpand.empty()) {
            TreeNode* node = toExpand.back();
            toExpand.pop_back();
            const auto [first, last] = childrenOf(node->id);
            for (auto child = first; child != last; ++child)
                if (!m_model.find(child->id))
                    toExpand.push_back(m_model.addPlaced(child->id, child->caption, node));
        }
    };
    // Top-level rows first, then rows whose parent row does not exist, each with its subtree.
    for (auto [top, end] = childrenOf(0); top != end; ++top) placeBranch(*top);
    std::vector<NodeId> ids;
    ids.reserve(entries.size());
    for (const PlacementRow& entry : entries) ids.push_back(entry.id);
    std::sort(ids.begin(), ids.end());
    for (const PlacementRow& entry : entries)
        if (!std::binary_search(ids.begin(), ids.end(), entry.pid))
            placeBranch(entry);
    // What is left hangs in cycles: the lowest ID left breaks its cycle at the top level.
    std::vector<const PlacementRow*> left;
    for (const PlacementRow& entry : entries)
        if (!m_model.find(entry.id))
            left.push_back(&entry);
    std::sort(left.begin(), left.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    for (const PlacementRow* entry : left) placeBranch(*entry);
}

TreeNode* DbTree::AddChildNode(NodeId currentId, const QString& caption) {
    const NodeId id = m_db.insertNode(currentId, caption);
    return AddNodeFromRow(id, true);
}

TreeNode* DbTree::AddSiblingNode(NodeId currentId, const QString& caption) {
    NodeId pid = 0;
    if (currentId != 0) {
        const auto row = m_db.readNode(currentId);
        pid = row ? row->pid : 0;
    }
    return AddChildNode(pid, caption);
}

TreeNode* DbTree::AddNodeFromRow(NodeId id, bool selectIt) {
    const auto row = m_db.readNode(id);
    if (!row)
        throw DbError("the row to add is not in table Node");
    TreeNode* parent = row->pid != 0 ? m_model.find(row->pid) : nullptr;
    TreeNode* node = m_model.insertNode(row->id, row->caption, parent);
    if (selectIt)
        select(node);
    return node;
}

TreeNode* DbTree::AddNodeUnder(const QString& caption, TreeNode* parent) {
    const NodeId id = m_db.insertNode(parent ? parent->id : 0, caption);
    return AddNodeFromRow(id, true);
}

void DbTree::DeleteSelectedSubtree() {
    TreeNode* node = selectedNode();
    if (!node)
        return;
    // Rows go first: when the engine fails, the tree still shows what the table holds.
    m_db.deleteNodes(CollectionModel::subtreeIds(node));
    m_model.removeSubtree(node);
}

NodeRow DbTree::GotoNodeRow(const TreeNode* node) {
    const auto row = node ? m_db.readNode(node->id) : std::nullopt;
    if (!row)
        throw DbError("the node's row is not in table Node");
    return *row;
}

void DbTree::RenameCurrentRow(NodeId id, const QString& caption) {
    m_db.renameNode(id, caption);
    if (TreeNode* node = m_model.find(id))
        m_model.setCaption(node, caption);
}

void DbTree::RefreshLeafIcons() {
    m_model.refreshLeafIcons();
}

TreeNode* DbTree::selectedNode() const {
    if (!m_selection)
        return nullptr;
    return m_model.nodeAt(m_selection->currentIndex());
}

void DbTree::select(TreeNode* node) {
    if (!m_selection)
        return;
    m_selection->setCurrentIndex(m_model.indexOf(node), QItemSelectionModel::ClearAndSelect);
}
