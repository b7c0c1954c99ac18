#pragma once

#include <QKeySequence>
#include <QObject>

#include "actions/Action.h"
#include "editor/actions/EditorActionContext.h"

#include <QAction>

// One category of editor commands. A group adds its actions to the registry, carries them out
// on the editor, and sets their enabled and checked states whenever the caret, the selection,
// the undo history or the editor's read-only state changes (updateStates, called by
// EditorActions; never by a timer).
class EditorActionGroup : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorActionGroup)
public:
    EditorActionGroup(const EditorActionContext& context, QObject* parent);

    virtual void updateStates() = 0;

protected:
    // Adds the action, its shortcut working in the whole window.
    QAction* add(Action id, const QString& caption, const QKeySequence& shortcut = {});
    // The same, running the group's handler when triggered (a handler may take the checked state).
    template <typename Group, typename... Args>
    QAction* add(Action id, const QString& caption, const QKeySequence& shortcut,
                 void (Group::*handler)(Args...)) {
        QAction* added = add(id, caption, shortcut);
        connect(added, &QAction::triggered, static_cast<Group*>(this), handler);
        return added;
    }
    QAction* action(Action id) const;
    // Enables each id when the editor may be changed (not read-only) and condition holds.
    void enableForEditing(std::initializer_list<Action> ids, bool condition = true) const;

    EditorActionContext m_context;
    RichTextEditor& m_editor;
};
