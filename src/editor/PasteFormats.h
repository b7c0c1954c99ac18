#pragma once

#include <QList>
#include <QString>

class QMimeData;

// The forms in which the editor takes data from the clipboard or a drop, the preferred first.
enum class PasteFormat { Document, Rtf, Html, Picture, Urls, UnicodeText, PlainText };

// Which of those a piece of mime data offers, and under which mime types.
class PasteFormats {
public:
    // The program's own format: a complete document in the document stream format.
    static QString DocumentMimeType();
    // Text marked as UTF-8, next to the plain "text/plain".
    static QString UnicodeTextMimeType();

    // The formats source offers that the editor can take, the preferred first. RTF counts only
    // when an RTF reader is there to read it.
    static QList<PasteFormat> Offered(const QMimeData& source, bool rtfReadable);
    // The first RTF mime type source carries, or the empty text.
    static QString RtfMimeType(const QMimeData& source);
    // The first mime type under which source carries an encoded picture (image/png ...).
    static QString PictureMimeType(const QMimeData& source);
};
