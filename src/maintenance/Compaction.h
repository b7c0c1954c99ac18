#pragma once

#include <QString>

// Compaction of a collection nobody has open: the engine rewrites the file in place (VACUUM),
// so the collection is never only somewhere else. False when it could not be done; the file is
// then as it was.
bool CompactCollection(const QString& dataFile);
