#pragma once

#include <Qt>

class QTextBlock;
class QTextCursor;

// Text given its own direction inside a paragraph by Unicode embedding marks: a left-to-right
// (U+202A) or right-to-left (U+202B) opening mark before it and the closing mark (U+202C) after
// it. Qt's layout honours the marks and draws nothing for them.
class DirectionEmbedding {
public:
    static constexpr char16_t kLeftToRight = 0x202A;
    static constexpr char16_t kRightToLeft = 0x202B;
    static constexpr char16_t kClose = 0x202C;

    // The marks of one embedding, as document positions; close is -1 when the paragraph ends
    // the embedding without a closing mark.
    struct Span {
        int open = -1;
        int close = -1;
        Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
        bool isValid() const { return open >= 0; }
    };
    // The text range after a change and how much longer the document became.
    struct Result {
        int from = 0;
        int to = 0;
        int added = 0;
    };

    // The innermost embedding holding the document positions from..to of the block (the range
    // may itself start and end with the marks).
    static Span Around(const QTextBlock& block, int from, int to);
    // Gives the text from..to of one paragraph the direction: an embedding of the same direction
    // around it is removed (a toggle), one of the other direction holding exactly the text is
    // turned, otherwise the text is wrapped in new marks.
    static Result Apply(QTextCursor& cursor, int from, int to, Qt::LayoutDirection direction);
};
