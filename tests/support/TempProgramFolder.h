#pragma once

#include <QString>
#include <QTemporaryDir>

#include "config/AppPaths.h"
#include "store/NodeId.h"

// A throw-away program folder: the shipped language packs and an empty collection,
// so tests run the real code against real files.
class TempProgramFolder {
public:
    enum Content { WithCollection = 1, WithLanguages = 2, Everything = 3 };

    explicit TempProgramFolder(int content = Everything);

    AppPaths paths() const { return AppPaths(m_dir.path()); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString dataFile() const { return paths().dataFile(); }
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// Inserts rows with fixed IDs for loader tests.
void InsertRowWithId(const QString& dataFile, NodeId id, NodeId pid, const QString& caption);
