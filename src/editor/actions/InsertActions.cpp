#include "editor/actions/InsertActions.h"

#include <QAction>

#include "editor/RichTextEditor.h"

InsertActions::InsertActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::InsertPicture, tr("&Picture..."), {}, &InsertActions::insertPicture);
    add(Action::InsertHyperlink, tr("Hypertext &Link..."), QKeySequence(Qt::CTRL | Qt::Key_K),
        &InsertActions::insertHyperlink);
    add(Action::InsertPageBreak, tr("&Insert Page Break"), QKeySequence(Qt::CTRL | Qt::Key_Return),
        &InsertActions::insertPageBreak);
    add(Action::RemovePageBreak, tr("&Remove Page Break"), {}, &InsertActions::removePageBreak);
    add(Action::InsertHorizontalLine, tr("&Horizontal Line"), {},
        &InsertActions::insertHorizontalLine);
    add(Action::InsertSymbol, tr("&Symbol..."), {}, &InsertActions::insertSymbol);
    add(Action::ShowSpecialCharacters, tr("&Nonprinting Characters"), {},
        &InsertActions::showSpecialCharacters);
}

void InsertActions::updateStates() {
    enableForEditing({Action::InsertPicture, Action::InsertHyperlink, Action::InsertPageBreak,
                      Action::RemovePageBreak, Action::InsertHorizontalLine, Action::InsertSymbol,
                      Action::ShowSpecialCharacters});
}

void InsertActions::insertPicture() {}

void InsertActions::insertHyperlink() {}

void InsertActions::insertPageBreak() {}

void InsertActions::removePageBreak() {}

void InsertActions::insertHorizontalLine() {}

void InsertActions::insertSymbol() {}

void InsertActions::showSpecialCharacters() {}
