#pragma once

#include <QAbstractItemModel>
#include <QCollator>
#include <QIcon>
#include <QList>
#include <memory>
#include <unordered_map>

#include "store/TreeNode.h"

// The collection tree as an item model for the tree view. It owns the tree nodes and the node map
// (ID to tree node) that the loader and the node operations keep in step with table Node.
class CollectionModel final : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionModel)
public:
    enum Role { NodeIdRole = Qt::UserRole + 1, ImageRole, SelectedImageRole };
    enum Image { ImageCollapsed = 0, ImageExpanded = 1, ImageLeaf = 2, ImageLeafSelected = 3 };

    explicit CollectionModel(QObject* parent = nullptr);
    ~CollectionModel() override;

    void setIcons(const QList<QIcon>& icons);
    QIcon icon(int image) const { return image < m_icons.size() ? m_icons[image] : QIcon(); }

    // Bulk rebuild: beginLoad(), clearNodes(), addUnplaced() for every node, indexNodes(), then
    // place() every node in placing order, then finishLoad().
    void beginLoad();
    // expected: how many nodes the load brings, so the node list is sized once.
    void clearNodes(std::size_t expected = 0);
    // A node that belongs to no parent yet; find() knows it only after indexNodes().
    TreeNode* addUnplaced(NodeId id, QString caption);
    // Orders the nodes by ID for find(). A node whose ID was added before is dropped; returns
    // how many were dropped.
    int indexNodes();
    // Places a node last among parent's children (null: the top level).
    void place(TreeNode* node, TreeNode* parent);
    bool isPlaced(const TreeNode* node) const { return node->parent != nullptr; }
    void finishLoad();

    // Single additions after the load: a child goes first among its siblings, a top-level node
    // last (parent null).
    TreeNode* insertNode(NodeId id, const QString& caption, TreeNode* parent);
    // Removes a node and all below it; returns their IDs, parents before children.
    std::vector<NodeId> removeSubtree(TreeNode* node);
    // Moves a node with its branch to stand at position among newParent's children (null:
    // top level), position counted before the move.
    void moveNode(TreeNode* node, TreeNode* newParent, int position);
    // Sorts every level by caption with the locale's case-distinguishing order, and from then on
    // re-sorts a level whenever one of its captions changes.
    void sortByCaption();
    bool sortedByCaption() const { return m_sorted; }
    // Changes the shown caption; a sorted level is sorted again.
    void setCaption(TreeNode* node, const QString& caption);
    void setImages(TreeNode* node, quint8 image, quint8 selectedImage);
    // Gives every leaf images 2 and 3.
    void refreshLeafIcons();
    // Gives every node with children the collapsed image.
    void resetBranchImages();

    TreeNode* find(NodeId id) const;
    TreeNode* root() const { return m_root.get(); }
    int nodeCount() const { return static_cast<int>(m_nodes.size()); }
    // Every node, ordered by ID.
    const std::vector<std::unique_ptr<TreeNode>>& nodes() const { return m_nodes; }
    TreeNode* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOf(const TreeNode* node) const;
    // IDs of a subtree in depth-first order, the node first.
    static std::vector<NodeId> SubtreeIds(const TreeNode* node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An in-place label edit is only reported (captionEdited); the caller stores it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;

    static const QString kNodeMimeType;

signals:
    void captionEdited(NodeId id, const QString& caption);

private:
    static QCollator CaptionCollator();
    void sortLevel(TreeNode* parent, const QCollator& collator);
    void sortBranch(TreeNode* parent, const QCollator& collator);
    void remapPersistent(const QModelIndexList& before);
    static void Renumber(TreeNode* parent, int from);

    std::unique_ptr<TreeNode> m_root;
    // Every node but the root, ordered by ID: a collection holds up to a million, and a sorted
    // list costs a fifth of a hash map's memory.
    std::vector<std::unique_ptr<TreeNode>> m_nodes;
    QList<QIcon> m_icons;
    bool m_sorted = false;
};
