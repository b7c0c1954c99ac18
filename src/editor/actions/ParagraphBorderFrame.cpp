#include "editor/actions/ParagraphBorderFrame.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include "editor/dialogs/ParagraphProperties.h"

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

}  // namespace

QTextFrame* around(const QTextCursor& cursor) {
    for (QTextFrame* frame = cursor.currentFrame(); frame; frame = frame->parentFrame())
        if (frame->frameFormat().hasProperty(ParagraphProperties::BorderType))
            return frame;
    return nullptr;
}

QTextFrame* wrap(QTextBlock first, QTextBlock last, const QTextFrameFormat& format) {
    if (!sameContainer(first, last))
        last = first;
    QTextDocument* doc = QTextCursor(first).document();
    const QTextBlockFormat firstFormat = first.blockFormat();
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
    QTextCursor(doc->findBlock(frame->firstPosition())).setBlockFormat(firstFormat);
    const QTextBlock after = doc->findBlock(frame->lastPosition() + 1);
    const QTextBlock next = after.next();
    if (after.length() == 1 && next.isValid() && sameContainer(after, next))
        joinWithPrevious(next, next.blockFormat(), next.charFormat());
    return frame;
}

void unwrap(QTextFrame* frame) {
    QTextDocument* doc = frame->document();
    QTextCursor cursor(doc);
    cursor.setPosition(frame->firstPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment content = cursor.selection();
    const QTextBlock inFirst = doc->findBlock(frame->firstPosition());
    const QTextBlockFormat firstFormat = inFirst.blockFormat();
    const QTextCharFormat firstCharFormat = inFirst.charFormat();
    const QTextBlock opening = doc->findBlock(frame->firstPosition() - 1);
    const bool dropOpening = isEmptyOpening(opening);
    const int openingPosition = opening.position();
    const QTextBlock following = doc->findBlock(frame->lastPosition() + 1);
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
    cursor.setBlockFormat(firstFormat);
    cursor.setBlockCharFormat(firstCharFormat);
    cursor.insertFragment(content);
    // The empty paragraph Qt needed before the frame is no longer needed.
    if (dropOpening)
        joinWithPrevious(doc->findBlock(openingPosition).next(), firstFormat, firstCharFormat);
}

}  // namespace ParagraphBorderFrame
