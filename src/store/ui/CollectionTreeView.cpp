#include "store/ui/CollectionTreeView.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "store/CollectionModel.h"

CollectionTreeView::CollectionTreeView(QWidget* parent) : QTreeView(parent) {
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

void CollectionTreeView::mousePressEvent(QMouseEvent* event) {
    // The right button only chooses the popup menu's node (the context menu event follows);
    // the selection stays on the node whose document is open.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_currentBeforePress = currentIndex();
    QTreeView::mousePressEvent(event);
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
    emit popupRequested(event->reason() == QContextMenuEvent::Mouse, event->pos(),
                        event->globalPos());
    event->accept();
}

void CollectionTreeView::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        emit selectionStepped();
}

namespace {

// The local files of a drop from outside the tree.
QStringList droppedFiles(const QDropEvent& event, const QObject* tree) {
    QStringList paths;
    if (event.source() == tree || !event.mimeData()->hasUrls())
        return paths;
    for (const QUrl& url : event.mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

}  // namespace

void CollectionTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if ((event->source() == this && event->mimeData()->hasFormat(CollectionModel::kNodeMimeType)) ||
        !droppedFiles(*event, this).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CollectionTreeView::dragMoveEvent(QDragMoveEvent* event) {
    const bool accept =
        (event->source() == this && dropAllowed && dropAllowed(event->position().toPoint())) ||
        !droppedFiles(*event, this).isEmpty();
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CollectionTreeView::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        const QStringList files = droppedFiles(*event, this);
        if (files.isEmpty()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        // Opening asks questions: the drop is finished first, so the other program goes on.
        QMetaObject::invokeMethod(
            this, [this, files] { emit filesDropped(files); }, Qt::QueuedConnection);
        return;
    }
    emit dropped(event->position().toPoint());
    // The move is done here; the drag source must not remove anything afterwards.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}
