/*
 * Builds every editor command group, the context menu and the tab keys, all with this object as
 * their Qt parent, and keeps the groups' action states current. Each editor signal that can change
 * what a command may do calls updateStates, which asks each group in turn to refresh. The last
 * call in the constructor sets the states before any signal arrives.
 */
#include "editor/actions/EditorActions.h"

#include <QTextDocument>

#include "editor/RichTextEditor.h"
#include "editor/actions/BidiActions.h"
#include "editor/actions/EditActions.h"
#include "editor/actions/EditorContextMenu.h"
#include "editor/actions/EditorTabKeys.h"
#include "editor/actions/FileActions.h"
#include "editor/actions/InsertActions.h"
#include "editor/actions/ListActions.h"
#include "editor/actions/MiscActions.h"
#include "editor/actions/ParagraphActions.h"
#include "editor/actions/TableActions.h"
#include "editor/actions/TextActions.h"

EditorActions::EditorActions(const EditorActionContext& context, QObject* parent)
    : QObject(parent) {
    // m_text is assigned inside the list, so the text group is both refreshed with the others and
    // reachable through textActions().
    m_groups = {new FileActions(context, this),          new EditActions(context, this),
                m_text = new TextActions(context, this), new ParagraphActions(context, this),
                new ListActions(context, this),          new InsertActions(context, this),
                new TableActions(context, this),         new MiscActions(context, this),
                new BidiActions(context, this)};
    new EditorContextMenu(context, this);
    new EditorTabKeys(context.registry, context.editor, this);
    RichTextEditor* editor = &context.editor;
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &EditorActions::updateStates);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &EditorActions::updateStates);
    connect(editor, &QTextEdit::selectionChanged, this, &EditorActions::updateStates);
    connect(editor, &QTextEdit::undoAvailable, this, &EditorActions::updateStates);
    connect(editor, &QTextEdit::redoAvailable, this, &EditorActions::updateStates);
    connect(editor, &QTextEdit::copyAvailable, this, &EditorActions::updateStates);
    connect(editor, &RichTextEditor::readOnlyChanged, this, &EditorActions::updateStates);
    connect(editor->document(), &QTextDocument::modificationChanged, this,
            &EditorActions::updateStates);
    updateStates();
}

void EditorActions::updateStates() {
    for (EditorActionGroup* group : m_groups) group->updateStates();
}

// Finds the table group by its runtime type; the result is nullptr only when no group is a
// TableActions.
QWidget* EditorActions::makeTableSizeChooser(QWidget* parent) const {
    for (EditorActionGroup* group : m_groups)
        if (auto* tables = qobject_cast<TableActions*>(group))
            return tables->makeSizeChooser(parent);
    return nullptr;
}
