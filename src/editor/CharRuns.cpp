/*
 * Splits a selection into pieces of uniform character format, so commands can change each piece
 * from its own format. Of walks the blocks and fragments under the selection and clips them to its
 * ends; MixedProperties compares those pieces; Merge applies a change to each piece as one undo
 * step and also updates the format used for typing next.
 */
#include "editor/CharRuns.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

QList<CharRuns::Run> CharRuns::Of(const QTextCursor& cursor) {
    QList<Run> runs;
    if (!cursor.hasSelection())
        return runs;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextDocument* doc = cursor.document();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clipping to the selection: a fragment at 3 of length 6 under a selection 5..12 gives
            // the run 5..9 with text mid(2, 4).
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                runs.append({from, to, fragment.text().mid(from - fragment.position(), to - from),
                             fragment.charFormat()});
        }
    }
    return runs;
}

QSet<int> CharRuns::MixedProperties(const QList<Run>& runs) {
    QSet<int> mixed;
    if (runs.isEmpty())
        return mixed;
    // The union of every property set on any run, so a property set in only some runs is also
    // compared.
    QSet<int> ids;
    for (const Run& run : runs) {
        const QMap<int, QVariant> properties = run.format.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) ids.insert(it.key());
    }
    const QTextCharFormat& first = runs.first().format;
    for (int id : std::as_const(ids))
        for (const Run& run : runs)
            if (run.format.property(id) != first.property(id)) {
                mixed.insert(id);
                break;
            }
    return mixed;
}

QTextCursor CharRuns::SelectionOrWord(const QTextEdit& editor) {
    QTextCursor cursor = editor.textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    return cursor;
}

void CharRuns::Merge(QTextEdit& editor,
                     const std::function<QTextCharFormat(const QTextCharFormat&)>& change) {
    QTextCursor cursor = SelectionOrWord(editor);
    const QList<Run> runs = Of(cursor);
    // Taken before the edits, which may change the current format.
    const QTextCharFormat typedNext = change(editor.currentCharFormat());
    cursor.beginEditBlock();
    for (const Run& run : runs) {
        // Each run is selected on its own, so the change is computed from that run's format rather
        // than from one shared format.
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(change(run.format));
    }
    cursor.endEditBlock();
    // With a selection the editor's own merge would change the text a second time.
    if (!editor.textCursor().hasSelection())
        editor.mergeCurrentCharFormat(typedNext);
}
