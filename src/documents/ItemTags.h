#pragma once

#include <QString>
#include <QTextFormat>

// Item tags: the text attached to an item of a document (a hyperlink's target, a bookmark's
// tag). A tag is kept as a text of its own, never as a pointer to one, so a tag is a copy of
// its text and the empty text is the empty tag.
namespace ItemTags {

// Char-format property (QString) holding a bookmark's tag; the bookmark's name is the format's
// anchor name (QTextCharFormat::setAnchorNames). Stored with the document (DocumentStream).
inline constexpr int BookmarkTagProperty = QTextFormat::UserProperty + 1;

QString TagFromText(const QString& text);
QString TagToText(const QString& tag);

}  // namespace ItemTags
