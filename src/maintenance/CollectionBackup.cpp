#include "maintenance/CollectionBackup.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "maintenance/BackupArchive.h"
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

QString folderError(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("the folder does not exist");
    if (!info.isDir())
        return QStringLiteral("it is not a folder");
    return QString();
}

}  // namespace

void CollectionBackup::Write(const QString& dataFile, const QString& folder,
                             const Progress& progress) {
    const QString shownFolder = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    const auto fail = [&shownFolder](const QString& reason) {
        return BackupError(shownFolder, reason);
    };
    if (const QString reason = folderError(folder); !reason.isEmpty())
        throw fail(reason);
    int reported = 0;
    try {
        stage(progress, reported, 0, 0)(0.0);
        // The archive first: one that cannot be updated is found before the collection is copied.
        BackupArchive archive(QDir(folder).filePath(QString::fromLatin1(kArchiveName)));
        const CollectionSnapshot snapshot(dataFile, stage(progress, reported, 0, kSnapshotEnd));
        archive.putFile(kEntryName, snapshot.path());
        archive.commit(stage(progress, reported, kSnapshotEnd, 100));
    } catch (const std::exception& e) {
        throw fail(QString::fromUtf8(e.what()));
    }
    stage(progress, reported, 100, 100)(1.0);
}
