#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Files and pictures as tests make and read them.

// The file's bytes; empty when it cannot be read.
QByteArray ReadTestFile(const QString& path);
// Writes the bytes, making the folders on the way; a file that cannot be made fails the test.
void WriteTestFile(const QString& path, const QByteArray& bytes);
// The image encoded as PNG.
QByteArray PngBytes(const QImage& image);
