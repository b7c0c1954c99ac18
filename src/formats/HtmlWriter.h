#pragma once

#include <QString>

class QTextDocument;

// Writes a QTextDocument as a complete HTML page: UTF-8, the given page title, its styles
// inline (no external style sheet), hyperlinks and bookmarks (<a name>) kept. Each picture is
// written as a file beside the page, named "bullet" + a number + its extension (bullet1.png,
// bullet2.jpg, ...), and the page refers to it by that relative name. PNG, JPEG and GIF
// pictures keep their original bytes; others are written as PNG. Existing files of those names
// are replaced. Needs no widget.
namespace HtmlWriter {

inline constexpr char kPicturePrefix[] = "bullet";

// False with the reason in error (when given) when the page or any picture file cannot be
// written; files written before the failure stay.
bool Write(const QTextDocument& doc, const QString& path, const QString& title,
           QString* error = nullptr);

}  // namespace HtmlWriter
