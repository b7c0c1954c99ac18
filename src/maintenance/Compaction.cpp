#include "maintenance/Compaction.h"

#include <QFileInfo>

#include "store/DbError.h"
#include "store/SqliteDb.h"

bool CompactCollection(const QString& dataFile) {
    return CompactCollectionExplained(dataFile).done;
}

CompactionResult CompactCollectionExplained(const QString& dataFile) {
    if (!QFileInfo(dataFile).isFile())
        return {false, DbError::Kind::Other, QStringLiteral("there is no such file")};
    try {
        SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
        // VACUUM rewrites the file under the engine's journal: a failure or a crash part-way
        // leaves the collection as it was.
        db.exec("VACUUM");
        return {true, DbError::Kind::Other, QString()};
    } catch (const DbError& e) {
        return {false, e.kind(), QString::fromUtf8(e.what())};
    }
}
