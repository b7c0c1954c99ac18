/*
 * Declares the splash-hiding Prompter wrapper together with the two pieces of state its forwarding
 * needs.
 */
#pragma once

#include <QPointer>

#include "config/ui/Prompter.h"

// Passes every box on to another Prompter, hiding the splash first: the splash stays on top of
// all windows and would cover a start-up message and its OK button.
class SplashClearingPrompter final : public Prompter {
public:
    // boxes must outlive this object, as only a reference to it is kept; splash may be null.
    SplashClearingPrompter(Prompter& boxes, QWidget* splash);

    void message(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    bool ask(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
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
    // Custom dialogs go through runDialog, so they also get the splash hidden, not only the
    // standard boxes.
    int runDialog(QDialog& dialog) override;

private:
    // Hides the splash if it still exists; every override calls it before forwarding.
    void hideSplash();

    Prompter& m_boxes;
    // QPointer resets itself to null when the splash widget is destroyed, so hideSplash never
    // touches a deleted widget.
    QPointer<QWidget> m_splash;
};
