#include "editor/FormatBrush.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QTextEdit>

#include "editor/DocumentTextStyles.h"

namespace {

QCursor brushCursor() {
    const QPixmap picture = QIcon::fromTheme(QStringLiteral("draw-brush")).pixmap(24, 24);
    return picture.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(picture, 2, 21);
}

}  // namespace

FormatBrush::FormatBrush(QTextEdit& editor, std::function<bool()> controlDown)
    : QObject(&editor), m_editor(editor), m_controlDown(std::move(controlDown)) {
    if (!m_controlDown)
        m_controlDown = [] {
            return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
        };
    connect(&m_editor, &QTextEdit::selectionChanged, this, &FormatBrush::selectionChanged);
    m_editor.viewport()->installEventFilter(this);
}

bool FormatBrush::load() {
    if (!m_editor.textCursor().hasSelection() || m_editor.isReadOnly())
        return false;
    m_style = DocumentTextStyles::AtCaret(m_editor);
    m_picked = m_editor.currentCharFormat();
    m_loaded = true;
    m_editor.viewport()->setCursor(brushCursor());
    emit loadedChanged(true);
    return true;
}

bool FormatBrush::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && m_waitingForRelease) {
        m_waitingForRelease = false;
        selectionChanged();
    }
    return QObject::eventFilter(watched, event);
}

void FormatBrush::selectionChanged() {
    // Applying the style changes the selection's formats, not the selection: no second round.
    if (!m_loaded || m_applying || !m_editor.textCursor().hasSelection())
        return;
    // A selection the mouse is still drawing is brushed once it is made.
    if (QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) {
        m_waitingForRelease = true;
        return;
    }
    m_applying = true;
    // A look no style had yet becomes one of the document's table once it is given to text.
    if (m_style < 0 && !m_editor.isReadOnly())
        m_style = DocumentTextStyles::NumberFor(*m_editor.document(), m_picked);
    DocumentTextStyles::Apply(m_editor, m_style);
    m_applying = false;
    if (!m_controlDown())
        unload();
}

void FormatBrush::unload() {
    m_loaded = false;
    m_editor.viewport()->setCursor(Qt::IBeamCursor);
    emit loadedChanged(false);
}
