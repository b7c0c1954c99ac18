#pragma once

#include <QList>
#include <QTextCharFormat>

class QTextDocument;
class QTextEdit;

// A document's table of text styles: named character formats, a style's number being its
// index. A document without a table of its own uses the default one (EditorStyleTable); the
// table travels with the document (DocumentStream). Formats are compared by their look as the
// document shows them (unset face and size are the document's default), without what belongs
// to the text rather than its look: a link's target, a bookmark's name and tag.
namespace DocumentTextStyles {

QList<QTextCharFormat> Table(const QTextDocument& doc);
void SetTable(QTextDocument& doc, const QList<QTextCharFormat>& styles);
// Style number of the table; the normal style for a number beyond it.
QTextCharFormat Style(const QTextDocument& doc, int number);

// The number of the style whose look the format has; -1 when no style of the table has it.
int NumberOf(const QTextDocument& doc, const QTextCharFormat& format);
// numberOf, adding the format's look to the table when no style has it.
int NumberFor(QTextDocument& doc, const QTextCharFormat& format);

// The style number of the text at the caret (-1: a look no style has).
int AtCaret(const QTextEdit& editor);
// Replaces the whole character format of the selected text by style number's, keeping
// bookmarks where they are; without a selection, the format of the text typed next. One undo
// step; nothing on a read-only editor.
void Apply(QTextEdit& editor, int number);

}  // namespace DocumentTextStyles
