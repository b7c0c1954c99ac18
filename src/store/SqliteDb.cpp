/*
 * Opens and closes the connection, runs SQL text, groups it into transactions and reads blob
 * prefixes row by row. Each engine failure becomes a DbError with message and code. Transaction
 * and BlobPrefixReader hold a SqliteDb reference, so the connection must outlive them.
 */
#include "store/SqliteDb.h"

#include <sqlite3.h>

#include <algorithm>

#include "store/DbError.h"

SqliteDb::SqliteDb(const QString& path, Mode mode, Threads threads) : m_path(path) {
    int flags = threads == Threads::One ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
        case Mode::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE;
            break;
        case Mode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Mode::Create:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
    }
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The engine usually hands back a handle even when the open fails, so its message is used;
        // with no handle only the code's generic text is left. The handle is closed either way.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(message, rc);
    }
    // Extended codes make DbError::code carry the finer result. A locked database is retried for
    // up to 2000 ms before a call fails as busy.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
}

SqliteDb::~SqliteDb() {
    sqlite3_close_v2(m_db);
}

void SqliteDb::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw DbError(message, sqlite3_errcode(m_db));
    }
}

qint64 SqliteDb::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteDb::changes() const {
    return sqlite3_changes(m_db);
}

Transaction::Transaction(SqliteDb& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, so a busy database fails here rather than at the
    // first write.
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        m_db.exec("ROLLBACK");
    } catch (...) {
        // The engine already rolled back when the failing statement ended the transaction.
    }
}

void Transaction::commit() {
    m_db.exec("COMMIT");
    // m_open is cleared only after COMMIT succeeds, so a failed commit still rolls back in the
    // destructor.
    m_open = false;
}

BlobPrefixReader::BlobPrefixReader(SqliteDb& db, const char* table, const char* column)
    : m_db(db), m_table(table), m_column(column) {}

BlobPrefixReader::~BlobPrefixReader() {
    sqlite3_blob_close(m_blob);
}

QByteArray BlobPrefixReader::read(qint64 row, qsizetype wanted, qsizetype* size) {
    *size = 0;
    // A NULL value or a missing row fails the open or the move as much as an engine error does;
    // all read as no value, and the next row opens a new handle.
    const int moved =
        m_blob ? sqlite3_blob_reopen(m_blob, row)
               : sqlite3_blob_open(m_db.handle(), "main", m_table, m_column, row, 0, &m_blob);
    if (moved != SQLITE_OK) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        return QByteArray();
    }
    const int total = sqlite3_blob_bytes(m_blob);
    // The request is clamped to 0..total: a negative one reads nothing and an oversized one reads
    // the whole value. For example, wanted 100 on a 40-byte value reads 40 bytes and reports size
    // 40.
    const int count = int(std::min<qsizetype>(std::max<qsizetype>(wanted, 0), total));
    QByteArray bytes(count, Qt::Uninitialized);
    const int rc = sqlite3_blob_read(m_blob, bytes.data(), count, 0);
    if (rc != SQLITE_OK)
        throw DbError(sqlite3_errstr(rc), rc);
    *size = total;
    return bytes;
}
