/*
 * Shared base of the editor command groups: it registers actions in the context's registry, looks
 * them up by id, and enables editing commands only while the editor is writable.
 */
#include "editor/actions/EditorActionGroup.h"

#include <QAction>
#include <QWidget>

#include "actions/ActionRegistry.h"
#include "editor/RichTextEditor.h"

EditorActionGroup::EditorActionGroup(const EditorActionContext& context, QObject* parent)
    : QObject(parent), m_context(context), m_editor(context.editor) {}

QAction* EditorActionGroup::add(Action id, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = m_context.registry.add(id, caption, shortcut);
    // The shortcuts work in the whole window, not only while the editor has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    // Only actions with a shortcut are added to the window, where a WindowShortcut needs its
    // action to be.
    if (m_context.window && !shortcut.isEmpty())
        m_context.window->addAction(action);
    return action;
}

QAction* EditorActionGroup::action(Action id) const {
    return m_context.registry.get(id);
}

void EditorActionGroup::enableForEditing(std::initializer_list<Action> ids, bool condition) const {
    const bool enabled = condition && !m_editor.isReadOnly();
    for (Action id : ids) action(id)->setEnabled(enabled);
}
