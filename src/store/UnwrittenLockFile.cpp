#include "store/UnwrittenLockFile.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

enum class Found { Gone, LeftBehind, Kept };

Found look(const QLockFile& lock, const QString& path, std::chrono::milliseconds unchangedFor) {
    qint64 pid = 0;
    QString host;
    QString executable;
    if (lock.getLockInfo(&pid, &host, &executable))
        return Found::Kept;
    const QFileInfo info(path);
    if (!info.exists())
        return Found::Gone;
    // A file changed in the future is left alone: its age cannot be told.
    if (info.lastModified().msecsTo(QDateTime::currentDateTime()) < unchangedFor.count())
        return Found::Kept;
    return Found::LeftBehind;
}

}  // namespace

bool RemoveUnwrittenLockFile(QLockFile& lock, const QString& path,
                             std::chrono::milliseconds unchangedFor) {
    const Found first = look(lock, path, unchangedFor);
    if (first != Found::LeftBehind)
        return first == Found::Gone;
    // One remover at a time, under the same lock Qt takes to remove the file of a holder that
    // has ended; looked at again under it, so a file another writer has just made anew in
    // its place is kept.
    QLockFile removing(path + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0))
        return false;
    const Found again = look(lock, path, unchangedFor);
    if (again != Found::LeftBehind)
        return again == Found::Gone;
    // Qt first takes the file's own lock, which a holder still alive keeps.
    return lock.removeStaleLockFile() || !QFileInfo::exists(path);
}
