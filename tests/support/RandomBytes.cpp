/*
 * Fills a buffer of the given size with seeded pseudo-random bytes, so one seed always yields the
 * same bytes.
 */
#include "support/RandomBytes.h"

#include <QRandomGenerator>

QByteArray RandomBytes(int size, quint32 seed) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    for (char& c : bytes) c = char(generator.bounded(256));
    return bytes;
}
