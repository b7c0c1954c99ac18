#include "editor/actions/FileActions.h"

#include <QAction>

#include "editor/RichTextEditor.h"

FileActions::FileActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::SaveAs, tr("Save &As..."), {}, &FileActions::saveAs);
    add(Action::Print, tr("&Print..."), QKeySequence::Print, &FileActions::print);
    add(Action::QuickPrint, tr("&Print"), {}, &FileActions::quickPrint);
    add(Action::PrintPreview, tr("P&rint Preview..."), {}, &FileActions::printPreview);
    add(Action::PageSetup, tr("Pa&ge Setup..."), {}, &FileActions::pageSetup);
}

void FileActions::updateStates() {
    enableForEditing({Action::SaveAs, Action::Print, Action::QuickPrint, Action::PrintPreview,
                      Action::PageSetup});
}

void FileActions::saveAs() {}

void FileActions::print() {}

void FileActions::quickPrint() {}

void FileActions::printPreview() {}

void FileActions::pageSetup() {}
