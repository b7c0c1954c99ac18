/*
 * Follows hyperlinks on a mouse release over the editor's viewport. The filter checks the click,
 * reads the anchor under it and passes it to follow. follow turns the text into a URL, hands it to
 * the opener and warns through the prompter when nothing opens it.
 */
#include "editor/LinkFollower.h"

#include <QMouseEvent>
#include <QTextEdit>

#include "config/Translation.h"
#include "config/ui/Prompter.h"

LinkFollower::LinkFollower(QTextEdit& editor, Prompter& prompter, Opener open)
    : QObject(&editor),
      m_editor(editor),
      m_viewport(editor.viewport()),
      m_prompter(prompter),
      m_open(std::move(open)) {
    m_editor.viewport()->installEventFilter(this);
}

QString LinkFollower::CleanTarget(QString target) {
    for (const char* lineBreak : {"\r", "\n", "%0D", "%0A"})
        target.remove(QLatin1String(lineBreak), Qt::CaseInsensitive);
    return target;
}

bool LinkFollower::follow(const QString& target) {
    const QUrl url = QUrl::fromUserInput(target);
    if (url.isValid() && m_open && m_open(url))
        return true;
    m_prompter.message(
        m_editor.window(), ReadTranslation(QStringLiteral("err_Title")),
        FormatTranslation(ReadTranslation(QStringLiteral("CannotNavigate")), {target}),
        Prompter::Icon::Warning);
    return false;
}

bool LinkFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_viewport || event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* click = static_cast<QMouseEvent*>(event);
    // A read-only editor follows a plain left click, while an editable one needs Control; a click
    // that leaves a selection is ignored.
    const bool asked = m_editor.isReadOnly() || click->modifiers().testFlag(Qt::ControlModifier);
    if (click->button() != Qt::LeftButton || !asked || m_editor.textCursor().hasSelection())
        return QObject::eventFilter(watched, event);
    const QString target = m_editor.anchorAt(click->position().toPoint());
    if (!target.isEmpty())
        follow(target);
    // The release is never consumed, so the editor still handles it after a link was followed.
    return QObject::eventFilter(watched, event);
}
