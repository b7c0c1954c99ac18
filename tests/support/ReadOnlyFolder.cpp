/*
 * Makes a folder read-only for one scope. The constructor saves its permissions and keeps only
 * read and execute bits, and as root also sets the immutable flag; the destructor undoes both in
 * reverse order.
 */
#include "support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>

namespace {

bool setImmutable(const QString& path, bool immutable) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; every other attribute flag read by FS_IOC_GETFLAGS is
        // written back as it was.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path)
    : m_path(path), m_permissions(QFile::permissions(path)) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::ExeOther);
    // An effective uid of 0 is root, whom mode bits do not stop; m_immutable records success, so
    // the destructor clears only a flag that was actually set.
    if (::geteuid() == 0)
        m_immutable = setImmutable(path, true);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Cleared before the permissions are restored, since an immutable folder refuses permission
    // changes.
    if (m_immutable)
        setImmutable(m_path, false);
    QFile::setPermissions(m_path, m_permissions);
}

bool ReadOnlyFolder::holds() const {
    QFile probe(m_path + QStringLiteral("/write-probe"));
    // A file that cannot be opened for writing means the folder refuses new entries.
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.remove();
    return false;
}
