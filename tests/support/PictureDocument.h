#pragma once

#include <QByteArray>
#include <QString>

// A PNG of noise, the same for the same seed: its bytes do not compress, so a sample of them is
// found wherever they lie.
QByteArray NoisePng(int width, int height, quint32 seed);

// A document stream of text followed by the picture png, named pictureName.
QByteArray StreamWithPicture(const QString& text, const QString& pictureName,
                             const QByteArray& png);
