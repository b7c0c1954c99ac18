/*
 * Puts a checked restored collection in the place of the collection file. Before that, it keeps
 * the current file under KeptPath through FileCopy::Replace, so a failure before the final rename
 * leaves the collection untouched. Replace refuses while an engine journal lies beside the file.
 * It gives the restored file the old mode, renames it over the name and then marks the
 * RestoredCollection placed. PutBack works the other way, from the kept file. RemoveLeftovers
 * deletes stale temporary files of both steps.
 */
#include "maintenance/CollectionRestore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include "maintenance/CollectionBackup.h"
#include "maintenance/FileCopy.h"
#include "maintenance/RestoredCollection.h"

namespace {

std::runtime_error failure(const QString& reason) {
    return std::runtime_error(reason.toStdString());
}

// The engine's journal of changes not yet completed belongs to the file of that name: beside a
// restored file it would be played into it.
void requireNoJournal(const QString& dataFile) {
    // Either file existing is enough to refuse, before anything has been touched.
    for (const char* suffix : {"-journal", "-wal"}) {
        const QString journal = dataFile + QLatin1String(suffix);
        if (QFileInfo::exists(journal))
            throw failure(QStringLiteral("the collection has changes that were never completed "
                                         "(%1); start Folionest once and close it, then restore")
                              .arg(QFileInfo(journal).fileName()));
    }
}

// The restored file gets the access rights of the file it replaces.
void takeOverMode(const QString& from, const QString& to) {
    struct stat info;
    if (::stat(QFile::encodeName(from).constData(), &info) == 0)
        ::chmod(QFile::encodeName(to).constData(), info.st_mode & 07777);
}

}  // namespace

void CollectionRestore::Replace(const QString& dataFile, RestoredCollection& restored) {
    requireNoJournal(dataFile);
    const bool current = QFileInfo::exists(dataFile);
    if (current) {
        // Kept before the rename: if this throws, the collection file is untouched. Once the
        // rename replaces the name, the old collection lives on only under the kept name.
        FileCopy::Replace(dataFile, KeptPath(dataFile));
        takeOverMode(dataFile, restored.path());
    }
    // If the rename fails, restored still owns its path and removes it; the kept copy stays.
    if (::rename(QFile::encodeName(restored.path()).constData(),
                 QFile::encodeName(dataFile).constData()) != 0)
        throw failure(
            QStringLiteral("it cannot take the place of %1 (%2)")
                .arg(QFileInfo(dataFile).fileName(), QString::fromLocal8Bit(std::strerror(errno))));
    // Only after the rename succeeded, or the destructor would delete the new collection file.
    restored.placed();
    FileCopy::SyncFolder(QFileInfo(dataFile).absolutePath());
}

void CollectionRestore::PutBack(const QString& dataFile) {
    FileCopy::Replace(KeptPath(dataFile), dataFile);
    FileCopy::SyncFolder(QFileInfo(dataFile).absolutePath());
}

void CollectionRestore::RemoveLeftovers(const QString& dataFile) {
    const QFileInfo file(dataFile);
    // A restore still running keeps writing its file; only those left alone for long are gone.
    const QDateTime staleBefore =
        QDateTime::currentDateTime().addSecs(-CollectionBackup::kStaleAfterSeconds);
    // For data.fnd it matches data.fnd.restore.a1B2c3 and data.fnd.before-restore.Zz9900, but
    // never the kept data.fnd.before-restore itself.
    const QRegularExpression leftover(
        QStringLiteral("^%1\\.(restore|before-restore)\\.[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(file.fileName())));
    const QFileInfoList entries =
        QDir(file.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    // The name, ownership by this user and an age over 900 seconds must all hold; a failed remove
    // is ignored.
    for (const QFileInfo& entry : entries)
        if (leftover.match(entry.fileName()).hasMatch() && entry.ownerId() == ::getuid() &&
            entry.lastModified() < staleBefore)
            QFile::remove(entry.filePath());
}
