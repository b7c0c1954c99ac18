/*
 * Saves a snapshot in one of two ways: BMP goes through Qt's image writer, while JPEG is first
 * encoded in memory by EncodeJpeg and then written out as raw bytes.
 */
#include "snapshots/SnapshotFile.h"

#include <QFile>
#include <QImageWriter>

#include "snapshots/JpegWriter.h"

namespace SnapshotFile {

namespace {

constexpr int kJpegQuality = 90;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write or a failed flush counts as failure; closing can still record an error, so the
    // device's error state is checked after close.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

}  // namespace

QString NameFor(const QString& typed, Kind kind) {
    const QString extension =
        kind == Kind::Bitmap ? QStringLiteral(".bmp") : QStringLiteral(".jpg");
    // The text may appear anywhere in the name, e.g. "a.jpg.bak" is kept as typed.
    return typed.contains(extension) ? typed : typed + extension;
}

bool Save(const QImage& picture, const QString& path, Kind kind) {
    if (kind == Kind::Bitmap) {
        QImageWriter writer(path, "bmp");
        return writer.write(picture);
    }
    // An empty encoding means the encoder failed, so no file is opened or truncated.
    const QByteArray jpeg = EncodeJpeg(picture, kJpegQuality);
    return !jpeg.isEmpty() && writeFile(path, jpeg);
}

}  // namespace SnapshotFile
