#include "editor/actions/EditActions.h"

#include <QAction>

#include "editor/RichTextEditor.h"

EditActions::EditActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::Undo, tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), &EditActions::undo);
    add(Action::Redo, tr("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), &EditActions::redo);
    add(Action::Cut, tr("Cu&t"), QKeySequence::Cut, &EditActions::cut);
    add(Action::Copy, tr("&Copy"), QKeySequence::Copy, &EditActions::copy);
    add(Action::Paste, tr("&Paste"), QKeySequence::Paste, &EditActions::paste);
    add(Action::PasteSpecial, tr("Paste As &Text"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
        &EditActions::pasteSpecial);
    add(Action::SelectAll, tr("Select &All"), QKeySequence::SelectAll, &EditActions::selectAll);
    add(Action::Find, tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), &EditActions::find);
    add(Action::FindNext, tr("Find &Next"), QKeySequence(Qt::Key_F3), &EditActions::findNext);
    add(Action::Replace, tr("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
        &EditActions::replace);
}

void EditActions::updateStates() {
    enableForEditing({Action::Undo, Action::Redo, Action::Cut, Action::Copy, Action::Paste,
                      Action::PasteSpecial, Action::SelectAll, Action::Find, Action::FindNext,
                      Action::Replace});
}

void EditActions::undo() {}

void EditActions::redo() {}

void EditActions::cut() {}

void EditActions::copy() {}

void EditActions::paste() {}

void EditActions::pasteSpecial() {}

void EditActions::selectAll() {}

void EditActions::find() {}

void EditActions::findNext() {}

void EditActions::replace() {}
