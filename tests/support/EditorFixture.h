#pragma once

#include <QByteArray>
#include <QWidget>

#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

class ActionRegistry;
class EditorActions;
class RichTextEditor;

// The editor with its commands, below the main window: the editor in a plain window of its
// own, the action registry, the editor's actions and the scripted prompter, over a throw-away
// program folder whose language pack gives the texts.
class EditorFixture {
public:
    // extraConfig: lines of config.ini's Option section.
    explicit EditorFixture(const QByteArray& extraConfig = QByteArray());
    ~EditorFixture();

    // Shows the window with the editor focused; false when it never showed.
    bool show();

    QWidget& window() { return m_window; }
    ActionRegistry& actions() const { return *m_actions; }
    RichTextEditor& editor() const { return *m_editor; }
    EditorActions& editorActions() const { return *m_editorActions; }

    TempProgramFolder folder{TempProgramFolder::WithLanguages};  // the editor needs no collection
    ScriptedPrompter prompter;

private:
    QWidget m_window;
    ActionRegistry* m_actions = nullptr;
    RichTextEditor* m_editor = nullptr;
    EditorActions* m_editorActions = nullptr;
};
