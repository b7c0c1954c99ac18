#include "store/UnwrittenLockFile.h"

#include <QDateTime>
#include <QFileInfo>

bool RemoveUnwrittenLockFile(QLockFile& lock, const QString& path,
                             std::chrono::milliseconds unchangedFor) {
    qint64 pid = 0;
    QString host;
    QString executable;
    if (lock.getLockInfo(&pid, &host, &executable))
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // A file changed in the future is left alone: its age cannot be told.
    if (info.lastModified().msecsTo(QDateTime::currentDateTime()) < unchangedFor.count())
        return false;
    // Qt first takes the file's own lock, which a holder still alive keeps.
    return lock.removeStaleLockFile() || !QFileInfo::exists(path);
}
