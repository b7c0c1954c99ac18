/*
 * Looks up, names, adds and checks a document's pictures, whose bytes are stored through
 * DocumentStream. Add either reuses the name of identical bytes or numbers the name until it is
 * free. Readable and WithinLimits share one size rule: it is applied first to the size in the
 * header and then to the decoded image.
 */
#include "editor/DocumentPictures.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QVariantHash>

#include "documents/DocumentStream.h"

namespace {

bool sizeAllowed(const QSize& size) {
    // Sides must be positive and below kMaxSide, and the area at most kMaxPixels. The area is
    // computed in 64 bits: 29999 × 29999 is about 900 million, which int holds but which is over
    // the limit, so it is refused.
    return size.width() > 0 && size.height() > 0 && size.width() < DocumentPictures::kMaxSide &&
           size.height() < DocumentPictures::kMaxSide &&
           qint64(size.width()) * size.height() <= DocumentPictures::kMaxPixels;
}

}  // namespace

QByteArray DocumentPictures::KeptBytesOf(const QTextDocument& doc, const QString& name) {
    // The kept bytes are a hash in a document property; a missing entry, or one that is not a
    // QByteArray, gives empty bytes.
    const QVariantHash kept = doc.property(DocumentStream::PictureBytesProperty).toHash();
    const auto found = kept.constFind(name);
    if (found != kept.cend() && found->typeId() == QMetaType::QByteArray)
        return found->toByteArray();
    return {};
}

QByteArray DocumentPictures::BytesOf(const QTextDocument& doc, const QString& name) {
    return DocumentStream::PictureBytes(doc, name);
}

QSet<QString> DocumentPictures::NamesIn(const QTextDocument& doc) {
    QSet<QString> names;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.insert(format.toImageFormat().name());
        }
    return names;
}

QString DocumentPictures::Add(QTextDocument& doc, const QString& name, const QByteArray& bytes) {
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = name;
    // Tries name, then base-2.suffix, base-3.suffix and so on. If "logo.png" holds other bytes and
    // "logo-2.png" is free, the result is "logo-2.png". Empty bytes equal the empty lookup of a
    // free name, so they return that name without being added.
    for (int number = 2;; ++number) {
        const QByteArray present = BytesOf(doc, candidate);
        if (present == bytes)
            return candidate;
        if (present.isEmpty())
            break;
        candidate = info.completeBaseName() + QLatin1Char('-') + QString::number(number) + suffix;
    }
    DocumentStream::AddPicture(doc, candidate, bytes);
    return candidate;
}

bool DocumentPictures::Readable(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return false;
    // QImageReader reads from a device, so the bytes are wrapped in a read-only buffer.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header tells the size before anything large is decoded.
    if (!reader.canRead() || !sizeAllowed(reader.size()))
        return false;
    // The decoded image is checked again against its real size; a failed decode gives a null image
    // and false.
    return WithinLimits(reader.read());
}

bool DocumentPictures::WithinLimits(const QImage& image) {
    return !image.isNull() && sizeAllowed(image.size());
}

QString DocumentPictures::FormatOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is guessed from the content alone; it is empty when no image plugin recognises
    // the bytes.
    return QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
}
