#pragma once

#include <QList>
#include <QObject>

#include "editor/actions/EditorActionContext.h"

class EditorActionGroup;
class QWidget;
class TextActions;

// Every editor command, in its category groups (file, edit, text, paragraph, list, insert,
// table, misc, bidi). Keeps their enabled and checked states in step with the editor: on every
// move of the caret, change of the selection, the undo history or the read-only state.
class EditorActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorActions)
public:
    EditorActions(const EditorActionContext& context, QObject* parent);

    void updateStates();
    // The drop-down grid that inserts a table of the size the user points at.
    QWidget* makeTableSizeChooser(QWidget* parent) const;
    // The text commands, for the toolbar's colour button.
    TextActions& textActions() const { return *m_text; }

private:
    QList<EditorActionGroup*> m_groups;
    TextActions* m_text = nullptr;
};
