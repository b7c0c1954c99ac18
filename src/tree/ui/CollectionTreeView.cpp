#include "tree/ui/CollectionTreeView.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>

#include "dragdrop/AnyDropTarget.h"
#include "store/CollectionModel.h"

CollectionTreeView::CollectionTreeView(QWidget* parent)
    : QTreeView(parent), m_outsideDrops(new AnyDropTarget(this)) {
    // Opening asks questions: the drop is finished first, so the other program goes on.
    connect(
        m_outsideDrops, &AnyDropTarget::filesDropped, this,
        [this](const QPoint&, Qt::KeyboardModifiers, const QStringList& files) {
            emit filesDropped(files);
        },
        Qt::QueuedConnection);
    setIndentation(kIndent);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(false);
    // Deep levels stay readable: captions are never cut short, the column is as wide as the
    // captions in view (the header measures only rows near the visible ones), and a scroll
    // bar reaches the rest.
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CollectionTreeView::expandMany(const QModelIndexList& indexes) {
    // With a layout pending, expand() only records the node; the layout then runs once.
    scheduleDelayedItemsLayout();
    for (const QModelIndex& index : indexes) expand(index);
    executeDelayedItemsLayout();
}

bool CollectionTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only label editing is asked about; the base class also sees every click through here.
    if (state() != EditingState && (trigger & editTriggers()) && editingAllowed &&
        index.isValid() && !editingAllowed(index, trigger == SelectedClicked))
        return false;
    return QTreeView::edit(index, trigger, event);
}

bool CollectionTreeView::refusesExpansion(const QModelIndex& index) {
    if (!expandAllowed || !index.isValid() || !itemsExpandable() || isExpanded(index) ||
        !model()->hasChildren(index))
        return false;
    return !expandAllowed(index);
}

bool CollectionTreeView::onBranchMark(const QModelIndex& index, const QPoint& pos) const {
    const QRect item = visualRect(index);
    if (isRightToLeft())
        return pos.x() > item.right() && pos.x() <= item.right() + indentation();
    return pos.x() < item.left() && pos.x() >= item.left() - indentation();
}

bool CollectionTreeView::refusesExpansionAt(const QPoint& pos, QEvent::Type type) {
    // The style decides whether the press or the release opens a node.
    if (style()->styleHint(QStyle::SH_ListViewExpand_SelectMouseType, nullptr, this) != type)
        return false;
    const QModelIndex index = indexAt(pos);
    return index.isValid() && onBranchMark(index, pos) && refusesExpansion(index);
}

void CollectionTreeView::mousePressEvent(QMouseEvent* event) {
    // The right button only chooses the popup menu's node (the context menu event follows);
    // the selection stays on the node whose document is open.
    if (event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton &&
         refusesExpansionAt(event->position().toPoint(), QEvent::MouseButtonPress))) {
        event->accept();
        return;
    }
    m_currentBeforePress = currentIndex();
    QTreeView::mousePressEvent(event);
}

void CollectionTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton &&
        refusesExpansionAt(event->position().toPoint(), QEvent::MouseButtonRelease)) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void CollectionTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on the branch mark is a press (asked about there); one on the label
    // opens the node when double clicks do.
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (event->button() == Qt::LeftButton && index.isValid() && expandsOnDoubleClick() &&
        !onBranchMark(index, pos) && refusesExpansion(index)) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void CollectionTreeView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // Shift+F10 is the keyboard's way to the popup menu, as the Menu key is.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        requestKeyboardPopup();
        event->accept();
        return;
    }
    const Qt::Key opening = isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
    if (event->key() == Qt::Key_Asterisk && current.isValid() && itemsExpandable()) {
        emit branchExpansionRequested(current);
        event->accept();
        return;
    }
    if ((event->key() == opening || event->key() == Qt::Key_Plus) && refusesExpansion(current)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CollectionTreeView::startDrag(Qt::DropActions supportedActions) {
    // The press selected the dragged node so the drop can find it; once the drag is over, the
    // selection goes back to the node that was current, which a drag does not open.
    const QPersistentModelIndex current = m_currentBeforePress;
    QTreeView::startDrag(supportedActions);
    if (current.isValid())
        setCurrentIndex(current);
}

void CollectionTreeView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) {
        requestKeyboardPopup();
        return;
    }
    emit popupRequested(true, event->pos(), event->globalPos());
}

// From the keyboard the menu opens at the selected node, wherever the mouse pointer is.
void CollectionTreeView::requestKeyboardPopup() {
    const QRect item = visualRect(currentIndex());
    const QPoint pos = item.isValid() ? item.bottomLeft() : QPoint(0, 0);
    emit popupRequested(false, pos, viewport()->mapToGlobal(pos));
}

void CollectionTreeView::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
    // A held arrow key repeats its press and release; only the real release changes the node,
    // so the nodes passed on the way are neither opened nor asked passwords for.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        emit selectionStepped();
}

// Drags from elsewhere follow the rules of every drop target of the program: the first kind
// the drag offers decides, the answer is Copy, and only files open.
void CollectionTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() != this) {
        m_outsideDrops->takeDragEvent(viewport(), event);
        return;
    }
    if (event->mimeData()->hasFormat(CollectionModel::kNodeMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CollectionTreeView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this) {
        m_outsideDrops->takeDragEvent(viewport(), event);
        return;
    }
    if (dropAllowed && dropAllowed(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CollectionTreeView::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        m_outsideDrops->takeDragEvent(viewport(), event);
        return;
    }
    emit dropped(event->position().toPoint());
    // The move is done here; the drag source must not remove anything afterwards.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}
