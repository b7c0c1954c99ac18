#pragma once

#include <QByteArray>

#include "store/SqliteDb.h"

// One value of a blob column opened for reading or writing in pieces, so a large value is never
// held whole. The value's size is fixed while it is open: a new value is first made with
// zeroblob(N) of the size it will have, then written piece by piece. Errors throw DbError.
class SqliteBlob {
public:
    enum class Access { Read, Write };

    // The names must be plain names. Throws DbError when the row is gone or the value is NULL.
    SqliteBlob(SqliteDb& db, const char* table, const char* column, qint64 row, Access access);
    ~SqliteBlob();
    SqliteBlob(const SqliteBlob&) = delete;
    SqliteBlob& operator=(const SqliteBlob&) = delete;

    qint64 size() const { return m_size; }
    // count bytes from offset; the range must lie within the value.
    QByteArray read(qint64 offset, int count) const;
    void write(qint64 offset, const QByteArray& bytes);

private:
    struct sqlite3_blob* m_blob = nullptr;
    qint64 m_size = 0;
};
