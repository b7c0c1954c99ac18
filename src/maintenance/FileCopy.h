#pragma once

#include <QString>

// A whole file kept under a second name in the same folder, so that the name shows the complete
// file or nothing: a hard link where the file system has them (no bytes are copied, and the
// original name can then be replaced without touching the copy), else a copy written and synced
// under a temporary name (the target's name + ".XXXXXX") first. Failures throw
// std::runtime_error with the reason; the target is then as it was.
class FileCopy {
public:
    // target takes the copy, replacing a file of that name.
    static void Replace(const QString& source, const QString& target);
    // target takes the copy unless that name is taken; false then, and nothing has changed.
    static bool CreateNew(const QString& source, const QString& target);

    // Writes the folder's entries to the disk, so a rename in it outlasts a power cut.
    static void SyncFolder(const QString& folder);
    // Writes the file's bytes to the disk; false when the system refuses.
    static bool SyncFile(const QString& path);

private:
    // A complete, synced copy of source under a temporary name beside target.
    static QString WriteTemporaryCopy(const QString& source, const QString& target);
};
