/*
 * Implements each prompt with a Qt dialog built on the stack and run by exec, so each call waits
 * for the user's answer. Every box and dialog takes its modality from blockOwnerOnly: window-modal
 * with an owner, application-modal without. The file dialogs share chosenFiles, which turns a
 * cancel into an empty list; single-file callers take its first entry, an empty text when there is
 * none. Both save methods go through ChooseSaveFile and differ only in the options that switch off
 * Qt's replace question.
 */
#include "config/ui/WidgetPrompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "config/ui/PlainTextGuard.h"

namespace {

// Error maps to Qt's Critical icon; None and any value outside the enum fall to NoIcon.
QMessageBox::Icon boxIcon(Prompter::Icon icon) {
    switch (icon) {
        case Prompter::Icon::Information:
            return QMessageBox::Information;
        case Prompter::Icon::Warning:
            return QMessageBox::Warning;
        case Prompter::Icon::Question:
            return QMessageBox::Question;
        case Prompter::Icon::Error:
            return QMessageBox::Critical;
        case Prompter::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A box with an owner blocks that window alone, not the whole program: the drop window, a
// window of its own, keeps taking drops meanwhile. A box without one blocks every window.
void blockOwnerOnly(QDialog& box, QWidget* owner) {
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
}

// The file dialog's answer: the chosen files, or none when it was cancelled.
QStringList chosenFiles(QFileDialog& dialog, QWidget* owner) {
    blockOwnerOnly(dialog, owner);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

}  // namespace

void WidgetPrompter::message(QWidget* owner, const QString& title, const QString& text, Icon icon) {
    // Plain text, so a title or file name that looks like markup is shown as written.
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    blockOwnerOnly(box, owner);
    box.exec();
}

bool WidgetPrompter::ask(QWidget* owner, const QString& title, const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    blockOwnerOnly(box, owner);
    // Any result but Yes gives false.
    return box.exec() == QMessageBox::Yes;
}

Prompter::Answer WidgetPrompter::choose(QWidget* owner, const QString& title, const QString& text,
                                        Icon icon) {
    QMessageBox box(boxIcon(icon), title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    box.setTextFormat(Qt::PlainText);
    blockOwnerOnly(box, owner);
    // Cancel and any other result exec returns give Answer::Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

std::optional<QString> WidgetPrompter::inputText(QWidget* owner, const QString& title,
                                                 const QString& label, const QString& initial) {
    QInputDialog dialog(owner);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    blockOwnerOnly(dialog, owner);
    // Rejecting the dialog yields nullopt, so an accepted empty text stays distinct from a cancel.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString WidgetPrompter::openFileName(QWidget* owner, const QString& title, const QString& dir,
                                     const QString& filter) {
    QFileDialog dialog(owner, title, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // value(0) turns an empty list into an empty text.
    return chosenFiles(dialog, owner).value(0);
}

QStringList WidgetPrompter::openFileNames(QWidget* owner, const QString& title, const QString& dir,
                                          const QString& filter) {
    QFileDialog dialog(owner, title, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return chosenFiles(dialog, owner);
}

QString WidgetPrompter::saveFileName(QWidget* owner, const QString& title, const QString& dir,
                                     const QString& filter, int* selectedFilter) {
    // Empty options leave Qt's own question before an existing file is replaced.
    return ChooseSaveFile(owner, title, dir, filter, selectedFilter, {});
}

QString WidgetPrompter::saveFileNameWithoutReplaceQuestion(QWidget* owner, const QString& title,
                                                           const QString& dir,
                                                           const QString& filter,
                                                           int* selectedFilter) {
    return ChooseSaveFile(owner, title, dir, filter, selectedFilter,
                          QFileDialog::DontConfirmOverwrite);
}

QString WidgetPrompter::ChooseSaveFile(QWidget* owner, const QString& title, const QString& dir,
                                       const QString& filter, int* selectedFilter,
                                       QFileDialog::Options options) {
    QFileDialog dialog(owner, title, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // setOptions replaces every option, so only the ones passed here apply.
    dialog.setOptions(options);
    const QString name = chosenFiles(dialog, owner).value(0);
    // The index counts the entries of filter split at ";;": with "Text (*.txt);;All (*)" and All
    // chosen it is 1. A cancel gives -1, as does a chosen filter that is not found in the list.
    if (selectedFilter)
        *selectedFilter =
            name.isEmpty()
                ? -1
                : int(filter.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter()));
    return name;
}

QString WidgetPrompter::folder(QWidget* owner, const QString& title, const QString& startDir) {
    QFileDialog dialog(owner, title, startDir);
    dialog.setFileMode(QFileDialog::Directory);
    // ShowDirsOnly hides files in the listing; Directory mode already makes the answer a folder.
    dialog.setOptions(QFileDialog::ShowDirsOnly);
    return chosenFiles(dialog, owner).value(0);
}

int WidgetPrompter::runDialog(QDialog& dialog) {
    // The dialog's parent serves as owner, so a dialog without a parent blocks every window.
    blockOwnerOnly(dialog, dialog.parentWidget());
    PlainTextGuard::PlainLabels(dialog);
    return dialog.exec();
}
