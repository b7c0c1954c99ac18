#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement with bound values; finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    Statement& bind(int index, int value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const QByteArray& blob);
    Statement& bindNull(int index);

    // Advances to the next row; false at the end. Errors throw DbError.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int columnInt(int column) const;  // NULL reads 0
    qint64 columnInt64(int column) const;
    QString columnText(int column) const;  // NULL reads empty
    // The text's UTF-8 bytes as stored, valid until the next step; NULL reads empty.
    QByteArrayView columnUtf8(int column) const;
    QByteArray columnBlob(int column) const;
    bool isNull(int column) const;

private:
    void check(int rc) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};
