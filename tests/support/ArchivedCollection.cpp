/*
 * Copies the data.fnd entry of a zip archive, read with libzip, into the object's temporary file,
 * which a test then opens by path.
 */
#include "support/ArchivedCollection.h"

#include <zip.h>

#include <QFile>

namespace {

QByteArray entryBytes(const QString& archive, const char* name) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray bytes;
    if (zip_file_t* entry = zip_fopen(zip, name, 0)) {
        char buffer[65536];
        // Reads in 64 KiB chunks until zip_fread returns 0 at the end or -1 on an error; either
        // one ends the loop.
        for (zip_int64_t n; (n = zip_fread(entry, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        zip_fclose(entry);
    }
    zip_close(zip);
    return bytes;
}

}  // namespace

ArchivedCollection::ArchivedCollection(const QString& archive) {
    const QByteArray bytes = entryBytes(archive, "data.fnd");
    if (bytes.isEmpty() || !m_copy.open())
        return;
    m_readable = m_copy.write(bytes) == bytes.size() && m_copy.flush();
    m_copy.close();
}
