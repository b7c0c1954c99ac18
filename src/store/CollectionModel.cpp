#include "store/CollectionModel.h"

#include <algorithm>

CollectionModel::CollectionModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<TreeNode>()) {}

CollectionModel::~CollectionModel() = default;

void CollectionModel::setIcons(const QList<QIcon>& icons) {
    m_icons = icons;
}

void CollectionModel::beginLoad() {
    beginResetModel();
}

void CollectionModel::clearNodes() {
    m_root->children.clear();
    m_map.clear();
}

TreeNode* CollectionModel::addPlaced(int id, const QString& caption, TreeNode* parent) {
    auto owned = std::make_unique<TreeNode>();
    TreeNode* node = owned.get();
    node->id = id;
    node->caption = caption;
    node->parent = parent ? parent : m_root.get();
    node->parent->children.push_back(node);
    m_map[id] = std::move(owned);
    return node;
}

void CollectionModel::finishLoad() {
    // Every child was placed first among its siblings at its turn, so the final order is the
    // reverse of the placing order. Top-level nodes were placed last each, so they stay.
    for (auto& [id, owned] : m_map) {
        TreeNode* node = owned.get();
        std::reverse(node->children.begin(), node->children.end());
        renumber(node, 0);
    }
    renumber(m_root.get(), 0);
    endResetModel();
}

void CollectionModel::renumber(TreeNode* parent, int from) {
    for (int i = from; i < static_cast<int>(parent->children.size()); ++i)
        parent->children[i]->row = i;
}

TreeNode* CollectionModel::insertNode(int id, const QString& caption, TreeNode* parent) {
    TreeNode* owner = parent ? parent : m_root.get();
    const int row = parent ? 0 : static_cast<int>(owner->children.size());
    beginInsertRows(indexOf(parent), row, row);
    auto owned = std::make_unique<TreeNode>();
    TreeNode* node = owned.get();
    node->id = id;
    node->caption = caption;
    node->parent = owner;
    owner->children.insert(owner->children.begin() + row, node);
    renumber(owner, row);
    m_map[id] = std::move(owned);
    endInsertRows();
    return node;
}

void CollectionModel::forgetSubtree(TreeNode* node, std::vector<int>* ids) {
    ids->push_back(node->id);
    for (TreeNode* child : node->children) forgetSubtree(child, ids);
}

std::vector<int> CollectionModel::removeSubtree(TreeNode* node) {
    std::vector<int> ids;
    if (!node || node == m_root.get())
        return ids;
    forgetSubtree(node, &ids);
    TreeNode* owner = node->parent;
    const int row = node->row;
    beginRemoveRows(indexOf(owner == m_root.get() ? nullptr : owner), row, row);
    owner->children.erase(owner->children.begin() + row);
    renumber(owner, row);
    for (int id : ids) m_map.erase(id);
    endRemoveRows();
    return ids;
}

std::vector<int> CollectionModel::subtreeIds(const TreeNode* node) {
    std::vector<int> ids;
    std::vector<const TreeNode*> stack{node};
    while (!stack.empty()) {
        const TreeNode* n = stack.back();
        stack.pop_back();
        ids.push_back(n->id);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(*it);
    }
    return ids;
}

void CollectionModel::setCaption(TreeNode* node, const QString& caption) {
    node->caption = caption;
    const QModelIndex at = indexOf(node);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

void CollectionModel::setImages(TreeNode* node, quint8 image, quint8 selectedImage) {
    node->image = image;
    node->selectedImage = selectedImage;
    const QModelIndex at = indexOf(node);
    emit dataChanged(at, at, {Qt::DecorationRole, ImageRole, SelectedImageRole});
}

void CollectionModel::refreshLeafIcons() {
    // Only icons change, no node moves: a layout change with nothing to remap.
    emit layoutAboutToBeChanged();
    for (auto& [id, owned] : m_map) {
        if (!owned->children.empty())
            continue;
        owned->image = ImageLeaf;
        owned->selectedImage = ImageLeafSelected;
    }
    emit layoutChanged();
}

TreeNode* CollectionModel::find(int id) const {
    const auto it = m_map.find(id);
    return it == m_map.end() ? nullptr : it->second.get();
}

TreeNode* CollectionModel::nodeAt(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex CollectionModel::indexOf(const TreeNode* node) const {
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->row, 0, const_cast<TreeNode*>(node));
}

QModelIndex CollectionModel::index(int row, int column, const QModelIndex& parent) const {
    const TreeNode* owner = parent.isValid() ? nodeAt(parent) : m_root.get();
    if (column != 0 || row < 0 || row >= static_cast<int>(owner->children.size()))
        return {};
    return createIndex(row, 0, owner->children[row]);
}

QModelIndex CollectionModel::parent(const QModelIndex& child) const {
    const TreeNode* node = nodeAt(child);
    if (!node || node->parent == m_root.get())
        return {};
    return indexOf(node->parent);
}

int CollectionModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const TreeNode* owner = parent.isValid() ? nodeAt(parent) : m_root.get();
    return static_cast<int>(owner->children.size());
}

int CollectionModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CollectionModel::data(const QModelIndex& index, int role) const {
    const TreeNode* node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return node->caption;
        case Qt::DecorationRole:
            return icon(node->image);
        case NodeIdRole:
            return node->id;
        case ImageRole:
            return node->image;
        case SelectedImageRole:
            return node->selectedImage;
        default:
            return {};
    }
}

Qt::ItemFlags CollectionModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
