/*
 * Opens one command's collection file and turns each way it cannot be opened into a CliFailure
 * that names the file's absolute native path, so every message says which file was meant.
 */
#include "cli/CliCollection.h"

#include <QDir>
#include <QFileInfo>

#include "store/CollectionDb.h"
#include "store/DbError.h"

std::unique_ptr<CollectionDb> OpenCollection(const QString& dataFile, bool forWriting) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(dataFile).absoluteFilePath());
    const QFileInfo info(dataFile);
    // The path is checked before the engine gets it, so a missing file or a folder in its place
    // gets its own message rather than an engine error.
    if (!info.exists())
        throw CliFailure(QStringLiteral("no collection file %1").arg(shown));
    if (!info.isFile())
        throw CliFailure(QStringLiteral("%1 is not a file").arg(shown));
    try {
        auto collection = std::make_unique<CollectionDb>(dataFile);
        if (!forWriting)
            collection->db().exec("PRAGMA query_only = ON");
        return collection;
    } catch (const CollectionOpenError& e) {
        throw CliFailure(QStringLiteral("%1 is not a usable collection: %2")
                             .arg(shown, QString::fromUtf8(e.what())));
    } catch (const DbError& e) {
        throw CliFailure(QStringLiteral("%1 is not a usable collection: %2")
                             .arg(shown, QString::fromUtf8(e.what())));
    }
}
