#include "editor/actions/ListActions.h"

#include <QAction>

#include "editor/RichTextEditor.h"

ListActions::ListActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::Bullets, tr("&Bullets"), {}, &ListActions::toggleBullets);
    add(Action::Numbering, tr("&Numbering"), {}, &ListActions::toggleNumbering);
    add(Action::ListDialog, tr("&Bullets and Numbering..."), {}, &ListActions::editList);
}

void ListActions::updateStates() {
    enableForEditing({Action::Bullets, Action::Numbering, Action::ListDialog});
}

void ListActions::toggleBullets() {}

void ListActions::toggleNumbering() {}

void ListActions::editList() {}
