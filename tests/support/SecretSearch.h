#pragma once

#include <QByteArray>
#include <QString>

// Whether bytes of a protected node can be read from a collection file without its password:
// searched in the file as it lies and in every blob of every table, inflated as a stored body
// (a 4-byte length, then zlib) where it inflates.
bool CollectionFileHolds(const QString& dataFile, const QByteArray& secret);
