/*
 * A QTextDocument subclass that gets resources only from what was added to it or carried in data:
 * addresses. The constructor installs ResourcePictureHandler so drawing never loads a file.
 * loadResource accepts only data: image addresses whose bytes decode as a picture, and caches them
 * with addResource. CopyOf rebuilds a document's settings and content, then copies picture bytes
 * by name through DocumentStream.
 */
#include "documents/SelfContainedDocument.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

#include "documents/DocumentStream.h"
#include "documents/ResourcePictureHandler.h"

namespace {

bool isDataAddress(const QUrl& name) {
    return name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

// The names of the pictures doc's formats refer to, backgrounds included.
QStringList pictureNames(const QTextDocument& doc) {
    // Names keep the order first seen and appear once each.
    QStringList names;
    for (const QTextFormat& format : doc.allFormats()) {
        QString name;
        if (format.isImageFormat())
            name = format.toImageFormat().name();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
        // Checked on every format, not only picture formats, since blocks, frames and tables can
        // carry backgrounds.
        name = format.stringProperty(QTextFormat::BackgroundImageUrl);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

}  // namespace

SelfContainedDocument::SelfContainedDocument(QObject* parent) : QTextDocument(parent) {
    // Installed for every instance, so whichever layout Qt makes later gets the handler.
    ResourcePictureHandler::InstallOn(*this);
}

QByteArray SelfContainedDocument::CarriedBytes(const QUrl& dataAddress) {
    if (!isDataAddress(dataAddress))
        return {};
    // "data:[type][;base64],payload"
    const QByteArray address = dataAddress.toEncoded();
    // The payload starts after the first comma. Example: "data:image/png;base64,iVBO" has the
    // header "image/png;base64".
    const qsizetype comma = address.indexOf(',');
    if (comma < 0)
        return {};
    // Skips the five characters of "data:". Lower-casing also accepts ";BASE64".
    const QByteArray header = address.mid(5, comma - 5).trimmed().toLower();
    // Percent-decoded first, since the encoded address may escape characters of the payload.
    const QByteArray payload = QByteArray::fromPercentEncoding(address.mid(comma + 1));
    if (!header.endsWith(";base64"))
        return payload;
    return QByteArray::fromBase64(payload.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
}

bool SelfContainedDocument::DecodesAsPicture(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // canRead only checks the format; a non-null read shows the whole picture decodes.
    return reader.canRead() && !reader.read().isNull();
}

QVariant SelfContainedDocument::loadResource(int type, const QUrl& name) {
    // Only what the content carries itself, and only a picture: nothing else is looked up.
    if (type != ImageResource || !isDataAddress(name))
        return {};
    const QByteArray bytes = CarriedBytes(name);
    if (!DecodesAsPicture(bytes))
        return {};
    // Kept as given, so the picture is stored with its own bytes.
    addResource(type, name, bytes);
    return bytes;
}

std::unique_ptr<SelfContainedDocument> SelfContainedDocument::CopyOf(const QTextDocument& source) {
    auto copy = std::make_unique<SelfContainedDocument>();
    copy->setDefaultFont(source.defaultFont());
    copy->setDefaultTextOption(source.defaultTextOption());
    copy->setDefaultStyleSheet(source.defaultStyleSheet());
    copy->setIndentWidth(source.indentWidth());
    copy->setPageSize(source.pageSize());
    copy->setBaseUrl(source.baseUrl());
    for (const auto info : {DocumentTitle, DocumentUrl})
        copy->setMetaInformation(info, source.metaInformation(info));
    // As QTextDocument::clone: an empty document keeps the formats of its one block.
    if (source.isEmpty()) {
        // QTextCursor needs a non-const document; this cursor is only read from.
        const QTextCursor from(const_cast<QTextDocument*>(&source));
        QTextCursor to(copy.get());
        to.setBlockFormat(from.blockFormat());
        to.setBlockCharFormat(from.blockCharFormat());
    } else {
        QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(&source));
    }
    // Set after inserting the fragment.
    copy->rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
    for (const QString& name : pictureNames(source)) {
        const QByteArray bytes = DocumentStream::PictureBytes(source, name);
        // Names without bytes are skipped, so the copy draws them as the placeholder and stores
        // nothing for them.
        if (!bytes.isEmpty())
            DocumentStream::AddPicture(*copy, name, bytes);
    }
    // Copied as a dynamic property; the cloned content does not carry it.
    copy->setProperty(DocumentStream::TextStylesProperty,
                      source.property(DocumentStream::TextStylesProperty));
    return copy;
}
