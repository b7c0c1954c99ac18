#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// Files and pictures as tests make and read them.

// The file's bytes; empty when it cannot be read.
QByteArray ReadTestFile(const QString& path);
// Writes the bytes, making the folders on the way; a file that cannot be made fails the test.
void WriteTestFile(const QString& path, const QByteArray& bytes);
// The image encoded as PNG.
QByteArray PngBytes(const QImage& image);
// Writes a ZIP archive of the entries, in their order, each stored as it is (a .docx or .odt
// package, whose "mimetype" entry must come first unpacked); a failure fails the test.
void WriteZipTestFile(const QString& path, const QList<QPair<QString, QByteArray>>& entries);
// The entries of a ZIP archive by name; empty when it cannot be read.
QList<QPair<QString, QByteArray>> ReadZipTestFile(const QString& path);
