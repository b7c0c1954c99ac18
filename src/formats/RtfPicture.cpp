/*
 * Turns an RTF picture's hex data into bytes a document can hold. PNG and JPEG data pass through
 * once the size in their header is checked; DIBs and device-dependent bitmaps are decoded and
 * re-encoded as PNG. addHex collects the bytes, documentBytes picks the encoding and reports the
 * pixel size, and shownSize derives the display size from the goal size and scale. Every size must
 * pass saneSize, which caps the pixel count at kMaxPixels.
 */
#include "formats/RtfPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include "formats/RtfTokenizer.h"

namespace {

// The product is taken in 64 bits so a huge width times height cannot overflow before the
// comparison.
bool saneSize(QSize size) {
    return size.isValid() && !size.isEmpty() &&
           qint64(size.width()) * size.height() <= RtfPicture::kMaxPixels;
}

// The size in a PNG or JPEG header, without decoding; invalid when it is not such a picture.
QSize encodedSize(const QByteArray& bytes, const char* format) {
    // size() comes from the header through QImageReader, so the picture is not decoded here.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.canRead() ? reader.size() : QSize();
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A packed DIB (BITMAPINFOHEADER, colours, bits) decoded, when its header is sane and its bits
// are all present.
QImage decodeDib(const QByteArray& dib) {
    // 40 bytes is a BITMAPINFOHEADER, the largest offset read below being 32 plus four bytes.
    if (dib.size() < 40)
        return {};
    const auto* header = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(header);
    const qint32 width = qFromLittleEndian<qint32>(header + 4);
    const qint32 height = qFromLittleEndian<qint32>(header + 8);
    const quint16 bits = qFromLittleEndian<quint16>(header + 14);
    const quint32 compression = qFromLittleEndian<quint32>(header + 16);
    quint32 colorsUsed = qFromLittleEndian<quint32>(header + 32);
    // A negative height means rows stored top down, so only zero and the minimum, whose absolute
    // value does not fit in qint32, are refused.
    if (headerSize < 40 || headerSize > quint32(dib.size()) || width <= 0 || height == 0 ||
        height == std::numeric_limits<qint32>::min())
        return {};
    const qint64 rows = qAbs(qint64(height));
    if (!saneSize(QSize(width, int(rows))) || bits == 0 || bits > 32)
        return {};
    // A palette image that gives no count has 2^bits entries, e.g. 256 for 8 bits.
    if (colorsUsed == 0 && bits <= 8)
        colorsUsed = 1u << bits;
    if (colorsUsed > 256)
        return {};
    // With compression 3 (bit fields) and a plain 40-byte header, three 4-byte colour masks follow
    // the header.
    const qint64 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    // The offset of the bits within the file built below, which puts a 14-byte file header in
    // front of the DIB.
    const qint64 offset = 14 + headerSize + masks + qint64(colorsUsed) * 4;
    // Uncompressed bits must all be there; a header cannot make the decoder allocate more
    // than a small multiple of the bytes given.
    const qint64 stride = ((qint64(width) * bits + 31) / 32) * 4;
    // Rows are padded to 4 bytes: width 10 at 24 bits gives ((240 + 31) / 32) * 4 = 32 bytes a
    // row.
    if (compression == 0 && offset - 14 + stride * rows > dib.size())
        return {};
    // Compressed bits cannot be measured ahead, so the pixel count is bounded by 256 pixels per
    // byte given.
    if (compression != 0 && qint64(width) * rows > qint64(dib.size()) * 256)
        return {};
    // A file header (magic, file size, reserved zero, bits offset) lets Qt's BMP reader load the
    // DIB.
    QByteArray file("BM");
    file.resize(14);
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(0, file.data() + 6);
    qToLittleEndian<quint32>(quint32(offset), file.data() + 10);
    file.append(dib);
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

// A Windows device-dependent bitmap (\wbitmap): rows of bits top down, without colours.
QImage decodeBitmap(const RtfPicture& picture) {
    const int width = picture.widthPixels, height = picture.heightPixels;
    const int bits = picture.bitsPerPixel * qMax(1, picture.planes);
    if (!saneSize(QSize(width, height)) || (bits != 1 && bits != 24 && bits != 32))
        return {};
    // Rows here are padded to 16-bit words: width 10 at 1 bit gives (10 + 15) / 16 * 2 = 2 bytes;
    // a larger bytesPerLine is kept.
    const qint64 minimum = (qint64(width) * bits + 15) / 16 * 2;
    const qint64 stride = picture.bytesPerLine >= minimum ? picture.bytesPerLine : minimum;
    if (stride * height > picture.data.size())
        return {};
    QImage image(width, height, bits == 1 ? QImage::Format_Mono : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    if (bits == 1)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const auto* data = reinterpret_cast<const uchar*>(picture.data.constData());
    for (int y = 0; y < height; ++y) {
        const uchar* line = data + stride * y;
        if (bits == 1) {
            memcpy(image.scanLine(y), line, size_t((width + 7) / 8));
            continue;
        }
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int step = bits / 8;
        // Source bytes run blue, green, red, so they are reversed into QRgb; at 32 bits the step
        // skips the fourth byte.
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(line[x * step + 2], line[x * step + 1], line[x * step]);
    }
    return image;
}

}  // namespace

// Non-hex characters such as line breaks are skipped; the first digit of each pair waits in
// nibble, so an odd last digit stays pending.
void RtfPicture::addHex(QByteArrayView text) {
    for (char c : text) {
        const int value = RtfTokenizer::HexValue(c);
        if (value < 0)
            continue;
        if (pendingNibble)
            data.append(char(nibble * 16 + value));
        else
            nibble = value;
        pendingNibble = !pendingNibble;
    }
}

QByteArray RtfPicture::documentBytes(QByteArray* suffix, QSize* pixels) const {
    *suffix = "png";
    switch (kind) {
        case Kind::Png:
        case Kind::Jpeg: {
            const char* format = kind == Kind::Png ? "png" : "jpeg";
            const QSize size = encodedSize(data, format);
            if (!saneSize(size))
                return {};
            *pixels = size;
            if (kind == Kind::Jpeg)
                *suffix = "jpg";
            return data;
        }
        case Kind::Dib:
        case Kind::Bitmap: {
            const QImage image = kind == Kind::Dib ? decodeDib(data) : decodeBitmap(*this);
            if (image.isNull())
                return {};
            *pixels = image.size();
            return pngOf(image);
        }
        default:
            return {};
    }
}

// Example: goalWidth 1500 twips and scaleX 50 give 1500 / 15 = 100, then 100 * 50 / 100 = 50
// pixels; scales are clamped to 1..10000 percent.
QSize RtfPicture::shownSize(QSize pixels) const {
    // Twips to pixels at 96 per inch: 15 twips a pixel.
    const double width = goalWidth > 0 ? goalWidth / 15.0 : pixels.width();
    const double height = goalHeight > 0 ? goalHeight / 15.0 : pixels.height();
    const QSize shown(qRound(width * qBound(1, scaleX, 10000) / 100.0),
                      qRound(height * qBound(1, scaleY, 10000) / 100.0));
    if (shown == pixels || shown.isEmpty() || !saneSize(shown))
        return {};
    return shown;
}
