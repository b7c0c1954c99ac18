#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

// A backup that could not be written; the message names the folder. Any earlier archive is
// left as it was.
class BackupError : public std::runtime_error {
public:
    BackupError(const QString& folder, const QString& reason)
        : std::runtime_error(QStringLiteral("The backup could not be written to %1: %2")
                                 .arg(folder, reason)
                                 .toStdString()),
          m_folder(folder),
          m_reason(reason) {}

    const QString& folder() const { return m_folder; }
    const QString& reason() const { return m_reason; }

private:
    QString m_folder;
    QString m_reason;
};

// The backup archive FLN_BkFile.zip in a folder: one entry data.fnd, a consistent snapshot of the
// collection taken with the engine's online backup, deflated at level 6. An existing archive
// keeps its other entries; the new archive replaces the old one only once it is complete, and the
// old one is then kept beside it under its date (BackupGenerations).
class CollectionBackup {
public:
    static constexpr const char* kArchiveName = "FLN_BkFile.zip";
    static constexpr const char* kEntryName = "data.fnd";
    // A temporary file or folder of a backup that has not changed for this long was left by a
    // backup that was killed; the next backup removes it.
    static constexpr int kStaleAfterSeconds = 15 * 60;

    // progress receives 0..100 while the work runs, on the calling thread.
    using Progress = std::function<void(int percent)>;

    // Writes folder/FLN_BkFile.zip from the collection file dataFile. The folder must exist.
    // earlierKept: how many earlier archives stay beside it (BackKeep); 0 keeps none.
    static void Write(const QString& dataFile, const QString& folder, int earlierKept,
                      const Progress& progress = {});
};
