/*
 * Answers every prompt the program shows without a screen. Each call appends a Shown record with
 * its kind, title, its text or filter, its icon and whether it had an owner. It then takes its
 * answer from the front of the matching queue, or a fixed default when that queue is empty. Queues
 * are consumed in the order calls arrive, so a test scripts answers in the order the code asks.
 * The files queue is shared by open, save and folder dialogs.
 */
#include "support/ScriptedPrompter.h"

#include <QDialog>

void ScriptedPrompter::message(QWidget* owner, const QString& title, const QString& text,
                               Icon icon) {
    // The record is appended before onMessage runs, so the callback finds it as the last entry of
    // shown.
    shown.append({QStringLiteral("message"), title, text, icon, owner != nullptr});
    if (onMessage)
        onMessage(shown.last());
}

bool ScriptedPrompter::ask(QWidget* owner, const QString& title, const QString& text, Icon icon) {
    shown.append({QStringLiteral("ask"), title, text, icon, owner != nullptr});
    // An empty answers queue says false, as a No would.
    return answers.isEmpty() ? false : answers.dequeue();
}

Prompter::Answer ScriptedPrompter::choose(QWidget* owner, const QString& title, const QString& text,
                                          Icon icon) {
    shown.append({QStringLiteral("choose"), title, text, icon, owner != nullptr});
    // With no choice scripted, the answer is Cancel.
    return choices.isEmpty() ? Answer::Cancel : choices.dequeue();
}

Prompter::Answer ScriptedPrompter::askOrPutOff(QWidget* owner, const QString& title,
                                               const QString& text, Icon icon) {
    // With no put-off answer scripted, ask records the call and answers from the answers queue,
    // mapped to Yes or No; Cancel cannot come back on this path.
    if (putOffAnswers.isEmpty())
        return ask(owner, title, text, icon) ? Answer::Yes : Answer::No;
    // Recorded as an "ask" too, so both paths look alike in shown.
    shown.append({QStringLiteral("ask"), title, text, icon, owner != nullptr});
    return putOffAnswers.dequeue();
}

std::optional<QString> ScriptedPrompter::inputText(QWidget* owner, const QString& title,
                                                   const QString& label, const QString&) {
    // The label is recorded as the text and the initial value is ignored; an empty inputs queue
    // answers nullopt, as a cancel.
    shown.append({QStringLiteral("input"), title, label, Icon::None, owner != nullptr});
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

QString ScriptedPrompter::openFileName(QWidget* owner, const QString& title, const QString&,
                                       const QString& filter) {
    // File dialogs record their filter in place of a text.
    shown.append({QStringLiteral("open"), title, filter, Icon::None, owner != nullptr});
    return files.isEmpty() ? QString() : files.dequeue();
}

QStringList ScriptedPrompter::openFileNames(QWidget* owner, const QString& title, const QString&,
                                            const QString& filter) {
    shown.append({QStringLiteral("openMany"), title, filter, Icon::None, owner != nullptr});
    QStringList names;
    while (!files.isEmpty()) names << files.dequeue();
    return names;
}

QString ScriptedPrompter::saveFileName(QWidget* owner, const QString& title, const QString&,
                                       const QString& filter, int* selectedFilter) {
    return answerSave(QStringLiteral("save"), owner, title, filter, selectedFilter);
}

QString ScriptedPrompter::saveFileNameWithoutReplaceQuestion(QWidget* owner, const QString& title,
                                                             const QString&, const QString& filter,
                                                             int* selectedFilter) {
    return answerSave(QStringLiteral("saveWithoutReplaceQuestion"), owner, title, filter,
                      selectedFilter);
}

QString ScriptedPrompter::answerSave(const QString& kind, QWidget* owner, const QString& title,
                                     const QString& filter, int* selectedFilter) {
    shown.append({kind, title, filter, Icon::None, owner != nullptr});
    // Each save dequeues from both saveFilters and files, so the nth scripted filter goes with the
    // nth save; unscripted, entry 0 is reported.
    const int entry = saveFilters.isEmpty() ? 0 : saveFilters.dequeue();
    // A null selectedFilter is allowed, and then the entry is only dequeued.
    if (selectedFilter)
        *selectedFilter = entry;
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompter::folder(QWidget* owner, const QString& title, const QString&) {
    // A folder dialog records no text and takes its answer from the same files queue as the file
    // dialogs.
    shown.append({QStringLiteral("folder"), title, QString(), Icon::None, owner != nullptr});
    return files.isEmpty() ? QString() : files.dequeue();
}

int ScriptedPrompter::runDialog(QDialog& dialog) {
    // A dialog is recorded with its object name as the title and its window title as the text;
    // hasOwner comes from its parent widget.
    shown.append({QStringLiteral("dialog"), dialog.objectName(), dialog.windowTitle(), Icon::None,
                  dialog.parentWidget() != nullptr});
    if (dialogs.isEmpty())
        return QDialog::Rejected;
    // The scripted function drives the dialog and returns its result, such as QDialog::Accepted;
    // each function serves one dialog.
    return dialogs.dequeue()(dialog);
}

QStringList ScriptedPrompter::messageTexts() const {
    QStringList texts;
    // Only records of kind "message" count; asks, choices and dialogs are left out.
    for (const Shown& s : shown)
        if (s.kind == QLatin1String("message"))
            texts << s.text;
    return texts;
}
