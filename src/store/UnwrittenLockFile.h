#pragma once

#include <QLockFile>
#include <QString>
#include <chrono>

// Qt takes over the lock file of a holder that no longer runs only when the file names it. A
// holder killed between making the file and writing its lines into it, or a system that went
// down before the lines reached the disk, leaves a file that names nobody and would keep the
// lock taken for good.
//
// Removes the lock file at path (lock's own) when it names no holder, has not changed for
// unchangedFor and no running process keeps it; true when the file is gone. A holder writes its
// lines the moment it has made the file, so a short time is enough.
bool RemoveUnwrittenLockFile(QLockFile& lock, const QString& path,
                             std::chrono::milliseconds unchangedFor);

// How long a lock file may name nobody before it counts as left behind.
inline constexpr std::chrono::milliseconds kUnwrittenLockStaleAfter{2000};
