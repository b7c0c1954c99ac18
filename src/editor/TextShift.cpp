/*
 * Sets the vertical alignment of a character format, leaving its other properties as they are,
 * through the editor's formatting paths.
 */
#include "editor/TextShift.h"

#include <QTextCursor>
#include <QTextEdit>

#include "editor/EditorFormatter.h"

namespace TextShift {

void Apply(QTextEdit& editor, QTextCharFormat::VerticalAlignment shift) {
    if (editor.isReadOnly())
        return;
    QTextCharFormat change;
    change.setVerticalAlignment(shift);
    // Without a selection the change goes into the caret's current format and applies to the text
    // typed next.
    if (editor.textCursor().hasSelection())
        EditorFormatter(editor).mergeCharFormat(change);
    else
        editor.mergeCurrentCharFormat(change);
}

QTextCharFormat::VerticalAlignment AtCaret(const QTextEdit& editor) {
    return editor.currentCharFormat().verticalAlignment();
}

}  // namespace TextShift
