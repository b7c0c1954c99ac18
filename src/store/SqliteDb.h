#pragma once

#include <QByteArray>
#include <QString>

#include "store/Statement.h"

struct sqlite3;

// One SQLite connection; closed when it goes out of scope. Errors throw DbError.
class SqliteDb {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };
    // Whether the connection may be used from several threads (the engine then locks around
    // every call) or only ever from the one that uses it, which spares those locks on scans.
    enum class Threads { Shared, One };

    SqliteDb(const QString& path, Mode mode, Threads threads = Threads::Shared);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    Statement prepare(const char* sql) { return Statement(m_db, sql); }
    void exec(const char* sql);
    qint64 lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

// Reads the first bytes of one column's blobs row after row without reading the rest of
// them; the handle moves from row to row instead of being opened anew for each.
class BlobPrefixReader {
public:
    // The names must be plain names.
    BlobPrefixReader(SqliteDb& db, const char* table, const char* column);
    ~BlobPrefixReader();
    BlobPrefixReader(const BlobPrefixReader&) = delete;
    BlobPrefixReader& operator=(const BlobPrefixReader&) = delete;

    // At most wanted bytes from the start of the row's value, its whole size in size. Empty
    // with size 0 when the value is NULL or the row is gone.
    QByteArray read(qint64 row, qsizetype wanted, qsizetype* size);

private:
    SqliteDb& m_db;
    const char* m_table;
    const char* m_column;
    struct sqlite3_blob* m_blob = nullptr;
};

// Commits at commit(); rolls back when left without it, so a failing step leaves no half change.
class Transaction {
public:
    explicit Transaction(SqliteDb& db);
    ~Transaction();
    void commit();

private:
    SqliteDb& m_db;
    bool m_open = true;
};
