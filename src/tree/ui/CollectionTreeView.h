#pragma once

#include <QEvent>
#include <QTreeView>
#include <functional>

class AnyDropTarget;

// The collection tree: a tree view whose label editing and node dragging are decided by the
// tree commands through the two questions below; what happens in it is reported by signal.
class CollectionTreeView final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionTreeView)
public:
    static constexpr int kIndent = 19;

    explicit CollectionTreeView(QWidget* parent = nullptr);

    // Asked before in-place editing of a label starts; byClick: started by a click on the
    // selected node rather than by a command or a key.
    std::function<bool(const QModelIndex& index, bool byClick)> editingAllowed;
    // May a node dragged inside the tree be dropped at pos (viewport pixels)?
    std::function<bool(const QPoint& pos)> dropAllowed;
    // Asked before the user opens a collapsed node (its branch mark clicked, a double click,
    // Right or +); the node opens only when it answers true, so nothing under a refused node
    // is ever drawn.
    std::function<bool(const QModelIndex& index)> expandAllowed;

    // Expands many nodes with one layout afterwards instead of one per node.
    void expandMany(const QModelIndexList& indexes);
    // Starts in-place editing of a label, as the tree does on a slow second click.
    bool startEditing(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }

signals:
    // The context menu was asked for: by the mouse at pos (viewport pixels) or by the keyboard
    // (the Menu key or Shift+F10; pos is then at the selected node).
    void popupRequested(bool byMouse, const QPoint& pos, const QPoint& globalPos);
    // A node dragged inside the tree was dropped at pos (viewport pixels).
    void dropped(const QPoint& pos);
    // Up or Down was released (not a held key's repeat): the selection may have moved to another
    // node.
    void selectionStepped();
    // Files from another program were dropped on the tree, in the order the drop lists them.
    void filesDropped(const QStringList& paths);
    // "*" asks for the whole branch under index to be opened; the tree commands ask the
    // passwords it needs first.
    void branchExpansionRequested(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // Whether the node at index would open now and expandAllowed refuses it.
    bool refusesExpansion(const QModelIndex& index);
    bool onBranchMark(const QModelIndex& index, const QPoint& pos) const;
    void requestKeyboardPopup();
    // A press or release on a collapsed node's branch mark that expandAllowed refuses.
    bool refusesExpansionAt(const QPoint& pos, QEvent::Type type);

    QPersistentModelIndex m_currentBeforePress;
    AnyDropTarget* m_outsideDrops;  // drags from other programs
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
