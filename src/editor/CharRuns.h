#pragma once

#include <QList>
#include <QSet>
#include <QTextCharFormat>
#include <functional>

class QTextCursor;
class QTextEdit;

// The runs of one character format a selection covers (cut at the selection's ends), so a
// command can change each run from its own format: sizes grow from each run's size, a mixed
// selection keeps what the command does not touch.
class CharRuns {
public:
    struct Run {
        int start = 0;
        int end = 0;
        QString text;
        QTextCharFormat format;
    };

    // The runs inside the cursor's selection, in document order (paragraph ends left out).
    static QList<Run> Of(const QTextCursor& cursor);
    // The properties whose values differ between the runs of the selection.
    static QSet<int> MixedProperties(const QList<Run>& runs);
    // The selection or, without one, the word at the caret.
    static QTextCursor SelectionOrWord(const QTextEdit& editor);
    // Merges into each run what change gives for the run's format, as one undo step; without a
    // selection into the word at the caret and into the format typed next.
    static void Merge(QTextEdit& editor,
                      const std::function<QTextCharFormat(const QTextCharFormat&)>& change);
};
