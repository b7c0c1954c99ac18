/*
 * Finds and changes the Unicode direction marks around text within one paragraph. Around looks for
 * the embedding that holds a range, using closingMark to pair each opening mark with its close
 * while counting nested openings; Apply then removes that embedding, changes its direction, or
 * wraps the range in new marks, and reports the shifted range.
 */
#include "editor/DirectionEmbedding.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
constexpr char16_t kLeftToRightOverride = 0x202D;
constexpr char16_t kRightToLeftOverride = 0x202E;

// Override marks count as openings, so their closes are paired too, although Apply never inserts
// them.
bool opens(QChar c) {
    const char16_t code = c.unicode();
    return code == DirectionEmbedding::kLeftToRight || code == DirectionEmbedding::kRightToLeft ||
           code == kLeftToRightOverride || code == kRightToLeftOverride;
}

Qt::LayoutDirection directionOf(QChar mark) {
    const char16_t code = mark.unicode();
    return code == DirectionEmbedding::kRightToLeft || code == kRightToLeftOverride
               ? Qt::RightToLeft
               : Qt::LeftToRight;
}

// The index of the mark closing the embedding opened at open; -1 when the paragraph ends it.
int closingMark(const QString& text, int open) {
    // Nested openings raise the depth; only a close found at depth 0 belongs to open. In
    // "xOaObCcC" with the opening at 1, the close at 5 ends the inner embedding and the one at 7
    // is returned.
    int depth = 0;
    for (int i = open + 1; i < text.size(); ++i) {
        if (opens(text.at(i)))
            ++depth;
        else if (text.at(i) == QChar(DirectionEmbedding::kClose) && depth-- == 0)
            return i;
    }
    return -1;
}

void removeCharacter(QTextCursor& cursor, int position) {
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
}  // namespace

DirectionEmbedding::Span DirectionEmbedding::Around(const QTextBlock& block, int from, int to) {
    const QString text = block.text();
    const int base = block.position();
    const int start = from - base;
    const int end = to - base;
    Span span;
    // The range may itself be an embedding: it starts with an opening mark whose close is the
    // range's last character.
    if (start < end && opens(text.at(start)) && closingMark(text, start) == end - 1) {
        span = {from, to - 1, directionOf(text.at(start))};
        return span;
    }
    int depth = 0;
    // Walks leftwards; embeddings closed before the range are skipped by depth, and the first
    // unmatched opening encloses the range only if its close is missing or at or after the end.
    // Otherwise the walk goes on outward.
    for (int i = start - 1; i >= 0; --i) {
        if (text.at(i) == QChar(kClose)) {
            ++depth;
        } else if (opens(text.at(i))) {
            if (depth > 0) {
                --depth;
                continue;
            }
            const int close = closingMark(text, i);
            if (close < 0 || close >= end)
                return {base + i, close < 0 ? -1 : base + close, directionOf(text.at(i))};
        }
    }
    return span;
}

DirectionEmbedding::Result DirectionEmbedding::Apply(QTextCursor& cursor, int from, int to,
                                                     Qt::LayoutDirection direction) {
    const Span span = Around(cursor.document()->findBlock(from), from, to);
    // Marks directly around the range, or as its first and last characters.
    const bool marksOutside = span.open == from - 1 && span.close == to;
    const bool marksInside = span.open == from && span.close == to - 1;
    if (span.isValid() && span.direction == direction) {
        const auto shifted = [&span](int position) {
            // A position after a removed mark moves back one: with marks at 4 and 10 and the range
            // 5..10, the result is 4..9.
            return position - (span.open < position ? 1 : 0) -
                   (span.close >= 0 && span.close < position ? 1 : 0);
        };
        // The close is removed first so the opening's position stays valid.
        if (span.close >= 0)
            removeCharacter(cursor, span.close);
        removeCharacter(cursor, span.open);
        return {shifted(from), shifted(to), span.close >= 0 ? -2 : -1};
    }
    const QString opening(QChar(direction == Qt::RightToLeft ? kRightToLeft : kLeftToRight));
    // A span of the other direction that fits the range is turned by replacing its opening mark,
    // leaving the length unchanged.
    if (span.isValid() && (marksOutside || marksInside)) {
        cursor.setPosition(span.open);
        cursor.setPosition(span.open + 1, QTextCursor::KeepAnchor);
        cursor.insertText(opening);
        return {from, to, 0};
    }
    // The close goes in first so that from still points at the right place; with 3..8 the marks
    // end up at 3 and 9 and the text at 4..9.
    cursor.setPosition(to);
    cursor.insertText(QString(QChar(kClose)));
    cursor.setPosition(from);
    cursor.insertText(opening);
    return {from + 1, to + 1, 2};
}
