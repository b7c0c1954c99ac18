/*
 * Four checkable actions for text direction. The text actions wrap the selection, or the word at
 * the caret, in direction embedding marks one paragraph at a time; the paragraph actions set the
 * selected paragraphs' layout direction. updateStates checks the actions that match the caret's
 * embedding and its paragraph's direction, then hands all four to enableForEditing.
 */
#include "editor/actions/BidiActions.h"

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>

#include "editor/CharRuns.h"
#include "editor/DirectionEmbedding.h"
#include "editor/EditorFormatter.h"
#include "editor/RichTextEditor.h"

BidiActions::BidiActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::TextRightToLeft, tr("Text Right to Left"), {}, &BidiActions::textRightToLeft)
        ->setCheckable(true);
    add(Action::TextLeftToRight, tr("Text Left to Right"), {}, &BidiActions::textLeftToRight)
        ->setCheckable(true);
    add(Action::ParagraphRightToLeft, tr("Paragraph Right to Left"), {},
        &BidiActions::paragraphRightToLeft)
        ->setCheckable(true);
    add(Action::ParagraphLeftToRight, tr("Paragraph Left to Right"), {},
        &BidiActions::paragraphLeftToRight)
        ->setCheckable(true);
}

void BidiActions::updateStates() {
    const Qt::LayoutDirection text = textDirectionAtCaret();
    action(Action::TextRightToLeft)->setChecked(text == Qt::RightToLeft);
    action(Action::TextLeftToRight)->setChecked(text == Qt::LeftToRight);
    // A paragraph without a set direction takes the one its text implies.
    const Qt::LayoutDirection paragraph = m_editor.textCursor().block().textDirection();
    action(Action::ParagraphRightToLeft)->setChecked(paragraph == Qt::RightToLeft);
    action(Action::ParagraphLeftToRight)->setChecked(paragraph == Qt::LeftToRight);
    enableForEditing({Action::TextRightToLeft, Action::TextLeftToRight,
                      Action::ParagraphRightToLeft, Action::ParagraphLeftToRight});
}

Qt::LayoutDirection BidiActions::textDirectionAtCaret() const {
    const QTextCursor cursor = m_editor.textCursor();
    // Only the selection's start is looked at, as an empty span there.
    const int position = cursor.selectionStart();
    const DirectionEmbedding::Span span =
        DirectionEmbedding::Around(cursor.document()->findBlock(position), position, position);
    // Outside any embedding neither text action is checked.
    return span.isValid() ? span.direction : Qt::LayoutDirectionAuto;
}

void BidiActions::textRightToLeft() {
    setTextDirection(Qt::RightToLeft);
}

void BidiActions::textLeftToRight() {
    setTextDirection(Qt::LeftToRight);
}

void BidiActions::paragraphRightToLeft() {
    setParagraphDirection(Qt::RightToLeft);
}

void BidiActions::paragraphLeftToRight() {
    setParagraphDirection(Qt::LeftToRight);
}

void BidiActions::setTextDirection(Qt::LayoutDirection direction) {
    const QTextCursor range = CharRuns::SelectionOrWord(m_editor);
    if (!range.hasSelection())
        return;
    const bool selected = m_editor.textCursor().hasSelection();
    // The caret's offset inside the range, so without a selection it goes back to the same place
    // in the marked text.
    const int caret = m_editor.textCursor().position() - range.selectionStart();
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    // Embeddings end with their paragraph: each paragraph's part gets its own marks.
    QList<std::pair<int, int>> parts;
    // Example: range 5 to 20 over paragraphs at 0 (length 10) and 10 (length 15) gives parts 5 to
    // 9 and 10 to 20, leaving out the separator at 9.
    for (QTextBlock block = m_editor.document()->findBlock(start);
         block.isValid() && block.position() <= end; block = block.next()) {
        const int partFrom = std::max(start, block.position());
        const int partTo = std::min(end, block.position() + block.length() - 1);
        // An empty part, such as an empty paragraph, gets no marks.
        if (partFrom < partTo)
            parts.append({partFrom, partTo});
    }
    if (parts.isEmpty())
        return;
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) {
        int added = 0;
        int from = -1;
        int to = -1;
        // Each Apply inserts marks and moves the text after it; added sums them so far, shifting
        // each later part's bounds.
        for (const auto& [partFrom, partTo] : parts) {
            const DirectionEmbedding::Result result =
                DirectionEmbedding::Apply(cursor, partFrom + added, partTo + added, direction);
            if (from < 0)
                from = result.from;
            to = result.to;
            added += result.added;
        }
        // With a selection, the marked range from the first part's start to the last part's end is
        // selected again; otherwise the caret returns to its offset, kept within that range.
        if (selected) {
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(std::clamp(from + caret, from, to));
        }
    });
}

void BidiActions::setParagraphDirection(Qt::LayoutDirection direction) {
    QTextBlockFormat format;
    // Merged, so only the direction changes and the paragraphs' other block properties stay.
    format.setLayoutDirection(direction);
    EditorFormatter(m_editor).mergeBlockFormat(format);
}
