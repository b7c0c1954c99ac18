/*
 * Wraps another Prompter so that each box, file chooser and dialog first hides the splash widget
 * and then forwards every argument unchanged to the wrapped Prompter, returning its result as is.
 * The only state is the wrapped Prompter and a guarded pointer to the splash. Once the splash is
 * hidden or destroyed, later calls only forward. The hide comes before the forwarded call because
 * that call may block in a modal box until the user answers.
 */
#include "app/SplashClearingPrompter.h"

#include <QWidget>

// boxes is kept by reference, so it must outlive this object. splash may be null, in which case
// every call only forwards.
SplashClearingPrompter::SplashClearingPrompter(Prompter& boxes, QWidget* splash)
    : m_boxes(boxes), m_splash(splash) {}

void SplashClearingPrompter::hideSplash() {
    // The guarded pointer reads null both when no splash was given and after the splash has been
    // deleted, so this one check covers both cases.
    if (m_splash)
        m_splash->hide();
}

void SplashClearingPrompter::message(QWidget* owner, const QString& title, const QString& text,
                                     Icon icon) {
    hideSplash();
    m_boxes.message(owner, title, text, icon);
}

bool SplashClearingPrompter::ask(QWidget* owner, const QString& title, const QString& text,
                                 Icon icon) {
    hideSplash();
    return m_boxes.ask(owner, title, text, icon);
}

Prompter::Answer SplashClearingPrompter::choose(QWidget* owner, const QString& title,
                                                const QString& text, Icon icon) {
    hideSplash();
    return m_boxes.choose(owner, title, text, icon);
}

std::optional<QString> SplashClearingPrompter::inputText(QWidget* owner, const QString& title,
                                                         const QString& label,
                                                         const QString& initial) {
    hideSplash();
    return m_boxes.inputText(owner, title, label, initial);
}

QString SplashClearingPrompter::openFileName(QWidget* owner, const QString& title,
                                             const QString& dir, const QString& filter) {
    hideSplash();
    return m_boxes.openFileName(owner, title, dir, filter);
}

QStringList SplashClearingPrompter::openFileNames(QWidget* owner, const QString& title,
                                                  const QString& dir, const QString& filter) {
    hideSplash();
    return m_boxes.openFileNames(owner, title, dir, filter);
}

// selectedFilter is passed through untouched, so the caller and the wrapped Prompter see the same
// int.
QString SplashClearingPrompter::saveFileName(QWidget* owner, const QString& title,
                                             const QString& dir, const QString& filter,
                                             int* selectedFilter) {
    hideSplash();
    return m_boxes.saveFileName(owner, title, dir, filter, selectedFilter);
}

QString SplashClearingPrompter::saveFileNameWithoutReplaceQuestion(QWidget* owner,
                                                                   const QString& title,
                                                                   const QString& dir,
                                                                   const QString& filter,
                                                                   int* selectedFilter) {
    hideSplash();
    return m_boxes.saveFileNameWithoutReplaceQuestion(owner, title, dir, filter, selectedFilter);
}

QString SplashClearingPrompter::folder(QWidget* owner, const QString& title,
                                       const QString& startDir) {
    hideSplash();
    return m_boxes.folder(owner, title, startDir);
}

int SplashClearingPrompter::runDialog(QDialog& dialog) {
    hideSplash();
    return m_boxes.runDialog(dialog);
}
