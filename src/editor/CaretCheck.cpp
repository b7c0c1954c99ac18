/*
 * Checks the caret's block against the document after every caret move. A block outside 0 to
 * blockCount − 1 sends the caret to the start, shows an error message and then sends the restart
 * event to the active window.
 */
#include "editor/CaretCheck.h"

#include <QApplication>
#include <QEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QWidget>

#include "config/Translation.h"
#include "config/ui/Prompter.h"

CaretCheck::CaretCheck(QTextEdit* editor, Prompter& prompter)
    : QObject(editor), m_editor(editor), m_prompter(prompter) {
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = m_editor->textCursor();
        check(cursor.blockNumber(), m_editor->document()->blockCount());
    });
}

void CaretCheck::check(int blockNumber, int blockCount) {
    // Valid lines are 0 up to blockCount − 1; a negative number or one at blockCount or above
    // fails the check.
    if (blockNumber >= 0 && blockNumber < blockCount)
        return;
    QTextCursor start(m_editor->document());
    start.movePosition(QTextCursor::Start);
    // This triggers cursorPositionChanged again, but the start lies in block 0, so the check
    // passes and does not repeat.
    m_editor->setTextCursor(start);
    report();
}

void CaretCheck::report() {
    // The three translated lines are joined with carriage returns into one message.
    const QString text = ReadTranslation(QStringLiteral("CharError")) + QLatin1Char('\r') +
                         ReadTranslation(QStringLiteral("CharError1")) + QLatin1Char('\r') +
                         ReadTranslation(QStringLiteral("CharError2"));
    m_prompter.message(nullptr, QStringLiteral("Folionest"), text, Prompter::Icon::Error);
    // The message comes first, then the request; with no active window no request is sent.
    if (QWidget* active = QApplication::activeWindow()) {
        QEvent request(static_cast<QEvent::Type>(kRestartRequest));
        QCoreApplication::sendEvent(active, &request);
    }
}
