#pragma once

#include <QString>

// The collection inside a backup archive, taken out into a file beside the collection file and
// checked before anything else is touched: the archive opens, holds data.fnd, and that file opens
// as a collection with its tables, which the engine's integrity check finds sound. The file is
// removed with this object unless it has taken the collection's place. Failures throw
// std::runtime_error with the reason; nothing is left behind then.
class RestoredCollection {
public:
    RestoredCollection(const QString& archive, const QString& dataFile);
    ~RestoredCollection();
    RestoredCollection(const RestoredCollection&) = delete;
    RestoredCollection& operator=(const RestoredCollection&) = delete;

    // The temporary files of restores are named so: data.fnd.restore.XXXXXX.
    static QString TemporaryPattern(const QString& dataFile);

    const QString& path() const { return m_path; }
    int nodeCount() const { return m_nodeCount; }
    // It is the collection file now: nothing to remove.
    void placed() { m_path.clear(); }

private:
    void extract(const QString& archive);
    void check();

    QString m_path;
    int m_nodeCount = 0;
};
