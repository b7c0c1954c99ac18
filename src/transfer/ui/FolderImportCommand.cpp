/*
 * Runs Import From Folder. run asks for file kinds, offers to save and browses for a folder.
 * importFolder then drives a FolderImport into a TreeImportTarget, relaying the import's scanning,
 * counted, importing and advanced signals to an ImportProgressWindow. m_progress is non-null only
 * while importFolder runs, which blocks a second run and lets tests reach the window. Afterwards
 * the tree is redrawn once, a failure or the left-out entries are reported, and showResult chooses
 * the node to show.
 */
#include "transfer/ui/FolderImportCommand.h"

#include <QApplication>
#include <QDialog>

#include "config/Settings.h"
#include "config/Translation.h"
#include "config/ui/BrowseForFolder.h"
#include "config/ui/Prompter.h"
#include "documents/ui/DocumentManager.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "store/TreeNode.h"
#include "transfer/FolderImport.h"
#include "transfer/ImportTypes.h"
#include "transfer/ui/FileTypeDialog.h"
#include "transfer/ui/ImportProgressWindow.h"
#include "transfer/ui/TreeImportTarget.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// The report lists this many entries left out; a line tells how many more there are.
constexpr int kListedLeftOut = 25;

QString whyLeftOut(const ImportPlan::LeftOut& entry) {
    using Reason = ImportPlan::LeftOut::Reason;
    // Unreadable carries its own text in detail. FolderUnreadable adds detail after a colon when
    // there is one. LinkOutside fills the template with detail.
    switch (entry.reason) {
        case Reason::Unreadable:
            return entry.detail;
        case Reason::NameNotUtf8:
            return ReadTranslation("LeftOutNameNotUtf8");
        case Reason::FolderUnreadable:
            return entry.detail.isEmpty() ? ReadTranslation("LeftOutFolderUnreadable")
                                          : ReadTranslation("LeftOutFolderUnreadable") +
                                                QStringLiteral(": ") + entry.detail;
        case Reason::LinkOutside:
            return FormatTranslation(ReadTranslation("LeftOutLinkOutside"), {entry.detail});
        case Reason::LinkBroken:
            return ReadTranslation("LeftOutLinkBroken");
        case Reason::NotRegularFile:
            return ReadTranslation("LeftOutNotRegular");
    }
    // Reached only for a reason value outside the cases above; detail is shown as it stands.
    return entry.detail;
}

