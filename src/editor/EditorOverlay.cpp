/*
 * Places a child widget of the editor's viewport over the text. It matches the viewport's
 * rectangle, lets mouse input through and repaints on either scrollbar's movement. An event filter
 * on the viewport resizes it first and then calls the viewportResized hook.
 */
#include "editor/EditorOverlay.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextEdit>

EditorOverlay::EditorOverlay(QTextEdit& editor, const QString& name)
    : QWidget(editor.viewport()), m_editor(editor), m_viewport(editor.viewport()) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(editor.viewport()->rect());
    editor.viewport()->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(editor.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    // Stacked above the viewport's other children so its painting stays on top.
    raise();
}

bool EditorOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        setGeometry(m_editor.viewport()->rect());
        viewportResized();
    }
    return QWidget::eventFilter(watched, event);
}
