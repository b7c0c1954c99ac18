#pragma once

#include <QTreeView>
#include <functional>

// The collection tree tv1: a tree view whose label editing, context menu and node dragging are
// decided by the tree commands through the hooks below.
class CollectionTreeView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kIndent = 19;

    explicit CollectionTreeView(QWidget* parent = nullptr);

    // Asked before in-place editing of a label starts.
    std::function<bool(const QModelIndex& index)> editingAllowed;
    // The context menu was asked for: by the mouse at pos (viewport pixels) or by the keyboard.
    std::function<void(bool byMouse, const QPoint& pos, const QPoint& globalPos)> popupRequested;
    // A node dragged inside the tree is over pos / was dropped at pos (viewport pixels).
    std::function<bool(const QPoint& pos)> dragOver;
    std::function<void(const QPoint& pos)> dragDrop;

    // Expands many nodes with one layout afterwards instead of one per node.
    void expandMany(const QModelIndexList& indexes);
    // Starts in-place editing of a label, as the tree does on a slow second click.
    bool startEditing(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
