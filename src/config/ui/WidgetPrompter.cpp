#include "config/ui/WidgetPrompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "config/ui/PlainTextGuard.h"

namespace {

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

}  // namespace

void WidgetPrompter::message(QWidget* owner, const QString& title, const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool WidgetPrompter::ask(QWidget* owner, const QString& title, const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

Prompter::Answer WidgetPrompter::choose(QWidget* owner, const QString& title, const QString& text,
                                        Icon icon) {
    QMessageBox box(boxIcon(icon), title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    box.setTextFormat(Qt::PlainText);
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
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner, title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetPrompter::openFileName(QWidget* owner, const QString& title, const QString& dir,
                                     const QString& filter) {
    return QFileDialog::getOpenFileName(owner, title, dir, filter);
}

QStringList WidgetPrompter::openFileNames(QWidget* owner, const QString& title, const QString& dir,
                                          const QString& filter) {
    return QFileDialog::getOpenFileNames(owner, title, dir, filter);
}

QString WidgetPrompter::saveFileName(QWidget* owner, const QString& title, const QString& dir,
                                     const QString& filter, int* selectedFilter) {
    return chooseSaveFile(owner, title, dir, filter, selectedFilter, {});
}

QString WidgetPrompter::saveFileNameWithoutReplaceQuestion(QWidget* owner, const QString& title,
                                                           const QString& dir,
                                                           const QString& filter,
                                                           int* selectedFilter) {
    return chooseSaveFile(owner, title, dir, filter, selectedFilter,
                          QFileDialog::DontConfirmOverwrite);
}

QString WidgetPrompter::chooseSaveFile(QWidget* owner, const QString& title, const QString& dir,
                                       const QString& filter, int* selectedFilter,
                                       QFileDialog::Options options) {
    QString chosenFilter;
    const QString name =
        QFileDialog::getSaveFileName(owner, title, dir, filter, &chosenFilter, options);
    if (selectedFilter)
        *selectedFilter = filter.split(QStringLiteral(";;")).indexOf(chosenFilter);
    return name;
}

QString WidgetPrompter::folder(QWidget* owner, const QString& title, const QString& startDir) {
    return QFileDialog::getExistingDirectory(owner, title, startDir, QFileDialog::ShowDirsOnly);
}

int WidgetPrompter::runDialog(QDialog& dialog) {
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    PlainTextGuard::PlainLabels(dialog);
    return dialog.exec();
}
