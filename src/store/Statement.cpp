/*
 * Wraps one prepared statement: values are bound by parameter index, rows are stepped through and
 * their columns read, and reset readies the statement for reuse. check turns a failing code into a
 * DbError with the connection's message. run steps to the end, then resets and clears bindings.
 */
#include "store/Statement.h"

#include <sqlite3.h>

#include "store/DbError.h"

Statement::Statement(sqlite3* db, const char* sql) : m_db(db) {
    check(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

// The moved-from statement keeps no handle, so only one destructor finalizes it.
Statement::Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt) {
    other.m_stmt = nullptr;
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK)
        throw DbError(sqlite3_errmsg(m_db), rc);
}

Statement& Statement::bind(int index, int value) {
    check(sqlite3_bind_int(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, qint64 value) {
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, because utf8 is gone once bind returns.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& blob) {
    // An empty but non-null blob must stay non-null, so never pass a null pointer.
    static const char empty = 0;
    const char* data = blob.isEmpty() ? &empty : blob.constData();
    check(sqlite3_bind_blob(m_stmt, index, data, static_cast<int>(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is built before the reset, since the reset may change the connection's message.
    const DbError error(sqlite3_errmsg(m_db), rc);
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    // Clearing sets every parameter back to NULL, so a value bound for one run does not carry into
    // the next.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnInt(int column) const {
    return sqlite3_column_int(m_stmt, column);
}

qint64 Statement::columnInt64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

QString Statement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return QString();
    // The length is taken from the engine after the text call, so the conversion does not stop at
    // an embedded NUL.
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView Statement::columnUtf8(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

QByteArray Statement::columnBlob(int column) const {
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    // The engine returns a null pointer for a zero-length blob as well as for NULL, so both give
    // an empty array.
    if (!data)
        return QByteArray();
    return QByteArray(static_cast<const char*>(data), size);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}
