/*
 * Moves paragraphs between Qt lists by changing each block's list membership, which is the object
 * index in its block format, and by creating lists with QTextCursor::createList. PutInList and
 * ChangeLevel first look for an existing list among the neighbouring blocks. A list matches by
 * kind (bulleted or numbered, from Qt's style values) and by level (the list format's indent), and
 * a new list is made only when none fits. RestartList always makes a new list, StyleForLevel and
 * WithStartOf give the formats, and TakeOutOfList clears membership.
 */
#include "editor/actions/ParagraphLists.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "documents/ParagraphProperties.h"

namespace ParagraphLists {

namespace {

// Joins block to list by merging only the object index, so the block keeps its other paragraph
// properties and leaves any list it was in.
void setList(const QTextBlock& block, const QTextList* list) {
    QTextBlockFormat member;
    member.setObjectIndex(list->objectIndex());
    QTextCursor(block).mergeBlockFormat(member);
}

// The list of the neighbouring block when it has this level and kind (any kind for None).
QTextList* matchingList(const QTextBlock& neighbour, Kind kind, int level) {
    if (!neighbour.isValid())
        return nullptr;
    QTextList* list = neighbour.textList();
    // The level must be equal, so a deeper or shallower neighbouring list never matches.
    if (list && (kind == Kind::None || KindOf(list) == kind) && list->format().indent() == level)
        return list;
    return nullptr;
}

}  // namespace

QTextListFormat WithStartOf(const QTextListFormat& format, const QTextListFormat& startFrom) {
    QTextListFormat result = format;
    if (startFrom.hasProperty(ParagraphProperties::ListStart))
        result.setProperty(ParagraphProperties::ListStart,
                           startFrom.property(ParagraphProperties::ListStart));
    else
        result.clearProperty(ParagraphProperties::ListStart);
    return result;
}

// Qt's list styles are negative: ListDisc -1 to ListSquare -3 are bullets, and ListDecimal -4 to
// ListUpperRoman -8 are numbers. The undefined style 0 and any other value give None.
Kind KindOf(int style) {
    if (style <= QTextListFormat::ListDisc && style >= QTextListFormat::ListSquare)
        return Kind::Bulleted;
    if (style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman)
        return Kind::Numbered;
    return Kind::None;
}

Kind KindOf(const QTextList* list) {
    return list ? KindOf(list->format().style()) : Kind::None;
}

QTextListFormat::Style StyleForLevel(Kind kind, int level) {
    static constexpr QTextListFormat::Style bullets[] = {
        QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
    static constexpr QTextListFormat::Style numbers[] = {QTextListFormat::ListDecimal,
                                                         QTextListFormat::ListLowerAlpha,
                                                         QTextListFormat::ListLowerRoman};
    // Levels below 1 count as 1, and the three styles repeat: level 4 gives turn 0 (disc or
    // decimal), and level 5 gives circle or lower alpha. Kind None takes the bullets.
    const int turn = (qMax(1, level) - 1) % 3;
    return kind == Kind::Numbered ? numbers[turn] : bullets[turn];
}

QList<QTextBlock> SelectedBlocks(const QTextCursor& cursor) {
    QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QList<QTextBlock> blocks;
    // Walks from the block at the selection start to the block at the selection end. With no
    // selection both are the caret's block, giving one block.
    for (QTextBlock block = doc->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        blocks.append(block);
        if (block == last)
            break;
    }
    return blocks;
}

QTextList* PutInList(const QList<QTextBlock>& blocks, const QTextListFormat& format,
                     bool adoptFormat) {
    if (blocks.isEmpty())
        return nullptr;
    const Kind kind = KindOf(format.style());
    // Only the block right before the first and the block right after the last are looked at, and
    // the list before wins.
    QTextList* list = matchingList(blocks.first().previous(), kind, format.indent());
    if (!list)
        list = matchingList(blocks.last().next(), kind, format.indent());
    if (list && adoptFormat) {
        // The joined list takes format, but keeps its own start number through WithStartOf.
        list->setFormat(WithStartOf(format, list->format()));
    }
    if (!list) {
        QTextCursor cursor(blocks.first());
        // createList makes the first block the new list's first item; the loop then adds the rest.
        list = cursor.createList(format);
    }
    for (const QTextBlock& block : blocks)
        if (block.textList() != list)
            setList(block, list);
    return list;
}

QTextList* RestartList(const QList<QTextBlock>& blocks, const QTextListFormat& format) {
    if (blocks.isEmpty())
        return nullptr;
    QList<QTextBlock> members = blocks;
    // The items after the selection follow the new numbering.
    if (QTextList* old = blocks.first().textList()) {
        const int lastPosition = blocks.last().position();
        for (int i = 0; i < old->count(); ++i) {
            const QTextBlock item = old->item(i);
            // Items of the old list after the last selected block move too, so numbering restarts
            // at the selection and goes on after it. Items before the selection stay in the old
            // list.
            if (item.position() > lastPosition)
                members.append(item);
        }
    }
    QTextCursor cursor(members.first());
    QTextList* list = cursor.createList(format);
    for (const QTextBlock& block : members)
        if (block.textList() != list)
            setList(block, list);
    return list;
}

void TakeOutOfList(const QList<QTextBlock>& blocks) {
    for (const QTextBlock& block : blocks) {
        if (!block.textList())
            continue;
        // Clearing the membership rather than QTextList::remove, which would add the list's
        // indent to the paragraph's own.
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(QTextFormat::ObjectIndex);
        QTextCursor(block).setBlockFormat(format);
    }
}

void ChangeLevel(const QTextBlock& block, int delta) {
    QTextList* list = block.textList();
    if (!list)
        return;
    const QTextListFormat format = list->format();
    const int level = format.indent() + delta;
    // Going out from level 1 would give 0, so the item stays where it is.
    if (level < 1)
        return;
    const Kind kind = KindOf(list);
    // The nearest list of the new level among the items just before, within this run of list
    // items and not beyond an item shallower than the new level. Going out, that is the
    // enclosing list, whatever its kind.
    QTextList* target = nullptr;
    // The walk ends at the first block that is not a list item, or whose list is shallower than
    // the new level; deeper lists are passed over. For example, with A at level 1 and B at level
    // 2, increasing a following level-1 item joins B's list. A level-1 item after only level-1
    // items breaks at once and gets a new list.
    for (QTextBlock before = block.previous(); before.isValid() && before.textList();
         before = before.previous()) {
        const QTextList* candidate = before.textList();
        if (candidate->format().indent() < level)
            break;
        // Going in, only a list of the same kind is joined; going out, any kind is.
        if ((target = matchingList(before, delta < 0 ? Kind::None : kind, level)))
            break;
    }
    if (target) {
        setList(block, target);
        return;
    }
    // The new list copies the old format but takes the new level, that level's style and no start
    // number of its own.
    QTextListFormat nested = format;
    nested.setIndent(level);
    nested.setStyle(StyleForLevel(kind, level));
    nested.clearProperty(ParagraphProperties::ListStart);
    // createList makes this block the new list's only item, taking it out of the old list.
    QTextCursor(block).createList(nested);
}

}  // namespace ParagraphLists
