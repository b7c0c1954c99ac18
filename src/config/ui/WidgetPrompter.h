/*
 * Declares the prompter backed by real Qt dialogs; it overrides every pure method of Prompter and
 * keeps the base askOrPutOff, which forwards to choose.
 */
#pragma once

#include <QFileDialog>

#include "config/ui/Prompter.h"

// The real prompter: Qt's message boxes and file dialogs, our dialogs run window-modally.
class WidgetPrompter : public Prompter {
public:
    void message(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    bool ask(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    // Also answers askOrPutOff, so Cancel there means the user put the question off.
    Answer choose(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    std::optional<QString> inputText(QWidget* owner, const QString& title, const QString& label,
                                     const QString& initial) override;
    QString openFileName(QWidget* owner, const QString& title, const QString& dir,
                         const QString& filter) override;
    QStringList openFileNames(QWidget* owner, const QString& title, const QString& dir,
                              const QString& filter) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& dir,
                         const QString& filter, int* selectedFilter) override;
    QString saveFileNameWithoutReplaceQuestion(QWidget* owner, const QString& title,
                                               const QString& dir, const QString& filter,
                                               int* selectedFilter) override;
    QString folder(QWidget* owner, const QString& title, const QString& startDir) override;
    int runDialog(QDialog& dialog) override;

private:
    // Shared by both save methods; options becomes the dialog's whole option set,
    // DontConfirmOverwrite for the method without the replace question, and selectedFilter may be
    // null.
    static QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& dir,
                                  const QString& filter, int* selectedFilter,
                                  QFileDialog::Options options);
};
