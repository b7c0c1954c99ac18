/*
 * Maps an SQLite result code to the coarse kind callers react to.
 */
#include "store/DbError.h"

#include <sqlite3.h>

DbError::Kind DbError::KindOf(int code) {
    // The mask keeps the primary code, so extended codes fall into their base case.
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return Kind::ReadOnly;
        case SQLITE_FULL:
            return Kind::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Kind::Busy;
        default:
            return Kind::Other;
    }
}
