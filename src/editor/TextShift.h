#pragma once

#include <QTextCharFormat>

class QTextEdit;

// Superscript and subscript: text raised or lowered off the line (and drawn smaller, as its
// font gives it), keeping everything else of its format: face, size setting, colour, weight.
namespace TextShift {

// Shifts the selected text, or without a selection the text typed next; AlignNormal brings
// it back to the line. One undo step; nothing on a read-only editor.
void Apply(QTextEdit& editor, QTextCharFormat::VerticalAlignment shift);
// The shift of the text at the caret.
QTextCharFormat::VerticalAlignment AtCaret(const QTextEdit& editor);

}  // namespace TextShift
