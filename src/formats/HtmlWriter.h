#pragma once

#include <QString>

class QTextDocument;

// Writes a QTextDocument as a complete HTML page: UTF-8, the given page title, its styles
// inline (no external style sheet), hyperlinks and bookmarks (<a name>) kept. The page goes
// where OutputFile takes it: a file replaced atomically, or a stream (pipe, terminal, standard
// output). Beside a page file its pictures are files in a folder named after the page
// ("Minutes.htm": "Minutes_files/bullet1.png", "Minutes_files/bullet2.jpg", ...), never written
// over a file the export did not make; a page written as a stream carries them inside (data:
// addresses). PNG, JPEG and GIF pictures keep their original bytes; others are written as PNG.
// Needs no widget.
namespace HtmlWriter {

// False with the reason in error (when given) when the page or any picture file cannot be
// written; files written before the failure stay.
bool Write(const QTextDocument& doc, const QString& path, const QString& title,
           QString* error = nullptr);

}  // namespace HtmlWriter
