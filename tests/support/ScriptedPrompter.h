#pragma once

#include "config/ui/Prompter.h"

#include <QList>
#include <QQueue>
#include <functional>

// A Prompter for tests: records every box shown and answers from scripted queues.
// Unscripted questions answer No, inputs and file dialogs cancel, dialogs are rejected.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString kind;  // "message", "ask", "choose", "input", "open", "openMany", "save",
                       // "saveWithoutReplaceQuestion", "folder", "dialog"
        QString title;
        QString text;
        Icon icon = Icon::None;
        bool hasOwner = false;
    };

    QList<Shown> shown;
    QQueue<bool> answers;
    QQueue<Answer> choices;  // unscripted: Cancel
    // askOrPutOff answers from here first (Cancel: put off, as by Esc), then as ask does.
    QQueue<Answer> putOffAnswers;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> files;    // open, save and folder answers
    QQueue<int> saveFilters;  // the filter entry each save answer chose (0-based); unscripted: 0
    QQueue<std::function<int(QDialog&)>> dialogs;
    // Called as each message box is shown, to look at the screen at that moment.
    std::function<void(const Shown&)> onMessage;

    void message(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    bool ask(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    Answer choose(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    // Shown as an "ask".
    Answer askOrPutOff(QWidget* owner, const QString& title, const QString& text,
                       Icon icon) override;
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

    // The texts of all message boxes shown, in order.
    QStringList messageTexts() const;

private:
    QString answerSave(const QString& kind, QWidget* owner, const QString& title,
                       const QString& filter, int* selectedFilter);
};
