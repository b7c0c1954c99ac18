#include "attachments/MemoryBackedFolder.h"

#include <QDir>
#include <QFile>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// A folder of this user's alone: owned by them, no one else may enter it.
bool isPrivateFolder(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isMemoryFileSystem(const QByteArray& path) {
    struct statfs info {};
    return ::statfs(path.constData(), &info) == 0 &&
           (info.f_type == TMPFS_MAGIC || info.f_type == RAMFS_MAGIC);
}

}  // namespace

MemoryBackedFolder::~MemoryBackedFolder() {
    remove();
}

QString MemoryBackedFolder::Parent() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    if (isMemoryFileSystem("/dev/shm"))
        return QStringLiteral("/dev/shm");
    return QString();
}

QString MemoryBackedFolder::path() {
    if (!m_path.isEmpty())
        return m_path;
    const QString parent = Parent();
    if (parent.isEmpty())
        return QString();
    // mkdtemp makes the folder 0700 under a name of its own, never one that is there already.
    QByteArray name = QFile::encodeName(QDir(parent).filePath(QStringLiteral("folionest-XXXXXX")));
    if (::mkdtemp(name.data()))
        m_path = QFile::decodeName(name);
    return m_path;
}

void MemoryBackedFolder::remove() {
    if (m_path.isEmpty())
        return;
    QDir(m_path).removeRecursively();
    m_path.clear();
}
