/*
 * Runs the backup, compact and restore commands on the collection file that the context's paths
 * name. Every path in a message is shown absolute, with native separators. Bad arguments throw
 * CliUsageError and failed steps throw CliFailure. Backup and Compact open the collection first,
 * so a missing or unusable collection is reported before any work starts.
 */
#include "cli/MaintenanceCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "cli/CliCollection.h"
#include "cli/CliCommands.h"
#include "maintenance/CollectionBackup.h"
#include "maintenance/CollectionRestore.h"
#include "maintenance/Compaction.h"
#include "maintenance/RestoredCollection.h"
#include "store/CollectionDb.h"

namespace {

// Absolute and native, so a message names the file unambiguously whatever the working folder.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

}  // namespace

int MaintenanceCommands::Backup(CliContext& context) {
    // Expects the context to hold at least one argument.
    const QString& folder = context.arguments[0];
    if (folder.isEmpty())
        throw CliUsageError(QStringLiteral("the folder is empty"));
    // Opened and closed at once: a missing or unusable collection gets the usual message.
    context.openCollection();
    // mkpath also makes any missing parent folders; an existing path is used as it is.
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        throw CliFailure(QStringLiteral("the folder %1 could not be made").arg(shown(folder)));
    // backKeep bounds how many earlier archives are kept beside the new one.
    CollectionBackup::Write(context.paths.dataFile(), folder, context.settings.backKeep);
    context.out << shown(QDir(folder).filePath(QString::fromLatin1(CollectionBackup::kArchiveName)))
                << '\n';
    return CliExitOk;
}

int MaintenanceCommands::Compact(CliContext& context) {
    // Opened and closed at once: the engine compacts a file that this process does not hold.
    context.openCollection();
    const QString dataFile = context.paths.dataFile();
    // Taken before compacting, for the report.
    const qint64 before = QFileInfo(dataFile).size();
    const CompactionResult result = CompactCollectionExplained(dataFile);
    // Each failure kind gets a reason a person can act on; Other passes the engine's own detail
    // through.
    if (!result.done) {
        QString why;
        switch (result.failure) {
            case DbError::Kind::ReadOnly:
                why = QStringLiteral("the file or its folder is read-only");
                break;
            case DbError::Kind::DiskFull:
                why = QStringLiteral("the disk is full (compacting needs room for a second copy)");
                break;
            case DbError::Kind::Busy:
                why = QStringLiteral("another program is using it");
                break;
            case DbError::Kind::Other:
                why = result.detail;
                break;
        }
        throw CliFailure(QStringLiteral("%1 could not be compacted and is unchanged: %2")
                             .arg(shown(dataFile), why));
    }
    context.out << shown(dataFile) << ": " << before << " bytes before, "
                << QFileInfo(dataFile).size() << " bytes after\n";
    return CliExitOk;
}

int MaintenanceCommands::Restore(CliContext& context) {
    const QString& archive = context.arguments[0];
    if (archive.isEmpty())
        throw CliUsageError(QStringLiteral("the archive is empty"));
    // Only the program folder must exist; the collection file itself may be absent.
    if (!QFileInfo(context.paths.programFolder()).isDir())
        throw CliFailure(QStringLiteral("no folder %1").arg(shown(context.paths.programFolder())));
    const QString dataFile = context.paths.dataFile();
    // Recorded first, since after Replace the file exists in every case.
    const bool hadCollection = QFileInfo::exists(dataFile);
    int nodes = 0;
    try {
        // Leftovers are removed, the archive is restored and its nodes counted, and only then is
        // the file replaced. A failure at any step becomes one CliFailure naming the archive.
        CollectionRestore::RemoveLeftovers(dataFile);
        RestoredCollection restored(archive, dataFile);
        nodes = restored.nodeCount();
        CollectionRestore::Replace(dataFile, restored);
    } catch (const std::exception& e) {
        throw CliFailure(
            QString::fromUtf8(RestoreError(shown(archive), QString::fromUtf8(e.what())).what()));
    }
    context.out << shown(dataFile) << ": restored from " << shown(archive) << ", " << nodes
                << (nodes == 1 ? " node" : " nodes");
    if (hadCollection)
        context.out << "; the collection it replaced is kept as "
                    << shown(CollectionRestore::KeptPath(dataFile));
    context.out << '\n';
    return CliExitOk;
}
