/*
 * Implements every Prompter call as a silent refusal, so a window driven by it never blocks on a
 * box. Messages are dropped, questions answer false, choices answer Cancel and text input gives no
 * value. The file and folder pickers return empty strings, and runDialog returns 0, the value of
 * QDialog::Rejected.
 */
#pragma once

#include "config/ui/Prompter.h"

// Answers nothing: a benchmark never shows a box.
class SilentPrompter final : public Prompter {
public:
    void message(QWidget*, const QString&, const QString&, Icon) override {}
    bool ask(QWidget*, const QString&, const QString&, Icon) override { return false; }
    Answer choose(QWidget*, const QString&, const QString&, Icon) override {
        return Answer::Cancel;
    }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&,
                                     const QString&) override {
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, int*) override {
        return {};
    }
    QString saveFileNameWithoutReplaceQuestion(QWidget*, const QString&, const QString&,
                                               const QString&, int*) override {
        return {};
    }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
    int runDialog(QDialog&) override { return 0; }
};
