#pragma once

#include <QTextBlock>
#include <QTextFrameFormat>

class QTextCursor;
class QTextFrame;

// Paragraph borders and fills. A block format has no border, so bordered paragraphs sit in a
// frame of their own whose frame format draws the border, the padding and the background; the
// frame is marked with ParagraphProperties::BorderType. All changes are undoable edits.
namespace ParagraphBorderFrame {

// The innermost border frame holding the cursor, or null.
QTextFrame* Around(const QTextCursor& cursor);
// Moves the paragraphs first to last into a new border frame, adding no empty paragraphs
// where the document allows. When the two lie in different cells or frames only first is
// framed.
QTextFrame* Wrap(QTextBlock first, QTextBlock last, const QTextFrameFormat& format);
// Removes the frame and puts its paragraphs back where it was, formats kept.
void Unwrap(QTextFrame* frame);

}  // namespace ParagraphBorderFrame
