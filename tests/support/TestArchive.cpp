/*
 * Writes a ZIP archive of the entries in QMap key order, each stored uncompressed; ZIP_TRUNCATE
 * replaces any archive already at the path, and a failed open, add or close fails the test.
 */
#include "support/TestArchive.h"

#include <zip.h>

#include <QFile>
#include <QTest>

void WriteTestArchive(const QString& path, const QMap<QString, QByteArray>& entries) {
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY2(zip, qPrintable(path));
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // The source is not a copy, and the archive is written at zip_close, so each entry's bytes
        // must stay alive in entries until then.
        zip_source_t* source =
            zip_source_buffer(zip, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        const zip_int64_t index = zip_file_add(zip, it.key().toUtf8().constData(), source, 0);
        QVERIFY2(index >= 0, qPrintable(it.key()));
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QVERIFY2(zip_close(zip) == 0, qPrintable(path));
}
