#include "editor/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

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

std::optional<PictureFile> PictureFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > kMaxFileBytes)
        return std::nullopt;
    PictureFile picture;
    picture.m_bytes = file.readAll();
    if (picture.m_bytes.isEmpty())
        return std::nullopt;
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

QString PictureFile::addTo(QTextDocument& doc, const QString& stem) const {
    QString name = QStringLiteral("%1.%2").arg(stem, m_suffix);
    for (int number = 2; nameInUse(doc, name); ++number)
        name = QStringLiteral("%1-%2.%3").arg(stem).arg(number).arg(m_suffix);
    DocumentStream::AddPicture(doc, name, m_bytes);
    return name;
}

QString PictureFile::fileFilter(const QString& caption) {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("%1 (%2)").arg(caption, patterns.join(u' '));
}

QImage PictureFile::fromDocument(const QTextDocument& doc, const QString& name) {
    if (name.isEmpty())
        return {};
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    return QImage::fromData(resource.toByteArray());
}
