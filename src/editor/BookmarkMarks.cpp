#include "editor/BookmarkMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>

#include "editor/DocumentBookmarks.h"

BookmarkMarks::BookmarkMarks(QTextEdit& editor) : QWidget(editor.viewport()), m_editor(editor) {
    setObjectName(QStringLiteral("bookmarkMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(editor.viewport()->rect());
    editor.viewport()->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(editor.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(editor.document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            repaint);
    raise();
}

bool BookmarkMarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor.viewport() && event->type() == QEvent::Resize)
        setGeometry(m_editor.viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

void BookmarkMarks::paintEvent(QPaintEvent*) {
    const QTextDocument& doc = *m_editor.document();
    const QList<DocumentBookmarks::Bookmark> bookmarks = DocumentBookmarks::all(doc);
    if (bookmarks.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-m_editor.horizontalScrollBar()->value(),
                      -m_editor.verticalScrollBar()->value());
    painter.setPen(QPen(QColor(0, 128, 0), 1));
    painter.setBrush(QColor(0, 255, 0));  // lime
    for (const DocumentBookmarks::Bookmark& bookmark : bookmarks) {
        const QPointF at = DocumentBookmarks::place(doc, bookmark);
        // A flag on a staff, standing on the line's top left corner.
        const QPolygonF flag{at, at + QPointF(6, 3), at + QPointF(0, 6)};
        painter.drawPolygon(flag);
    }
}
