#pragma once

#include <QString>

#include "store/DbError.h"

#include <QString>

// Compaction of a collection nobody has open: the engine rewrites the file in place (VACUUM),
// so the collection is never only somewhere else. False when it could not be done; the file is
// then as it was.
bool CompactCollection(const QString& dataFile);

// The same, saying why it could not be done.
struct CompactionResult {
    bool done = false;
    DbError::Kind failure = DbError::Kind::Other;
    QString detail;  // the engine's or the file system's own words
};
CompactionResult CompactCollectionExplained(const QString& dataFile);
