#include "store/NodeTable.h"

#include <algorithm>

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbError.h"

namespace {

// Compares node positions by their parent ID, for searching the runs of children.
struct ParentOrder {
    const std::vector<NodeId>& parents;
    bool operator()(quint32 position, NodeId pid) const { return parents[position] < pid; }
    bool operator()(NodeId pid, quint32 position) const { return pid < parents[position]; }
};

}  // namespace

NodeTable::NodeTable(CollectionDb& db, CollectionModel& model) : m_db(db), m_model(model) {}

void NodeTable::load(const QString& table) {
    m_model.beginLoad();
    // Nodes are made as the rows come, so no row is held beside its node; only each node's
    // parent ID is kept aside until the nodes are placed.
    std::vector<NodeId> parents;
    m_db.scanPlacementRows(
        table,
        [&](std::size_t count) {
            m_model.clearNodes(count);
            parents.reserve(count);
        },
        [&](PlacementRow&& row) {
            m_model.addUnplaced(row.id, std::move(row.caption));
            parents.push_back(row.pid);
        });
    placeNodes(std::move(parents));
    m_model.finishLoad();
}

void NodeTable::placeEntries(std::vector<PlacementRow> entries) {
    std::vector<NodeId> parents;
    parents.reserve(entries.size());
    for (PlacementRow& entry : entries) {
        m_model.addUnplaced(entry.id, std::move(entry.caption));
        parents.push_back(entry.pid);
    }
    placeNodes(std::move(parents));
}

void NodeTable::indexNodes(std::vector<NodeId>& parents) {
    const auto& nodes = m_model.nodes();
    const bool ordered =
        std::adjacent_find(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
            return a->id >= b->id;
        }) == nodes.end();
    // Rows read in the table's own order come in rising IDs: nothing to sort, and nothing to
    // hold beside the parent IDs.
    if (ordered)
        return;
    std::vector<std::pair<NodeId, NodeId>> idAndParent(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) idAndParent[i] = {nodes[i]->id, parents[i]};
    // The first row of an ID met twice wins, as in the model.
    std::stable_sort(idAndParent.begin(), idAndParent.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    idAndParent.erase(std::unique(idAndParent.begin(), idAndParent.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      idAndParent.end());
    m_model.indexNodes();
    parents.resize(idAndParent.size());
    for (std::size_t i = 0; i < idAndParent.size(); ++i) parents[i] = idAndParent[i].second;
}

void NodeTable::placeNodes(std::vector<NodeId> parents) {
    // parents[i]: the parent ID of the model's node i, in the model's ID order.
    indexNodes(parents);
    const auto& nodes = m_model.nodes();
    // Node positions ordered by parent, then ID: each parent's children are one run, found by
    // binary search. Placing a node places its whole run at once, in ID order, which the model
    // turns into its newest-first child order; so each node is visited once, whatever the
    // order of IDs along a branch.
    std::vector<quint32> byParent(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) byParent[i] = quint32(i);
    const auto parentOf = [&parents](quint32 position) { return parents[position]; };
    std::sort(byParent.begin(), byParent.end(), [&](quint32 a, quint32 b) {
        return parentOf(a) != parentOf(b) ? parentOf(a) < parentOf(b) : a < b;
    });
    const auto childrenOf = [&](NodeId pid) {
        return std::equal_range(byParent.begin(), byParent.end(), pid, ParentOrder{parents});
    };
    std::vector<TreeNode*> toExpand;
    const auto placeBranch = [&](TreeNode* top) {
        if (m_model.isPlaced(top))
            return;
        m_model.place(top, nullptr);
        toExpand.push_back(top);
        while (!toExpand.empty()) {
            TreeNode* node = toExpand.back();
            toExpand.pop_back();
            const auto [first, last] = childrenOf(node->id);
            node->children.reserve(std::size_t(last - first));
            for (auto child = first; child != last; ++child) {
                TreeNode* placed = nodes[*child].get();
                if (m_model.isPlaced(placed))
                    continue;
                m_model.place(placed, node);
                toExpand.push_back(placed);
            }
        }
    };
    // Top-level rows first, then rows whose parent row does not exist, each with its subtree.
    for (auto [top, end] = childrenOf(0); top != end; ++top) placeBranch(nodes[*top].get());
    for (quint32 position : byParent)
        if (parentOf(position) != 0 && !m_model.find(parentOf(position)))
            placeBranch(nodes[position].get());
    // What is left hangs in cycles: the lowest ID left breaks its cycle at the top level.
    for (const auto& node : nodes) placeBranch(node.get());
}

TreeNode* NodeTable::addChild(NodeId parentId, const QString& caption) {
    const NodeId id = m_db.insertNode(parentId, caption);
    return addFromRow(id);
}

TreeNode* NodeTable::addSibling(NodeId id, const QString& caption) {
    NodeId pid = 0;
    if (id != 0) {
        const auto row = m_db.readNode(id);
        pid = row ? row->pid : 0;
    }
    return addChild(pid, caption);
}

TreeNode* NodeTable::addFromRow(NodeId id) {
    const auto row = m_db.readNode(id);
    if (!row)
        throw DbError("the row to add is not in table Node");
    TreeNode* parent = row->pid != 0 ? m_model.find(row->pid) : nullptr;
    return m_model.insertNode(row->id, row->caption, parent);
}

TreeNode* NodeTable::addUnder(const QString& caption, TreeNode* parent) {
    const NodeId id = m_db.insertNode(parent ? parent->id : 0, caption);
    return addFromRow(id);
}

void NodeTable::deleteSubtree(TreeNode* node) {
    if (!node)
        return;
    // Rows go first: when the engine fails, the tree still shows what the table holds.
    m_db.deleteNodes(CollectionModel::SubtreeIds(node));
    m_model.removeSubtree(node);
}

void NodeTable::moveNode(TreeNode* node, TreeNode* parent, int position) {
    // The row first, as above.
    m_db.setParent(node->id, parent ? parent->id : 0);
    m_model.moveNode(node, parent, position);
}

std::optional<NodeRow> NodeTable::findRow(NodeId id) {
    return m_db.readNode(id);
}

NodeRow NodeTable::rowOf(const TreeNode* node) {
    const auto row = node ? m_db.readNode(node->id) : std::nullopt;
    if (!row)
        throw DbError("the node's row is not in table Node");
    return *row;
}

void NodeTable::renameRow(NodeId id, const QString& caption) {
    m_db.renameNode(id, caption);
    if (TreeNode* node = m_model.find(id))
        m_model.setCaption(node, caption);
}

void NodeTable::refreshLeafIcons() {
    m_model.refreshLeafIcons();
}
