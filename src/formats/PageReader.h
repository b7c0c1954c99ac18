#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads HTML and Markdown pages through Qt's own importers. Pictures come only from files
// inside the page's own folder (HtmlImportDocument) and keep their original bytes; hyperlink
// targets are cleaned of line breaks (HyperlinkTargets).
namespace PageReader {

// The page's text: by its byte order mark, else UTF-8 when the bytes are valid UTF-8, else
// Windows-1252.
QString Decode(const QByteArray& bytes);

// path: the file the bytes come from; its folder bounds where pictures may lie. Replace doc's
// content. Throw DocumentLimitError, before Qt reads the page, for one beyond DocumentLimits
// (elements nested too deep, too many tags; for Markdown too many lines), and
// DocumentStream::DocumentStreamError for one the document stream cannot hold (tables nested
// too deep, too many table cells); doc is unchanged then.
void ReadHtml(const QString& path, const QByteArray& bytes, QTextDocument& doc);
void ReadMarkdown(const QString& path, const QByteArray& bytes, QTextDocument& doc);

}  // namespace PageReader
