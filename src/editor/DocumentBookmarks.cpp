/*
 * Finds, sets, removes and locates bookmarks, which are stored as an anchor name plus a tag
 * property in the character formats of a document's text. All walks every fragment and joins
 * touching fragments of the same name and tag into one run. AtCaret and the setters build on All
 * through holding. Every change goes through changeRun, which gathers the run's fragments first
 * and then rewrites each one's format inside one edit block, so a single undo reverts it. Place
 * maps a bookmark's first character to layout coordinates, and ScrollTo uses that y as the scroll
 * bar's value.
 */
#include "editor/DocumentBookmarks.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "documents/ItemTags.h"

namespace DocumentBookmarks {

namespace {

// Drops the bookmark's name and tag from a format and keeps the rest of its look.
QTextCharFormat markless(QTextCharFormat format) {
    format.clearProperty(QTextFormat::AnchorName);
    format.clearProperty(ItemTags::BookmarkTagProperty);
    // A link stays a link; a bookmark alone was made an anchor only for its name.
    if (!format.hasProperty(QTextFormat::AnchorHref))
        format.clearProperty(QTextFormat::IsAnchor);
    return format;
}

// The bookmark holding the character at position, if any.
std::optional<Bookmark> holding(const QTextDocument& doc, int position) {
    // A linear search over All, so each call rescans the whole document. The range is half-open: a
    // bookmark at 10 of length 3 holds 10, 11 and 12, but not 13.
    for (const Bookmark& bookmark : All(doc))
        if (position >= bookmark.position && position < bookmark.position + bookmark.length)
            return bookmark;
    return std::nullopt;
}

// Applies change to every fragment of the bookmark's run, one undo step.
template <typename Change>
void changeRun(QTextEdit& editor, const Bookmark& bookmark, Change change) {
    QTextDocument& doc = *editor.document();
    struct Piece {
        int start;
        int end;
        QTextCharFormat format;
    };
    // Fragments are collected before any format changes, because setting a format can merge or
    // split the fragments being walked.
    QList<Piece> pieces;
    const int end = bookmark.position + bookmark.length;
    for (QTextBlock block = doc.findBlock(bookmark.position);
         block.isValid() && block.position() < end; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to the run: a fragment spanning 5..20, for a bookmark at 8
            // of length 4, gives the piece 8..12.
            const int from = qMax(bookmark.position, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to)
                pieces.append({from, to, fragment.charFormat()});
        }
    // A fresh cursor on the document, not the editor's caret, so the caret stays where it was.
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (const Piece& piece : pieces) {
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
        // change gets each piece's own format, so fonts that differ within the run survive; only
        // what change sets differs.
        cursor.setCharFormat(change(piece.format));
    }
    cursor.endEditBlock();
}

}  // namespace

QList<Bookmark> All(const QTextDocument& doc) {
    QList<Bookmark> found;
    // Bookmarks come out in document order, each numbered by its index in the list; only a
    // fragment's first anchor name counts.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QStringList names = format.anchorNames();
            if (names.isEmpty())
                continue;
            const QString tag = format.stringProperty(ItemTags::BookmarkTagProperty);
            // Neighbouring fragments of one bookmark (a format change inside it) are one.
            if (!found.isEmpty()) {
                Bookmark& last = found.last();
                // Two touching runs with the same name but different tags stay two bookmarks.
                if (last.position + last.length == fragment.position() &&
                    last.name == names.constFirst() && last.tag == tag) {
                    last.length += fragment.length();
                    continue;
                }
            }
            // found.size() before the append is the new entry's index, so numbers count from 0.
            found.append({int(found.size()), names.constFirst(), tag, fragment.position(),
                          fragment.length()});
        }
    }
    return found;
}

std::optional<Bookmark> AtCaret(const QTextEdit& editor) {
    const QTextDocument& doc = *editor.document();
    const QTextCursor caret = editor.textCursor();
    const int position = caret.position();
    // At a paragraph's end the position holds no character of the block, so only the character
    // before is tried. At its start only the character after is tried, and in an empty paragraph
    // neither is.
    if (!caret.atBlockEnd())
        if (auto after = holding(doc, position))
            return after;
    if (!caret.atBlockStart())
        return holding(doc, position - 1);
    return std::nullopt;
}

bool SetAtCaret(QTextEdit& editor, const QString& name, const QString& tag) {
    if (editor.isReadOnly())
        return false;
    // Keeps the rest of each format, replaces any anchor names by the one name, and stores the tag
    // as ItemTags::TagFromText gives it.
    const auto rename = [&](QTextCharFormat format) {
        format.setAnchor(true);
        format.setAnchorNames({name});
        format.setProperty(ItemTags::BookmarkTagProperty, ItemTags::TagFromText(tag));
        return format;
    };
    // An existing bookmark at the caret is renamed over its whole run rather than a new one being
    // marked.
    if (const std::optional<Bookmark> current = AtCaret(editor)) {
        changeRun(editor, *current, rename);
        return true;
    }
    const QTextCursor caret = editor.textCursor();
    if (caret.atBlockStart() && caret.atBlockEnd())
        return false;
    // With no bookmark, one character is marked: the one after the caret, or at a paragraph's end
    // the one before it. A caret at 12 at a block's end marks 11 with length 1.
    const int marked = caret.atBlockEnd() ? caret.position() - 1 : caret.position();
    // Only position and length are filled, since changeRun reads nothing else.
    changeRun(editor, {0, {}, {}, marked, 1}, rename);
    return true;
}

bool RemoveAtCaret(QTextEdit& editor) {
    if (editor.isReadOnly())
        return false;
    const std::optional<Bookmark> current = AtCaret(editor);
    if (!current)
        return false;
    changeRun(editor, *current, markless);
    return true;
}

QPointF Place(const QTextDocument& doc, const Bookmark& bookmark) {
    // The block's bounding rect gives the paragraph's top-left. The line holding the position adds
    // its x offset and its top. Without a layout or a valid line, the block's top-left is used.
    const QTextBlock block = doc.findBlock(bookmark.position);
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const QRectF blockRect = layout->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    const int inBlock = bookmark.position - block.position();
    const QTextLine line = lines ? lines->lineForTextPosition(inBlock) : QTextLine();
    if (!line.isValid())
        return blockRect.topLeft();
    return blockRect.topLeft() + QPointF(line.cursorToX(inBlock), line.y());
}

void ScrollTo(QTextEdit& editor, const Bookmark& bookmark) {
    // setValue clamps to the scroll range, so a bookmark near the document's end can stay below
    // the top.
    editor.verticalScrollBar()->setValue(qRound(Place(*editor.document(), bookmark).y()));
}

}  // namespace DocumentBookmarks
