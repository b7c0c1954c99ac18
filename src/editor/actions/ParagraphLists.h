#pragma once

#include <QList>
#include <QTextBlock>
#include <QTextListFormat>

class QTextCursor;
class QTextList;

// Moving paragraphs into, out of and between lists. Every function changes the document through
// undoable edits, so inside one edit block it is one undo step.
namespace ParagraphLists {

enum class Kind { None, Bulleted, Numbered };

Kind KindOf(int style);
Kind KindOf(const QTextList* list);
// The style a list of this kind takes at this level (1 = outermost): the styles take turns.
QTextListFormat::Style StyleForLevel(Kind kind, int level);
// format with the start number of startFrom (none when it has none).
QTextListFormat WithStartOf(const QTextListFormat& format, const QTextListFormat& startFrom);
// The paragraphs the cursor's selection touches, or the cursor's paragraph.
QList<QTextBlock> SelectedBlocks(const QTextCursor& cursor);

// Puts the blocks into one list of format's kind and level: the list just before the first
// block or just after the last one when it is of that kind and level, else a new list of
// format. With adoptFormat a joined list takes format (its start number kept).
QTextList* PutInList(const QList<QTextBlock>& blocks, const QTextListFormat& format,
                     bool adoptFormat);
// A new list of format holding the blocks and the items of the first block's list that follow
// them, so the numbering starts again at format's start.
QTextList* RestartList(const QList<QTextBlock>& blocks, const QTextListFormat& format);
// Takes the blocks out of their lists; their own indents stay as they were.
void TakeOutOfList(const QList<QTextBlock>& blocks);
// Moves a list item one level deeper (+1) or shallower (-1): into the neighbouring list of that
// level, or a new one in the style of that level. Does nothing at level 1 going out.
void ChangeLevel(const QTextBlock& block, int delta);

}  // namespace ParagraphLists
