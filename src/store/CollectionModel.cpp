/*
 * Keeps the collection tree in memory and presents it to Qt views as a one-column item model. Each
 * TreeNode is owned by m_nodes, which is kept ordered by ID so find() can use a binary search.
 * Parent and children pointers, plus a row cached in each node, give the tree shape that index(),
 * parent() and indexOf() read. A bulk load runs inside one model reset. Single edits wrap their
 * pointer changes in the matching insert, remove, move or layout signals so that views and
 * persistent indexes stay valid. Label edits and drags only report node IDs to the caller.
 */
#include "store/CollectionModel.h"

#include <QCollator>
#include <QMimeData>
#include <algorithm>

const QString CollectionModel::kNodeMimeType = QStringLiteral("application/x-folionest-node");

// The root is an invisible sentinel: top-level nodes are its children, and indexOf() maps it to
// the invalid index.
CollectionModel::CollectionModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<TreeNode>()) {}

CollectionModel::~CollectionModel() = default;

void CollectionModel::setIcons(const QList<QIcon>& icons) {
    m_icons = icons;
}

void CollectionModel::beginLoad() {
    beginResetModel();
}

// Runs inside the reset that beginLoad() opened, so dropping every node here needs no row signals.
void CollectionModel::clearNodes(std::size_t expected) {
    m_root->children.clear();
    m_nodes.clear();
    m_nodes.reserve(expected);
}

// The node is appended unsorted and with a null parent, which isPlaced() reads as not yet placed.
TreeNode* CollectionModel::addUnplaced(NodeId id, QString caption) {
    auto node = std::make_unique<TreeNode>();
    node->id = id;
    node->caption = std::move(caption);
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

int CollectionModel::indexNodes() {
    const auto byId = [](const auto& a, const auto& b) { return a->id < b->id; };
    // Rows read in the table's own order come ordered by ID already.
    if (!std::is_sorted(m_nodes.begin(), m_nodes.end(), byId))
        std::stable_sort(m_nodes.begin(), m_nodes.end(), byId);
    // stable_sort keeps duplicate IDs in the order they were added, and std::unique keeps the
    // first of each run. For IDs 5, 3, 5, the first 5 survives and one node is dropped. Dropped
    // nodes are destroyed, so this must run before any place().
    const auto sameId = [](const auto& a, const auto& b) { return a->id == b->id; };
    const auto end = std::unique(m_nodes.begin(), m_nodes.end(), sameId);
    const int dropped = static_cast<int>(m_nodes.end() - end);
    m_nodes.erase(end, m_nodes.end());
    return dropped;
}

void CollectionModel::place(TreeNode* node, TreeNode* parent) {
    // Children are only appended here; finishLoad() later reverses each list and sets the row
    // numbers.
    node->parent = parent ? parent : m_root.get();
    node->parent->children.push_back(node);
}

void CollectionModel::finishLoad() {
    // Every child was placed first among its siblings at its turn, so the final order is the
    // reverse of the placing order. Top-level nodes were placed last each, so they stay.
    for (const auto& node : m_nodes) {
        std::reverse(node->children.begin(), node->children.end());
        // Rows are cached in each node for indexOf(), so they must be renumbered after the
        // reversal.
        Renumber(node.get(), 0);
    }
    Renumber(m_root.get(), 0);
    endResetModel();
}

void CollectionModel::Renumber(TreeNode* parent, int from) {
    for (int i = from; i < static_cast<int>(parent->children.size()); ++i)
        parent->children[i]->row = i;
}

TreeNode* CollectionModel::insertNode(NodeId id, const QString& caption, TreeNode* parent) {
    TreeNode* owner = parent ? parent : m_root.get();
    // A child always goes to row 0 and a top-level node to the end; for a top-level node
    // indexOf(nullptr) gives the invalid index of the top level.
    const int row = parent ? 0 : static_cast<int>(owner->children.size());
    beginInsertRows(indexOf(parent), row, row);
    auto owned = std::make_unique<TreeNode>();
    TreeNode* node = owned.get();
    node->id = id;
    node->caption = caption;
    node->parent = owner;
    owner->children.insert(owner->children.begin() + row, node);
    // Only rows from the insertion point onward shift, so earlier siblings keep their numbers.
    Renumber(owner, row);
    // Inserting at the lower bound keeps m_nodes ordered by ID, so find() keeps working without
    // indexNodes().
    const auto at =
        std::lower_bound(m_nodes.begin(), m_nodes.end(), id,
                         [](const auto& held, NodeId wanted) { return held->id < wanted; });
    m_nodes.insert(at, std::move(owned));
    endInsertRows();
    return node;
}

std::vector<NodeId> CollectionModel::removeSubtree(TreeNode* node) {
    // Null and the root are refused: no IDs are returned and nothing is emitted.
    if (!node || node == m_root.get())
        return {};
    // IDs are gathered first because the erase below destroys the nodes; node must not be used
    // after it.
    const std::vector<NodeId> ids = SubtreeIds(node);
    TreeNode* owner = node->parent;
    const int row = node->row;
    beginRemoveRows(indexOf(owner == m_root.get() ? nullptr : owner), row, row);
    owner->children.erase(owner->children.begin() + row);
    Renumber(owner, row);
    // A sorted copy makes each membership test a binary search, while ids keeps the parent-first
    // order for the caller.
    std::vector<NodeId> gone = ids;
    std::sort(gone.begin(), gone.end());
    // The unique_ptrs are erased while the removal is still open, after the branch has been
    // unlinked from its parent.
    m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(),
                                 [&gone](const auto& held) {
                                     return std::binary_search(gone.begin(), gone.end(), held->id);
                                 }),
                  m_nodes.end());
    endRemoveRows();
    return ids;
}

