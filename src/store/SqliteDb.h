#pragma once

#include <QString>

#include "store/Statement.h"

struct sqlite3;

// One SQLite connection; closed when it goes out of scope. Errors throw DbError.
class SqliteDb {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    SqliteDb(const QString& path, Mode mode);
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
