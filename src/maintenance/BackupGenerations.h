#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The earlier backup archives kept beside FLN_BkFile.zip, which always holds the newest. Before
// a new backup replaces the archive, the archive as it stands is kept under a name that tells
// when it was written, FLN_BkFile-2026-12-13-193005.zip (a second one of the same second gets
// "_2", and so on), so the names sort by date and never collide. Only the newest kept ones stay.
class BackupGenerations {
public:
    // earlierKept: how many earlier archives stay beside the newest; 0 keeps none.
    BackupGenerations(const QString& folder, int earlierKept);

    // The name an archive written at that moment is kept under, before any "_N".
    static QString DatedName(const QDateTime& written);
    // The earlier archives in the folder, newest first (file names).
    static QStringList List(const QString& folder);

    // Keeps the current archive under its dated name; the path of that copy, empty when there
    // is no archive or none is to be kept. Throws std::runtime_error when it cannot be kept.
    QString keepCurrent();
    // Takes back a copy keepCurrent made, after the new archive could not be written: the
    // current archive is still the newest.
    static void Discard(const QString& keptCopy);
    // Removes the earlier archives beyond the newest earlierKept; one that cannot be removed
    // stays until the next backup.
    void prune() const;

private:
    QString m_folder;
    int m_earlierKept;
};
