/*
 * Reads and writes whole files and ZIP archives for tests. Writing failures fail the test through
 * QVERIFY or QFAIL, and reading failures return empty results. ZIP entries are written in list
 * order, each stored uncompressed, and are read back in archive order with their UTF-8 names.
 */
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <zip.h>

QByteArray ReadTestFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteTestFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A QVERIFY failure returns from this helper only; the calling test goes on until one of its
    // own checks fails.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void WriteZipTestFile(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
    // The old file is removed first, because ZIP_EXCL makes zip_open fail on an existing file.
    QFile::remove(path);
    int code = ZIP_ER_OK;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    QVERIFY2(zip, qPrintable(path));
    for (const auto& [name, bytes] : entries) {
        // The archive is written on close: the bytes must live until then.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), bytes.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The source is freed because zip_file_add never took it, and the archive is discarded
            // unwritten before the test fails.
            zip_source_free(source);
            zip_discard(zip);
            QFAIL(qPrintable(QStringLiteral("cannot add ") + name));
        }
        // ZIP_CM_STORE keeps each entry as it is, which the first "mimetype" entry of a .docx or
        // .odt package needs.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QVERIFY2(zip_close(zip) == 0, zip_strerror(zip));
}

QList<QPair<QString, QByteArray>> ReadZipTestFile(const QString& path) {
    QList<QPair<QString, QByteArray>> entries;
    int code = ZIP_ER_OK;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        // An entry that cannot be opened or stat'ed is left out, and the rest are still read.
        if (!file || zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0) {
            if (file)
                zip_fclose(file);
            continue;
        }
        // The buffer is sized from the entry's stat size before it is filled by zip_fread.
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        entries.append({QString::fromUtf8(stat.name), bytes});
    }
    // zip_discard closes the read-only archive without writing anything.
    zip_discard(zip);
    return entries;
}