std::vector<NodeId> CollectionModel::SubtreeIds(const TreeNode* node) {
    std::vector<NodeId> ids;
    // An explicit stack avoids deep recursion. Children are pushed last to first so the first
    // child is popped next, giving preorder: A with children B and C yields A, then B and its
    // subtree, then C.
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
    // The display change is sent first; the sort below may then move the row.
    emit dataChanged(at, at, {Qt::DisplayRole});
    if (m_sorted) {
        // Only the node's own level is re-sorted and announced, since one caption cannot reorder
        // other levels.
        const QList<QPersistentModelIndex> level{
            indexOf(node->parent == m_root.get() ? nullptr : node->parent)};
        emit layoutAboutToBeChanged(level);
        // Persistent indexes are captured before sorting because their rows go stale once the
        // children are reordered.
        const QModelIndexList before = persistentIndexList();
        sortLevel(node->parent, CaptionCollator());
        remapPersistent(before);
        emit layoutChanged(level);
    }
}

void CollectionModel::moveNode(TreeNode* node, TreeNode* newParent, int position) {
    TreeNode* from = node->parent;
    TreeNode* to = newParent ? newParent : m_root.get();
    const QModelIndex fromIndex = indexOf(from == m_root.get() ? nullptr : from);
    const QModelIndex toIndex = indexOf(newParent);
    // Qt returns false for a move onto the node's own place or into its own branch; nothing is
    // changed then.
    if (!beginMoveRows(fromIndex, node->row, node->row, toIndex, position))
        return;  // a no-op move (the node already stands there)
    from->children.erase(from->children.begin() + node->row);
    Renumber(from, 0);
    // position counts slots before the erase, so within one level a later target shifts down by
    // one. Moving row 1 to position 4 in a, b, c, d, e inserts at 3, giving a, c, d, b, e.
    if (from == to && position > node->row)
        --position;
    to->children.insert(to->children.begin() + position, node);
    node->parent = to;
    Renumber(to, 0);
    endMoveRows();
}

void CollectionModel::sortByCaption() {
    // Set before sorting so that later setCaption() calls keep each level in order.
    m_sorted = true;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    // Every level may change, so the layout change is announced without a parent list.
    sortBranch(m_root.get(), CaptionCollator());
    remapPersistent(before);
    emit layoutChanged();
}

