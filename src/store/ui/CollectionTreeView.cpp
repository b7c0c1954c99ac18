#include "store/ui/CollectionTreeView.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "store/CollectionModel.h"

CollectionTreeView::CollectionTreeView(QWidget* parent) : QTreeView(parent) {
    setIndentation(kIndent);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(false);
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
        index.isValid() && !editingAllowed(index))
        return false;
    return QTreeView::edit(index, trigger, event);
}

void CollectionTreeView::contextMenuEvent(QContextMenuEvent* event) {
    emit popupRequested(event->reason() == QContextMenuEvent::Mouse, event->pos(),
                        event->globalPos());
    event->accept();
}

void CollectionTreeView::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        emit selectionStepped();
}

void CollectionTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this && event->mimeData()->hasFormat(CollectionModel::kNodeMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CollectionTreeView::dragMoveEvent(QDragMoveEvent* event) {
    const bool accept =
        event->source() == this && dropAllowed && dropAllowed(event->position().toPoint());
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CollectionTreeView::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    emit dropped(event->position().toPoint());
    // The move is done here; the drag source must not remove anything afterwards.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}
