#include "cli/ProgramLock.h"

#include <QLockFile>

#include "config/AppPaths.h"

bool ProgramIsRunning() {
    QLockFile lock(AppPaths::instanceLockPath());
    // As in the program: the lock of an instance that no longer exists is taken over.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    // Also when the lock cannot be examined at all (no runtime folder, no rights): writing is
    // only safe when the lock was actually obtained.
    return true;
}
