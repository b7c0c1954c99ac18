#include "maintenance/Compaction.h"

#include <QFileInfo>

#include "store/DbError.h"
#include "store/SqliteDb.h"

bool CompactCollection(const QString& dataFile) {
    if (!QFileInfo(dataFile).isFile())
        return false;
    try {
        SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
        // VACUUM rewrites the file under the engine's journal: a failure or a crash part-way
        // leaves the collection as it was.
        db.exec("VACUUM");
        return true;
    } catch (const DbError&) {
        return false;
    }
}
