#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

class SqliteDb;

// A consistent copy of a collection file, taken with the engine's online backup while other
// connections may be writing, and checked before anyone uses it. It lives in a folder of its own
// in the system's temporary folder, removed with the snapshot. Failures throw
// std::runtime_error with the reason.
class CollectionSnapshot {
public:
    // progress receives the share copied so far, 0..1.
    using Progress = std::function<void(double done)>;

    CollectionSnapshot(const QString& dataFile, const Progress& progress);
    CollectionSnapshot(const CollectionSnapshot&) = delete;
    CollectionSnapshot& operator=(const CollectionSnapshot&) = delete;

    const QString& path() const { return m_path; }

private:
    void copy(SqliteDb& source, SqliteDb& target, const Progress& progress);
    static void BeginRead(SqliteDb& source);
    static void Check(SqliteDb& target);

    QTemporaryDir m_dir;
    QString m_path;
};
