#include "store/DbTree.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <unordered_set>

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbError.h"

DbTree::DbTree(CollectionDb& db, CollectionModel& model, QItemSelectionModel* selection)
    : m_db(db), m_model(model), m_selection(selection) {}

void DbTree::LoadCollectionTree(const QString& table) {
    std::vector<TNodeInfo> entries = m_db.placementRows(table);
    m_model.beginLoad();
    m_model.clearNodes();
    PlaceEntries(std::move(entries));
    m_model.finishLoad();
}

int DbTree::PlaceEntries(std::vector<TNodeInfo> entries) {
    int passes = 0;
    while (!entries.empty()) {
        ++passes;
        std::vector<TNodeInfo> unplaced;
        for (TNodeInfo& entry : entries) {
            TreeNode* parent = nullptr;
            if (entry.pid != 0) {
                parent = m_model.find(entry.pid);
                if (!parent) {
                    unplaced.push_back(std::move(entry));
                    continue;
                }
            }
            m_model.addPlaced(entry.id, entry.caption, parent);
        }
        if (unplaced.size() == entries.size())
            placeStranded(unplaced);
        entries = std::move(unplaced);
    }
    return passes;
}

void DbTree::placeStranded(std::vector<TNodeInfo>& stranded) {
    // Nothing could be placed. Entries whose parent row does not exist go to the top level with
    // their subtrees following in the next pass; when only cycles are left, the lowest ID
    // breaks its cycle.
    std::unordered_set<int> ids;
    for (const TNodeInfo& entry : stranded) ids.insert(entry.id);
    std::vector<TNodeInfo> rest;
    for (TNodeInfo& entry : stranded) {
        if (ids.count(entry.pid))
            rest.push_back(std::move(entry));
        else
            m_model.addPlaced(entry.id, entry.caption, nullptr);
    }
    if (rest.size() == stranded.size()) {
        auto lowest = std::min_element(rest.begin(), rest.end(),
                                       [](const auto& a, const auto& b) { return a.id < b.id; });
        m_model.addPlaced(lowest->id, lowest->caption, nullptr);
        rest.erase(lowest);
    }
    stranded = std::move(rest);
}

TreeNode* DbTree::AddChildNode(int currentId, const QString& caption) {
    const int id = m_db.insertNode(currentId, caption);
    return AddNodeFromRow(id, true);
}

TreeNode* DbTree::AddSiblingNode(int currentId, const QString& caption) {
    int pid = 0;
    if (currentId != 0) {
        const auto row = m_db.readNode(currentId);
        pid = row ? row->pid : 0;
    }
    return AddChildNode(pid, caption);
}

TreeNode* DbTree::AddNodeFromRow(int id, bool selectIt) {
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
    const int id = m_db.insertNode(parent ? parent->id : 0, caption);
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

void DbTree::RenameCurrentRow(int id, const QString& caption) {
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
