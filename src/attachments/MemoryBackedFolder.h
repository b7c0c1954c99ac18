#pragma once

#include <QString>

// A folder of this run's own in memory-backed storage, for files that must never reach a disk
// (the temporary copies of a protected node's attachments): made in the user's runtime folder
// ($XDG_RUNTIME_DIR, which belongs to the user alone) or, without one, in /dev/shm when that is
// a memory file system; 0700, with a name no one can guess or take first. Removed with what is
// left in it when the object goes.
class MemoryBackedFolder {
public:
    MemoryBackedFolder() = default;
    ~MemoryBackedFolder();
    MemoryBackedFolder(const MemoryBackedFolder&) = delete;
    MemoryBackedFolder& operator=(const MemoryBackedFolder&) = delete;

    // The folder, made at the first call; empty when there is no memory-backed storage to make
    // it in (then nothing is written anywhere).
    QString path();
    // Removes the folder and everything in it; the next path() makes a new one.
    void remove();

    // Where such folders are made: the runtime folder, /dev/shm, or empty when neither will do.
    static QString Parent();

private:
    QString m_path;
};
