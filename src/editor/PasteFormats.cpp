/*
 * Lists the paste formats that mime data offers, in a fixed preference order, and finds the mime
 * types to read RTF and encoded pictures from.
 */
#include "editor/PasteFormats.h"

#include <QImageReader>
#include <QMimeData>

QString PasteFormats::DocumentMimeType() {
    return QStringLiteral("application/x-folionest-document");
}

QString PasteFormats::UnicodeTextMimeType() {
    return QStringLiteral("text/plain;charset=utf-8");
}

QString PasteFormats::RtfMimeType(const QMimeData& source) {
    // The first of these types present wins, so text/rtf is read when several are offered.
    for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                QStringLiteral("text/richtext")})
        if (source.hasFormat(type))
            return type;
    return {};
}

QString PasteFormats::PictureMimeType(const QMimeData& source) {
    // Computed once, on first use. A picture type counts only when Qt's image readers can decode
    // it.
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& type : source.formats())
        if (type.startsWith(QLatin1String("image/")) && readable.contains(type.toLatin1()))
            return type;
    return {};
}

QList<PasteFormat> PasteFormats::Offered(const QMimeData& source, bool rtfReadable) {
    QList<PasteFormat> formats;
    if (source.hasFormat(DocumentMimeType()))
        formats << PasteFormat::Document;
    if (rtfReadable && !RtfMimeType(source).isEmpty())
        formats << PasteFormat::Rtf;
    if (source.hasHtml())
        formats << PasteFormat::Html;
    // Picture counts both for a decoded image and for encoded bytes of a readable image type.
    if (source.hasImage() || !PictureMimeType(source).isEmpty())
        formats << PasteFormat::Picture;
    if (source.hasUrls())
        formats << PasteFormat::Urls;
    if (source.hasFormat(UnicodeTextMimeType()))
        formats << PasteFormat::UnicodeText;
    // Plain text comes last, after every richer form the data carries.
    if (source.hasText())
        formats << PasteFormat::PlainText;
    return formats;
}
