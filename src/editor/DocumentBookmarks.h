#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

class QTextDocument;
class QTextEdit;

// The bookmarks of a document: each marks a run of text (a reader of other formats marks the
// character that follows the bookmark) with a name, its format's first anchor name, and a tag
// (ItemTags::BookmarkTagProperty). Numbers count the bookmarks in document order from 0.
namespace DocumentBookmarks {

struct Bookmark {
    int number = 0;
    QString name;
    QString tag;
    int position = 0;  // of the first marked character
    int length = 0;
};

QList<Bookmark> All(const QTextDocument& doc);
// The bookmark on the character at the caret (after it, else before it), if any.
std::optional<Bookmark> AtCaret(const QTextEdit& editor);
// Names (and tags) the bookmark at the caret, marking the character after the caret (before
// it at a paragraph's end) when there is none; false when the caret's paragraph is empty or
// the editor is read-only. One undo step; the caret stays.
bool SetAtCaret(QTextEdit& editor, const QString& name, const QString& tag);
// Takes the bookmark at the caret away; false when there is none.
bool RemoveAtCaret(QTextEdit& editor);

// Where the bookmark's first character lies, in document coordinates (pixels of the laid-out
// document, the top of its line).
QPointF Place(const QTextDocument& doc, const Bookmark& bookmark);
// Scrolls the view so that the bookmark's line is at the top; the caret does not move.
void ScrollTo(QTextEdit& editor, const Bookmark& bookmark);

}  // namespace DocumentBookmarks
