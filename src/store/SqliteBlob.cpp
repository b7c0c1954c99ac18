/*
 * Wraps one engine incremental-blob handle: the constructor opens one value and records its size,
 * read and write copy bytes at an offset inside it, and the destructor closes the handle. Each
 * engine failure becomes a DbError.
 */
#include "store/SqliteBlob.h"

#include <sqlite3.h>

#include "store/DbError.h"

SqliteBlob::SqliteBlob(SqliteDb& db, const char* table, const char* column, qint64 row,
                       Access access) {
    const int rc = sqlite3_blob_open(db.handle(), "main", table, column, row,
                                     access == Access::Write ? 1 : 0, &m_blob);
    if (rc != SQLITE_OK) {
        // The connection's message is copied before the close, so the text thrown describes the
        // failed open.
        const std::string message = sqlite3_errmsg(db.handle());
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        throw DbError(message, rc);
    }
    m_size = sqlite3_blob_bytes(m_blob);
}

SqliteBlob::~SqliteBlob() {
    sqlite3_blob_close(m_blob);
}

QByteArray SqliteBlob::read(qint64 offset, int count) const {
    QByteArray bytes(count, Qt::Uninitialized);
    const int rc = sqlite3_blob_read(m_blob, bytes.data(), count, int(offset));
    if (rc != SQLITE_OK)
        throw DbError(sqlite3_errstr(rc), rc);
    return bytes;
}

void SqliteBlob::write(qint64 offset, const QByteArray& bytes) {
    const int rc = sqlite3_blob_write(m_blob, bytes.constData(), int(bytes.size()), int(offset));
    if (rc != SQLITE_OK)
        throw DbError(sqlite3_errstr(rc), rc);
}
