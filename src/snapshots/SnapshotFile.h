#pragma once

#include <QImage>
#include <QString>

// Saving a snapshot as a JPEG (quality 90) or BMP file.
namespace SnapshotFile {

enum class Kind { Jpeg, Bitmap };

// The name as typed, with ".jpg" or ".bmp" appended unless the name holds that text anywhere;
// the letter case counts, so "notes.JPG" becomes "notes.JPG.jpg".
QString NameFor(const QString& typed, Kind kind);
// Writes the file; false when it cannot be made or written in full. A file that was begun
// stays as far as it was written.
bool Save(const QImage& picture, const QString& path, Kind kind);

}  // namespace SnapshotFile
