#include "editor/actions/ParagraphBorderFrame.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include "documents/ParagraphProperties.h"

namespace ParagraphBorderFrame {

namespace {

// The frame a block lies in directly, and for a table the cell: blocks may share a border
// frame only when both agree.
bool sameContainer(const QTextBlock& a, const QTextBlock& b) {
    const QTextCursor atA(a);
    const QTextCursor atB(b);
    if (atA.currentFrame() != atB.currentFrame())
        return false;
    const QTextTable* table = atA.currentTable();
    return !table || table->cellAt(a.position()) == table->cellAt(b.position());
}

// Deletes the separator in front of block, joining it to the paragraph before; the joined
// paragraph takes the formats given (a join keeps the earlier paragraph's).
void joinWithPrevious(const QTextBlock& block, const QTextBlockFormat& keep,
                      const QTextCharFormat& keepChar) {
    QTextCursor cursor(block);
    cursor.setPosition(block.position() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setBlockFormat(keep);
    cursor.setBlockCharFormat(keepChar);
}

// An empty paragraph opening its cell, frame or the document: Qt's place before a frame there.
bool isEmptyOpening(const QTextBlock& block) {
    return block.length() == 1 &&
           (!block.previous().isValid() || !sameContainer(block, block.previous()));
}

// An empty paragraph closing its cell, frame or the document: Qt's place after a frame there.
bool isEmptyClosing(const QTextBlock& block) {
    return block.length() == 1 && (!block.next().isValid() || !sameContainer(block, block.next()));
}

struct BlockFormats {
    QTextBlockFormat block;
    QTextCharFormat chars;
};

QList<QTextBlock> blocksBetween(QTextDocument* doc, int from, int to) {
    QList<QTextBlock> blocks;
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next())
        blocks.append(block);
    return blocks;
}

QList<BlockFormats> formatsBetween(QTextDocument* doc, int from, int to) {
    QList<BlockFormats> formats;
    for (const QTextBlock& block : blocksBetween(doc, from, to))
        formats.append({block.blockFormat(), block.charFormat()});
    return formats;
}

// Gives the paragraphs inserted from a fragment their formats from before: a fragment puts
// list items into new lists and may open with an empty paragraph of its own.
void restoreFormats(QTextDocument* doc, int from, int to, const QList<BlockFormats>& formats) {
    QList<QTextBlock> blocks = blocksBetween(doc, from, to);
    if (blocks.size() == formats.size() + 1 && blocks.first().length() == 1) {
        QTextCursor extra(blocks.first());
        extra.setPosition(from + 1, QTextCursor::KeepAnchor);
        extra.removeSelectedText();
        blocks = blocksBetween(doc, from, to - 1);
    }
    if (blocks.size() != formats.size())
        return;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QTextCursor cursor(blocks[i]);
        cursor.setBlockFormat(formats[i].block);
        cursor.setBlockCharFormat(formats[i].chars);
    }
}

}  // namespace

QTextFrame* Around(const QTextCursor& cursor) {
    for (QTextFrame* frame = cursor.currentFrame(); frame; frame = frame->parentFrame())
        if (frame->frameFormat().hasProperty(ParagraphProperties::BorderType))
            return frame;
    return nullptr;
}

QTextFrame* Wrap(QTextBlock first, QTextBlock last, const QTextFrameFormat& format) {
    if (!sameContainer(first, last))
        last = first;
    QTextDocument* doc = QTextCursor(first).document();
    const QTextBlockFormat firstFormat = first.blockFormat();
    const QTextCharFormat firstCharFormat = first.charFormat();
    QTextCursor cursor(doc);
    cursor.setPosition(first.position());
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    QTextFrame* frame = cursor.insertFrame(format);
    if (!frame)
        return nullptr;
    // Qt leaves an empty paragraph before and after the new frame; they go where a paragraph
    // of the same container remains to hold the frame's edges.
    const QTextBlock before = doc->findBlock(frame->firstPosition() - 1);
    if (before.length() == 1 && before.previous().isValid() &&
        sameContainer(before, before.previous()))
        joinWithPrevious(before, before.previous().blockFormat(), before.previous().charFormat());
    // The first paragraph in the frame starts after the frame's own mark: its formats go there.
    QTextCursor inside(doc->findBlock(frame->firstPosition()));
    inside.setBlockFormat(firstFormat);
    inside.setBlockCharFormat(firstCharFormat);
    const QTextBlock after = doc->findBlock(frame->lastPosition() + 1);
    const QTextBlock next = after.next();
    if (after.length() == 1 && next.isValid() && sameContainer(after, next))
        joinWithPrevious(next, next.blockFormat(), next.charFormat());
    return frame;
}

void Unwrap(QTextFrame* frame) {
    QTextDocument* doc = frame->document();
    const QList<BlockFormats> formats =
        formatsBetween(doc, frame->firstPosition(), frame->lastPosition());
    QTextCursor cursor(doc);
    cursor.setPosition(frame->firstPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment content = cursor.selection();
    const QTextBlock opening = doc->findBlock(frame->firstPosition() - 1);
    const bool dropOpening = isEmptyOpening(opening);
    const int openingPosition = opening.position();
    const QTextBlock following = doc->findBlock(frame->lastPosition() + 1);
    const bool dropClosing = isEmptyClosing(following);
    const QTextBlockFormat followingFormat = following.blockFormat();
    const QTextCharFormat followingCharFormat = following.charFormat();
    // Removing the whole frame joins the paragraphs around it; they are split again around an
    // empty paragraph that takes the content back.
    cursor.setPosition(frame->firstPosition() - 1);
    cursor.setPosition(frame->lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertBlock(followingFormat, followingCharFormat);
    cursor.insertBlock(followingFormat, followingCharFormat);
    cursor.movePosition(QTextCursor::PreviousBlock);
    const int contentStart = cursor.position();
    cursor.insertFragment(content);
    restoreFormats(doc, contentStart, cursor.position(), formats);
    // The empty paragraphs Qt needed around the frame are no longer needed.
    if (dropClosing) {
        const QTextBlock last = cursor.block();
        joinWithPrevious(last.next(), last.blockFormat(), last.charFormat());
    }
    if (dropOpening) {
        const QTextBlock first = doc->findBlock(openingPosition).next();
        joinWithPrevious(first, first.blockFormat(), first.charFormat());
    }
}

}  // namespace ParagraphBorderFrame
