/*
 * Takes data.fnd out of a backup archive into a temporary file beside the collection and proves it
 * usable before anything else changes. The constructor reserves the name, then extract streams the
 * entry while checking the declared size and free disk space, and syncs it. check then opens it as
 * a collection, runs the integrity check, records the node count and sets the journal mode. Any
 * failure deletes the file. Otherwise it lives until placed() clears m_path or the destructor
 * removes it.
 */
#include "maintenance/RestoredCollection.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <memory>
#include <stdexcept>

#include "maintenance/CollectionBackup.h"
#include "maintenance/FileCopy.h"
#include "store/CollectionDb.h"
#include "store/DbError.h"

namespace {

// Room left on the disk beyond the collection, so that restoring never fills it.
constexpr qint64 kSpareBytes = 16 << 20;
constexpr qint64 kChunk = 1 << 20;

std::runtime_error failure(const QString& reason) {
    return std::runtime_error(reason.toStdString());
}

QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString zipErrorText(zip_t* zip) {
    return QString::fromUtf8(zip_error_strerror(zip_get_error(zip)));
}

}  // namespace

RestoredCollection::RestoredCollection(const QString& archive, const QString& dataFile) {
    // The pattern puts the file beside the collection, so CollectionRestore can rename it into
    // place within one folder.
    QTemporaryFile file(TemporaryPattern(dataFile));
    if (!file.open())
        throw failure(QStringLiteral("there is no room for it beside the collection (%1)")
                          .arg(file.errorString()));
    file.close();
    // The file stays after the QTemporaryFile goes; m_path owns it from here.
    file.setAutoRemove(false);
    m_path = file.fileName();
    try {
        extract(archive);
        check();
    } catch (...) {
        QFile::remove(m_path);
        throw;
    }
}

RestoredCollection::~RestoredCollection() {
    // An empty path means placed() handed the file over to the collection.
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

QString RestoredCollection::TemporaryPattern(const QString& dataFile) {
    return dataFile + QStringLiteral(".restore.XXXXXX");
}

void RestoredCollection::extract(const QString& archive) {
    if (!QFileInfo(archive).isFile())
        throw failure(QStringLiteral("there is no such file"));
    // code receives libzip's error number only when zip_open fails.
    int code = ZIP_ER_OK;
    const std::unique_ptr<zip_t, void (*)(zip_t*)> zip(
        zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code),
        zip_discard);
    if (!zip)
        throw failure(
            QStringLiteral("it cannot be read as a ZIP archive (%1)").arg(zipErrorText(code)));
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Looked up by name; an archive without that entry is refused before anything is written.
    if (zip_stat(zip.get(), CollectionBackup::kEntryName, 0, &stat) != 0)
        throw failure(
            QStringLiteral("it holds no %1").arg(QLatin1String(CollectionBackup::kEntryName)));
    const QStorageInfo disk(QFileInfo(m_path).absolutePath());
    // Skipped when the size is not declared or the disk cannot be queried. For example, a 100 MiB
    // entry needs at least 116 MiB free.
    if ((stat.valid & ZIP_STAT_SIZE) && disk.isValid() &&
        disk.bytesAvailable() < qint64(stat.size) + kSpareBytes)
        throw failure(QStringLiteral("the disk has no room for the %1 bytes of its collection")
                          .arg(stat.size));
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(
        zip_fopen(zip.get(), CollectionBackup::kEntryName, 0), zip_fclose);
    if (!entry)
        throw failure(
            QStringLiteral("its %1 cannot be read (%2)")
                .arg(QLatin1String(CollectionBackup::kEntryName), zipErrorText(zip.get())));
    QFile out(m_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw failure(QStringLiteral("the collection cannot be written beside the current one (%1)")
                          .arg(out.errorString()));
    QByteArray buffer(kChunk, '\0');
    qint64 total = 0;
    for (;;) {
        // zip_fread gives the bytes read, 0 at the entry's end, or a negative number on error.
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0)
            // libzip checks the entry's CRC as its end is read.
            throw failure(QStringLiteral("its %1 is damaged (%2)")
                              .arg(QLatin1String(CollectionBackup::kEntryName),
                                   QString::fromUtf8(zip_file_strerror(entry.get()))));
        if (read == 0)
            break;
        total += read;
        // Never more than the archive declares: an entry that inflates beyond is damaged.
        if ((stat.valid & ZIP_STAT_SIZE) && total > qint64(stat.size))
            throw failure(QStringLiteral("its %1 is damaged (longer than it says)")
                              .arg(QLatin1String(CollectionBackup::kEntryName)));
        if (out.write(buffer.constData(), read) != read)
            throw failure(
                QStringLiteral("the collection cannot be written beside the current one (%1)")
                    .arg(out.errorString()));
    }
    // A shorter entry is damaged too: with 1000 declared bytes, reading 999 fails here.
    if ((stat.valid & ZIP_STAT_SIZE) && total != qint64(stat.size))
        throw failure(QStringLiteral("its %1 is damaged (%2 bytes instead of %3)")
                          .arg(QLatin1String(CollectionBackup::kEntryName))
                          .arg(total)
                          .arg(stat.size));
    // close flushes QFile's buffer, so a write error may show only after it; hence the check of
    // error() below.
    out.close();
    // On the disk before it can take the collection's name.
    if (out.error() != QFileDevice::NoError || !FileCopy::SyncFile(m_path))
        throw failure(QStringLiteral("the collection cannot be written beside the current one (%1)")
                          .arg(out.errorString()));
}

void RestoredCollection::check() {
    try {
        // Errors from opening or from the queries below become the same message in the handlers.
        CollectionDb collection(m_path);
        const QStringList problems = collection.integrityProblems();
        if (!problems.isEmpty())
            throw failure(QStringLiteral("its collection is damaged (%1)").arg(problems.first()));
        // Kept for nodeCount(), and read only after the integrity check found nothing.
        m_nodeCount = collection.nodeCount();
        // A collection written in another journal mode comes back in the one this program
        // keeps, with no file of the engine's beside it.
        collection.db().exec("PRAGMA journal_mode = DELETE");
    } catch (const CollectionOpenError& e) {
        throw failure(
            QStringLiteral("its %1 is no usable collection (%2)")
                .arg(QLatin1String(CollectionBackup::kEntryName), QString::fromUtf8(e.what())));
    } catch (const DbError& e) {
        throw failure(
            QStringLiteral("its %1 is no usable collection (%2)")
                .arg(QLatin1String(CollectionBackup::kEntryName), QString::fromUtf8(e.what())));
    }
    // Synced again after the engine has had the file open for writing.
    if (!FileCopy::SyncFile(m_path))
        throw failure(QStringLiteral("the collection cannot be written beside the current one"));
}
