#pragma once

#include <QByteArray>
#include <QImage>

// JPEG encoding through libjpeg: 24-bit colour, baseline (not progressive), at the quality
// given (1..100). An empty result when the picture is null or the encoder fails.
QByteArray EncodeJpeg(const QImage& picture, int quality);
