/*
 * Draws one small flag for each bookmark on a transparent layer over the editor. The layer
 * repaints whenever the document's layout reports an update, and it paints in document coordinates
 * shifted by the scroll bars.
 */
#include "editor/BookmarkMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>

#include "editor/DocumentBookmarks.h"

BookmarkMarks::BookmarkMarks(QTextEdit& editor)
    : EditorOverlay(editor, QStringLiteral("bookmarkMarks")) {
    connect(editor.document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            [this] { update(); });
}

void BookmarkMarks::paintEvent(QPaintEvent*) {
    const QTextDocument& doc = *m_editor.document();
    const QList<DocumentBookmarks::Bookmark> bookmarks = DocumentBookmarks::All(doc);
    if (bookmarks.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Place gives document coordinates; shifting by the scroll values puts them into viewport
    // coordinates.
    painter.translate(-m_editor.horizontalScrollBar()->value(),
                      -m_editor.verticalScrollBar()->value());
    painter.setPen(QPen(QColor(0, 128, 0), 1));
    painter.setBrush(QColor(0, 255, 0));  // lime
    for (const DocumentBookmarks::Bookmark& bookmark : bookmarks) {
        const QPointF at = DocumentBookmarks::Place(doc, bookmark);
        // A flag on a staff, standing on the line's top left corner.
        const QPolygonF flag{at, at + QPointF(6, 3), at + QPointF(0, 6)};
        painter.drawPolygon(flag);
    }
}
