#pragma once

#include <QByteArray>

// Bytes that do not compress, the same for the same seed.
QByteArray RandomBytes(int size, quint32 seed);
