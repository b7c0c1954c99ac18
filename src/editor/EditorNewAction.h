#pragma once

class Prompter;
class QTextEdit;
class QWidget;

// The editor's own "New": empties the editor, first offering unsaved changes for saving to a
// document file (.fdoc).
class EditorNewAction {
public:
    EditorNewAction(QTextEdit& editor, Prompter& prompter, QWidget* owner);

    // False when the user cancelled; the editor keeps its contents then.
    bool execute();

private:
    bool saveToFile();

    QTextEdit& m_editor;
    Prompter& m_prompter;
    QWidget* m_owner;
};