QCollator CollectionModel::CaptionCollator() {
    // The C locale would compare code points, putting every capital before every small letter;
    // labels are meant for people, so such a system sorts as English does.
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    // Case-sensitive, so captions that differ only in case still compare as unequal and get a
    // fixed order.
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

void CollectionModel::sortBranch(TreeNode* top, const QCollator& collator) {
    // A work list rather than recursion: a branch may be as deep as it has nodes.
    std::vector<TreeNode*> levels{top};
    while (!levels.empty()) {
        TreeNode* parent = levels.back();
        levels.pop_back();
        // Each parent is sorted before its children are queued, and only children that have
        // children are queued.
        sortLevel(parent, collator);
        for (TreeNode* child : parent->children)
            if (!child->children.empty())
                levels.push_back(child);
    }
}

void CollectionModel::sortLevel(TreeNode* parent, const QCollator& collator) {
    // stable_sort keeps captions the collator finds equal in their prior order, and Renumber then
    // refreshes the cached rows.
    std::stable_sort(parent->children.begin(), parent->children.end(),
                     [&](const TreeNode* a, const TreeNode* b) {
                         return collator.compare(a->caption, b->caption) < 0;
                     });
    Renumber(parent, 0);
}

// Each old index still carries its node pointer, so indexOf() on that node yields its new row;
// indexes without a node are left as they are.
void CollectionModel::remapPersistent(const QModelIndexList& before) {
    // Persistent indexes (the view's expanded and current nodes) follow their nodes.
    for (const QModelIndex& old : before)
        if (const TreeNode* node = nodeAt(old))
            changePersistentIndex(old, indexOf(node));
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
    for (const auto& owned : m_nodes) {
        if (!owned->children.empty())
            continue;
        // Only leaves change; a node with children keeps whatever image it has.
        owned->image = ImageLeaf;
        owned->selectedImage = ImageLeafSelected;
    }
    emit layoutChanged();
}

void CollectionModel::resetBranchImages() {
    emit layoutAboutToBeChanged();
    for (const auto& owned : m_nodes) {
        if (owned->children.empty())
            continue;
        // The selected image is set to the collapsed one as well, so a selected branch shows the
        // same icon.
        owned->image = ImageCollapsed;
        owned->selectedImage = ImageCollapsed;
    }
    emit layoutChanged();
}

// A binary search over m_nodes, valid only while it is ordered by ID: after indexNodes() during a
// load, and kept that way by insertNode(). Returns null for an unknown ID.
TreeNode* CollectionModel::find(NodeId id) const {
    const auto it =
        std::lower_bound(m_nodes.begin(), m_nodes.end(), id,
                         [](const auto& held, NodeId wanted) { return held->id < wanted; });
    return it != m_nodes.end() && (*it)->id == id ? it->get() : nullptr;
}

TreeNode* CollectionModel::nodeAt(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex CollectionModel::indexOf(const TreeNode* node) const {
    if (!node || node == m_root.get())
        return {};
    // Uses the row cached in the node, so any reorder must renumber before indexes are made.
    return createIndex(node->row, 0, const_cast<TreeNode*>(node));
}

QModelIndex CollectionModel::index(int row, int column, const QModelIndex& parent) const {
    // An invalid parent means the top level, held as the root's children; only column 0 exists.
    const TreeNode* owner = parent.isValid() ? nodeAt(parent) : m_root.get();
    if (column != 0 || row < 0 || row >= static_cast<int>(owner->children.size()))
        return {};
    return createIndex(row, 0, owner->children[row]);
}

QModelIndex CollectionModel::parent(const QModelIndex& child) const {
    const TreeNode* node = nodeAt(child);
    // Top-level nodes report the invalid parent, as Qt expects for the top level.
    if (!node || node->parent == m_root.get())
        return {};
    return indexOf(node->parent);
}

int CollectionModel::rowCount(const QModelIndex& parent) const {
    // Children hang only under column 0, so other columns report none.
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
        case Qt::ToolTipRole:  // the whole caption, however deep the node stands
            return node->caption;
        case Qt::DecorationRole:
            // icon() returns an empty icon for an image number beyond the loaded icons.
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
    // The invalid index stands for the view's empty area; allowing drops there lets a node be
    // dropped at the top level.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

bool CollectionModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const TreeNode* node = nodeAt(index);
    // The node keeps its old caption; only the signal carries the new text, and true reports the
    // edit as accepted.
    if (!node || role != Qt::EditRole)
        return false;
    emit captionEdited(node->id, value.toString());
    return true;
}

QStringList CollectionModel::mimeTypes() const {
    return {kNodeMimeType};
}

QMimeData* CollectionModel::mimeData(const QModelIndexList& indexes) const {
    // Only the first dragged index counts; its ID is packed as decimal text.
    if (indexes.isEmpty() || !nodeAt(indexes.first()))
        return nullptr;
    auto* data = new QMimeData;
    data->setData(kNodeMimeType, QByteArray::number(nodeAt(indexes.first())->id));
    return data;
}

Qt::DropActions CollectionModel::supportedDropActions() const {
    // Only moves are offered, so a drag never copies a node.
    return Qt::MoveAction;
}
