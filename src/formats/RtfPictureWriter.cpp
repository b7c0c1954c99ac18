/*
 * Writes picture bytes as an RTF \pict group. PNG and JPEG, recognised by their signatures, pass
 * through unchanged, and anything else Qt can decode is re-encoded as PNG. The pixel size is read
 * from the kept bytes' header, and it completes the size on the page before the group's controls
 * and hex data are written.
 */
#include "formats/RtfPictureWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "formats/RtfFormats.h"
#include "formats/RtfOutput.h"

namespace {

bool isPng(const QByteArray& bytes) {
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

bool isJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xff\xd8\xff");
}

// The pixel size from the picture's header, without decoding it.
QSize pixelSizeOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

QByteArray asPng(const QByteArray& bytes) {
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A side given alone keeps the picture's proportions: a shown width of 192 for a 400x300 picture
// gives 192x144. qMax keeps a zero pixel side from dividing by zero.
QSizeF shownSize(QSizeF shown, QSize pixels) {
    if (shown.width() > 0 && shown.height() > 0)
        return shown;
    if (shown.width() > 0)
        return {shown.width(), shown.width() * pixels.height() / qMax(1, pixels.width())};
    if (shown.height() > 0)
        return {shown.height() * pixels.width() / qMax(1, pixels.height()), shown.height()};
    return QSizeF(pixels);
}

}  // namespace

namespace RtfPictureWriter {

bool Write(RtfOutput& out, const QByteArray& bytes, QSizeF shown) {
    const QByteArray kept = isPng(bytes) || isJpeg(bytes) ? bytes : asPng(bytes);
    const QSize pixels = pixelSizeOf(kept);
    // This is checked before out.open(), so when the bytes give no readable picture nothing at all
    // is written.
    if (kept.isEmpty() || !pixels.isValid())
        return false;
    const QSizeF size = shownSize(shown, pixels);
    out.open();
    out.control("pict");
    // The blip word follows the kept bytes, so a converted picture is marked as PNG.
    out.control(isJpeg(kept) ? "jpegblip" : "pngblip");
    out.control("picw", pixels.width());
    out.control("pich", pixels.height());
    out.control("picwgoal", RtfFormats::Twips(size.width()));
    out.control("pichgoal", RtfFormats::Twips(size.height()));
    out.hex(kept);
    out.close();
    return true;
}

}  // namespace RtfPictureWriter