// How many files were imported, then every file and folder left out with why.
QString leftOutReport(const FolderImport::Outcome& outcome) {
    // The first line gives imported against total files.
    QStringList lines{
        FormatTranslation(ReadTranslation("ImportLeftOut"),
                          {QString::number(outcome.imported), QString::number(outcome.total)})};
    // Stops at whichever comes first, the end of the list or kListedLeftOut entries.
    for (qsizetype i = 0; i < outcome.skipped.size() && i < kListedLeftOut; ++i)
        lines << outcome.skipped[i].path + QStringLiteral(": ") + whyLeftOut(outcome.skipped[i]);
    if (outcome.skipped.size() > kListedLeftOut)
        lines << FormatTranslation(ReadTranslation("ImportLeftOutMore"),
                                   {QString::number(outcome.skipped.size() - kListedLeftOut)});
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

FolderImportCommand::FolderImportCommand(const TransferParts& parts, QObject* parent)
    : QObject(parent), m_parts(parts) {}

void FolderImportCommand::run() {
    // The progress window exists only while an import runs, so a run started during it does
    // nothing.
    if (m_progress)
        return;
    FileTypeDialog types(m_parts.owner);
    // Cancelling the kind dialog leaves the document and the tree untouched.
    if (m_parts.prompter->runDialog(types) != QDialog::Accepted)
        return;
    const int choice = types.choice();
    // The save prompt comes before the folder browser, so a declined save asks for no folder.
    if (!m_parts.documents->offerToSaveChanges())
        return;
    const auto [chosen, folder] = BrowseForFolder(
        *m_parts.prompter, m_parts.owner, ReadTranslation("SelDir"), QStringLiteral("Desktop"));
    if (!chosen)
        return;
    importFolder(folder, choice);
}

void FolderImportCommand::importFolder(const QString& folder, int choice) {
    const Settings& settings = m_parts.settings();
    FolderImport::Options options;
    options.masks = ImportTypes::MasksOf(choice);
    options.conversion.useUnicode = settings.useUnicode;
    options.compressLevel = settings.compressLevel;
    const TreeNode* selected = m_parts.dbTree->selectedNode();
    // 0 when no node is selected; the import places its branch relative to this id.
    const NodeId selectedBefore = selected ? selected->id : 0;

    ImportProgressWindow progress(m_parts.owner);
    // The window lives on the stack. m_progress is cleared before importFolder returns, so it
    // never points at a destroyed window.
    m_progress = &progress;
    progress.setValue(0);
    TreeImportTarget target(*m_parts.db, *m_parts.dbTree, *m_parts.model);
    FolderImport import(target);
    // The lambdas hold progress and import by reference. Both are locals of this function and
    // outlive every signal import.run emits.
    connect(&import, &FolderImport::scanning, &progress, [&progress] {
        progress.setText(ReadTranslation("DealDir"));
        progress.setValue(0);
    });
    // Zero files with nothing left out gets its own message. Otherwise the bar's maximum becomes
    // the count found.
    connect(&import, &FolderImport::counted, &progress, [this, &progress, &import](int total) {
        // With files left out the report below says what was found.
        if (total == 0 && import.outcome().skipped.isEmpty())
            m_parts.prompter->message(m_parts.owner, ReadTranslation("ImportFile"),
                                      ReadTranslation("NoFindFile"), Prompter::Icon::Information);
        else
            progress.setMaximum(total);
    });
    connect(&import, &FolderImport::importing, &progress, [&progress](const QString& path) {
        progress.setText(ReadTranslation("NowImport") + path);
    });
    // The advanced signal's count goes straight to the bar.
    connect(&import, &FolderImport::advanced, &progress, &ImportProgressWindow::setValue);

    // Balanced by restoreOverrideCursor after the import, which also sends runningChanged(false).
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The tree is not redrawn for every node; it shows the branch once it is complete.
    m_parts.view->setUpdatesEnabled(false);
    progress.show();
    emit runningChanged(true);
    // Blocks until the import ends; the signals connected above update the window meanwhile.
    const FolderImport::Outcome outcome = import.run(folder, selectedBefore, options);
    // finish is the only way the window agrees to close.
    progress.finish();
    m_progress = nullptr;
    // Leaf icons are refreshed before updates are re-enabled, so one repaint shows the final tree.
    m_parts.dbTree->RefreshLeafIcons();
    m_parts.view->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    emit runningChanged(false);
    // A failure is reported instead of the left-out list, never both.
    if (!outcome.failure.isEmpty())
        m_parts.prompter->message(m_parts.owner, ReadTranslation("TitleError"), outcome.failure,
                                  Prompter::Icon::Error);
    else if (!outcome.skipped.isEmpty())
        m_parts.prompter->message(m_parts.owner, ReadTranslation("ImportFile"),
                                  leftOutReport(outcome), Prompter::Icon::Warning);
    showResult(outcome.lastImported, selectedBefore);
    emit nodeCountChanged();
}

// The last node imported becomes current. When nothing was imported the tree is as before:
// the node selected then is selected again, and the current node stays; a node removed with
// the empty folders is never left current.
void FolderImportCommand::showResult(NodeId lastImported, NodeId selectedBefore) {
    // Falls back to the node selected before the import when the last imported node is not in the
    // model.
    TreeNode* shown = m_parts.model->find(lastImported);
    if (!shown)
        shown = m_parts.model->find(selectedBefore);
    m_parts.dbTree->select(shown);
    if (shown) {
        m_parts.view->scrollTo(m_parts.model->indexOf(shown));
        m_parts.documents->openNode(shown->id);
    }
    const NodeId current = m_parts.documents->currentId();
    // A current node no longer in the model, such as an empty folder removed at the end, is
    // forgotten.
    if (current != 0 && !m_parts.model->find(current))
        m_parts.documents->forgetCurrentNode();
}
