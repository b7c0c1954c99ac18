#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Writes a ZIP archive holding these entries (name: bytes), stored without compression, so a
// test can damage an entry's bytes where they stand in the file. One that cannot be written fails
// the test.
void WriteTestArchive(const QString& path, const QMap<QString, QByteArray>& entries);
