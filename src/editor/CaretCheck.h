#pragma once

#include <QObject>

class QTextEdit;
class Prompter;

// The editor's caret check: whenever the caret is placed, its line must lie inside the
// document. When it does not, the caret goes back to the start, the user is told, and the
// active window receives the restart request.
class CaretCheck final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaretCheck)
public:
    static constexpr int kRestartRequest = 1125;

    CaretCheck(QTextEdit* editor, Prompter& prompter);

    // Checks one caret position (block number and the document's block count).
    void check(int blockNumber, int blockCount);

private:
    void report();

    QTextEdit* m_editor;
    Prompter& m_prompter;
};
