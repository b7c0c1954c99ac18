#include "editor/PasteFormats.h"

#include <QImageReader>
#include <QMimeData>

QString PasteFormats::documentMimeType() {
    return QStringLiteral("application/x-folionest-document");
}

QString PasteFormats::unicodeTextMimeType() {
    return QStringLiteral("text/plain;charset=utf-8");
}

QString PasteFormats::rtfMimeType(const QMimeData& source) {
    for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                QStringLiteral("text/richtext")})
        if (source.hasFormat(type))
            return type;
    return {};
}

QString PasteFormats::pictureMimeType(const QMimeData& source) {
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& type : source.formats())
        if (type.startsWith(QLatin1String("image/")) && readable.contains(type.toLatin1()))
            return type;
    return {};
}

QList<PasteFormat> PasteFormats::offered(const QMimeData& source, bool rtfReadable) {
    QList<PasteFormat> formats;
    if (source.hasFormat(documentMimeType()))
        formats << PasteFormat::Document;
    if (rtfReadable && !rtfMimeType(source).isEmpty())
        formats << PasteFormat::Rtf;
    if (source.hasHtml())
        formats << PasteFormat::Html;
    if (source.hasImage() || !pictureMimeType(source).isEmpty())
        formats << PasteFormat::Picture;
    if (source.hasUrls())
        formats << PasteFormat::Urls;
    if (source.hasFormat(unicodeTextMimeType()))
        formats << PasteFormat::UnicodeText;
    if (source.hasText())
        formats << PasteFormat::PlainText;
    return formats;
}
