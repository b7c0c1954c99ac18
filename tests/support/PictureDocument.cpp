/*
 * Builds test content: a PNG of seeded random pixels, and a saved document stream that holds some
 * text followed by that picture.
 */
#include "support/PictureDocument.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include "documents/DocumentStream.h"
#include "support/RandomBytes.h"

QByteArray NoisePng(int width, int height, quint32 seed) {
    const QByteArray noise = RandomBytes(width * height * 4, seed);
    // Four bytes per pixel give exactly one RGB32 image of width by height. The QImage only
    // borrows noise's buffer, which outlives the save.
    const QImage image(reinterpret_cast<const uchar*>(noise.constData()), width, height,
                       QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray StreamWithPicture(const QString& text, const QString& pictureName,
                             const QByteArray& png) {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(text);
    // The picture is registered under its name before the image format refers to that name.
    DocumentStream::AddPicture(document, pictureName, png);
    QTextImageFormat image;
    image.setName(pictureName);
    cursor.insertImage(image);
    return DocumentStream::Save(document);
}
