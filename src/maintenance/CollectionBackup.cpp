#include "maintenance/CollectionBackup.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "maintenance/BackupArchive.h"
#include "maintenance/BackupGenerations.h"
#include "maintenance/CollectionSnapshot.h"

namespace {

// Where the snapshot ends on the 0..100 scale, in proportion to the time it takes: copying and
// checking the collection takes about a twentieth of the time that deflating it takes.
constexpr int kSnapshotEnd = 5;

// Reports a stage's share of its work (0..1) as its part of 0..100, never going back.
std::function<void(double)> stage(const CollectionBackup::Progress& progress, int& reported,
                                  int from, int to) {
    return [&progress, &reported, from, to](double done) {
        const int percent = from + int((to - from) * std::clamp(done, 0.0, 1.0));
        reported = std::max(reported, percent);
        if (progress)
            progress(reported);
    };
}

// The newest change in a file or anywhere in a folder: a backup still running keeps changing
// what it writes.
QDateTime lastChange(const QFileInfo& info) {
    QDateTime newest = info.lastModified();
    if (info.isDir())
        for (const QFileInfo& inner : QDir(info.filePath())
                                          .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                         QDir::Hidden | QDir::System))
            newest = std::max(newest, inner.lastModified());
    return newest;
}

// Removes what killed backups left behind: the archive writer's partial copies beside the
// archive ("FLN_BkFile.zip.XXXXXX"), partial copies of earlier archives being kept
// ("FLN_BkFile-2026-12-13-193005.zip.XXXXXX") and collection snapshots in the temporary folder
// ("folionest-backup-XXXXXX"). Only this user's, and only those no backup has touched lately.
void removeStaleLeftovers(const QString& folder) {
    const QDateTime staleBefore =
        QDateTime::currentDateTime().addSecs(-CollectionBackup::kStaleAfterSeconds);
    const auto removeIfStale = [&](const QDir& dir, const QRegularExpression& name) {
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                              QDir::System | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            if (!name.match(entry.fileName()).hasMatch() || entry.ownerId() != ::getuid() ||
                lastChange(entry) >= staleBefore)
                continue;
            if (entry.isDir())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    };
    static const QRegularExpression partialArchive(
        QStringLiteral("^FLN_BkFile(-[0-9_-]+)?\\.zip\\.[A-Za-z0-9]{6}$"));
    static const QRegularExpression snapshot(QStringLiteral("^folionest-backup-[A-Za-z0-9]{6}$"));
    removeIfStale(QDir(folder), partialArchive);
    removeIfStale(QDir::temp(), snapshot);
}

QString folderError(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("the folder does not exist");
    if (!info.isDir())
        return QStringLiteral("it is not a folder");
    return QString();
}

}  // namespace

void CollectionBackup::Write(const QString& dataFile, const QString& folder, int earlierKept,
                             const Progress& progress) {
    const QString shownFolder = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    const auto fail = [&shownFolder](const QString& reason) {
        return BackupError(shownFolder, reason);
    };
    if (const QString reason = folderError(folder); !reason.isEmpty())
        throw fail(reason);
    removeStaleLeftovers(folder);
    int reported = 0;
    try {
        stage(progress, reported, 0, 0)(0.0);
        // The archive first: one that cannot be updated is found before the collection is copied.
        BackupArchive archive(QDir(folder).filePath(QString::fromLatin1(kArchiveName)));
        const CollectionSnapshot snapshot(dataFile, stage(progress, reported, 0, kSnapshotEnd));
        archive.putFile(kEntryName, snapshot.path());
        // Kept before the commit replaces it, so at no moment is the earlier archive gone.
        BackupGenerations generations(folder, earlierKept);
        const QString kept = generations.keepCurrent();
        try {
            archive.commit(stage(progress, reported, kSnapshotEnd, 100));
        } catch (...) {
            BackupGenerations::Discard(kept);
            throw;
        }
        generations.prune();
    } catch (const std::exception& e) {
        throw fail(QString::fromUtf8(e.what()));
    }
    stage(progress, reported, 100, 100)(1.0);
}
