#pragma once

#include <QWidget>

#include "config/AppPaths.h"

class ActionRegistry;
class AttachmentPanel;
class EditorActions;
class EditorToolBars;
class Prompter;
class RichTextEditor;
class Ruler;

// The right side of the window: the toolbar bands over the ruler, the editor and the
// attachment panel, with the editor's commands.
class DocumentPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentPane)
public:
    // window owns the editor's boxes and dialogs.
    DocumentPane(ActionRegistry& actions, Prompter& prompter, const AppPaths& paths,
                 QWidget* window);

    // Adds the toolbar buttons; the menus must have put every action they show in the registry.
    void fillToolBars();

    RichTextEditor* editor() const { return m_editor; }
    EditorActions* editorActions() const { return m_editorActions; }
    EditorToolBars* toolBars() const { return m_toolBars; }
    AttachmentPanel* attachmentPanel() const { return m_attachmentPanel; }

private:
    QWidget* buildEditorSplitter(QWidget* parent);

    RichTextEditor* m_editor = nullptr;
    Ruler* m_ruler = nullptr;
    EditorActions* m_editorActions = nullptr;
    EditorToolBars* m_toolBars = nullptr;
    AttachmentPanel* m_attachmentPanel = nullptr;
};
