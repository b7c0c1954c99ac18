#include "store/CollectionLock.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <cerrno>

#include "store/UnwrittenLockFile.h"

QString CollectionLock::Holder::name() const {
    const QString shown = isProgram() ? QStringLiteral("Folionest") : executable;
    return host.isEmpty() ? shown : QStringLiteral("%1 on host %2").arg(shown, host);
}

QString CollectionLock::Holder::describe() const {
    return QStringLiteral("%1 (process %2)").arg(name()).arg(pid);
}

bool CollectionLock::Holder::running() const {
    if (!host.isEmpty())
        return true;
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return false;
    // As Qt judges it: a number taken by another program is a holder that has ended. Unknown
    // (another user's process): running.
    QString image = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // An executable replaced on the disk while it runs (a new build) still runs.
    if (image.endsWith(QLatin1String(" (deleted)")))
        image.chop(10);
    return image.isEmpty() || QFileInfo(image).fileName() == executable;
}

CollectionLock::CollectionLock(const QString& dataFile)
    : m_path(PathFor(dataFile)), m_lock(m_path) {
    // Held for as long as a run lasts: only a holder that no longer runs gives it up, never
    // its age.
    m_lock.setStaleLockTime(0);
}

CollectionLock::Outcome CollectionLock::take(
    std::chrono::milliseconds wait,
    const std::function<bool(const std::optional<Holder>&)>& shallWait) {
    const QDeadlineTimer deadline(wait);
    const auto takeOverUnwritten = [this] {
        return m_lock.error() == QLockFile::LockFailedError &&
               RemoveUnwrittenLockFile(m_lock, m_path, kUnwrittenLockStaleAfter) &&
               m_lock.tryLock(0);
    };
    if (m_lock.tryLock(0) || takeOverUnwritten())
        return Outcome::Taken;
    if (m_lock.error() != QLockFile::LockFailedError)
        return Outcome::Failed;
    bool taken = false;
    const std::optional<Holder> named = settleTakeOver(taken);
    if (taken)
        return Outcome::Taken;
    if (m_lock.error() != QLockFile::LockFailedError)
        return Outcome::Failed;
    const auto left = std::chrono::milliseconds(deadline.remainingTime());
    if (left.count() > 0 && (!shallWait || shallWait(named)) &&
        (m_lock.tryLock(int(left.count())) || takeOverUnwritten()))
        return Outcome::Taken;
    return m_lock.error() == QLockFile::LockFailedError ? Outcome::Held : Outcome::Failed;
}

std::optional<CollectionLock::Holder> CollectionLock::settleTakeOver(bool& taken) {
    constexpr int kStepMs = 20;
    const QDeadlineTimer settled(kTakeOverTime);
    std::optional<Holder> named = holder();
    while (named && !named->running() && !settled.hasExpired()) {
        if (m_lock.tryLock(kStepMs)) {
            taken = true;
            return std::nullopt;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            return named;
        named = holder();
    }
    return named;
}

std::optional<CollectionLock::Holder> CollectionLock::holder() const {
    Holder holder;
    // A holder writes its lock file just after making it; met in between, it is read again a
    // moment later.
    for (int attempt = 0; !m_lock.getLockInfo(&holder.pid, &holder.host, &holder.executable);
         ++attempt) {
        if (attempt == 5 || !QFileInfo::exists(m_path))
            return std::nullopt;
        QThread::msleep(20);
    }
    if (holder.host == QSysInfo::machineHostName())
        holder.host.clear();
    return holder;
}

QString CollectionLock::failure() const {
    const QString shown = QDir::toNativeSeparators(m_path);
    return m_lock.error() == QLockFile::PermissionError
               ? QStringLiteral("the lock file %1 cannot be made: permission denied").arg(shown)
               : QStringLiteral("the lock file %1 cannot be made").arg(shown);
}
