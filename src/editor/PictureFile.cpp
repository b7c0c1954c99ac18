#include "editor/PictureFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>

#include "config/RegularFile.h"
#include "documents/DocumentStream.h"

namespace {

bool acceptableSize(const QSize& size) {
    return size.isValid() && !size.isEmpty() && size.width() < PictureFile::kMaxSide &&
           size.height() < PictureFile::kMaxSide &&
           qint64(size.width()) * size.height() <= PictureFile::kMaxPixels;
}

QString suffixOf(const QByteArray& format) {
    return format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(format);
}

// Every picture of the document keeps its bytes (DocumentStream); asking the document for a
// resource instead could make it look for a file of that name.
bool nameInUse(const QTextDocument& doc, const QString& name) {
    return doc.property(DocumentStream::PictureBytesProperty).toHash().contains(name);
}

}  // namespace

std::optional<PictureFile> PictureFile::Read(const QString& path) {
    std::optional<QByteArray> bytes = RegularFile::Read(path, kMaxFileBytes);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    PictureFile picture;
    picture.m_bytes = std::move(*bytes);
    QBuffer buffer(&picture.m_bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header tells the size; a picture too large is refused before it is decoded.
    if (!reader.canRead() || !acceptableSize(reader.size()))
        return std::nullopt;
    picture.m_suffix = suffixOf(reader.format());
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return std::nullopt;
    picture.m_size = decoded.size();
    return picture;
}

// A random part makes the name unique beyond this document too, so a picture copied into
// another document does not take the place of one there.
QString PictureFile::addTo(QTextDocument& doc, const QString& stem) const {
    QString name;
    do {
        const QString random = QUuid::createUuid().toString(QUuid::Id128).left(12);
        name = QStringLiteral("%1-%2.%3").arg(stem, random, m_suffix);
    } while (nameInUse(doc, name));
    DocumentStream::AddPicture(doc, name, m_bytes);
    return name;
}

QString PictureFile::FileFilter(const QString& caption) {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("%1 (%2)").arg(caption, patterns.join(u' '));
}

QImage PictureFile::FromDocument(const QTextDocument& doc, const QString& name) {
    if (name.isEmpty())
        return {};
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    return QImage::fromData(resource.toByteArray());
}
