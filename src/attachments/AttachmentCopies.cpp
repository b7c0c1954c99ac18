/*
 * Writes stored attachments out as temporary copies, one subfolder per attachment id, and
 * remembers each copy's size and modification time in m_copies. ensureCopy first reuses a
 * remembered copy whose size and time still match. Otherwise it fetches the bytes, opens the
 * attachment's folder as a PrivateFolder, compares the file there and writes it only when it
 * differs, then remembers the copy. PrivateFolder works through a directory descriptor with
 * openat, mkdirat and renameat, so each name is resolved inside the folder it has checked.
 */
#include "attachments/AttachmentCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::runtime_error failure(const QString& path, const QString& reason) {
    return std::runtime_error(
        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

std::runtime_error systemFailure(const QString& path) {
    return failure(path, qt_error_string(errno));
}

}  // namespace

AttachmentCopies::PrivateFolder::PrivateFolder(const QString& parent, const QString& name)
    : m_path(QDir(parent).filePath(name)) {
    // The parent is opened first and the entry is made and opened relative to it, so what is
    // checked below is the very folder that is then used.
    const int parentFd =
        ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        throw systemFailure(parent);
    const QByteArray entry = QFile::encodeName(name);
    // Made by this user, for this user alone; one that is there already must be the same.
    if (::mkdirat(parentFd, entry.constData(), 0700) != 0 && errno != EEXIST) {
        const std::runtime_error error = systemFailure(m_path);
        ::close(parentFd);
        throw error;
    }
    // O_NOFOLLOW makes this fail on a symbolic link and O_DIRECTORY on anything that is not a
    // folder.
    m_fd = ::openat(parentFd, entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parentFd);
    struct stat info {};
    // Mode 0700 or 0755 passes; 0775 or a folder owned by another user is refused.
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        if (m_fd >= 0)
            ::close(m_fd);
        throw failure(m_path, QStringLiteral("not a folder of this user's own"));
    }
}

AttachmentCopies::PrivateFolder::~PrivateFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool AttachmentCopies::PrivateFolder::holds(const QByteArray& name,
                                            const QByteArray& content) const {
    // O_NONBLOCK keeps a FIFO of that name from blocking the open; S_ISREG then rejects it.
    const int fd = ::openat(m_fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // A size mismatch settles it without reading; otherwise the loop fills the buffer, retrying on
    // EINTR and giving up on an error or an early end of file.
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == content.size();
    QByteArray present(content.size(), Qt::Uninitialized);
    qsizetype done = 0;
    while (same && done < present.size()) {
        const ssize_t got = ::read(fd, present.data() + done, size_t(present.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        same = got > 0;
        done += got > 0 ? got : 0;
    }
    ::close(fd);
    return same && present == content;
}

void AttachmentCopies::PrivateFolder::write(const QByteArray& name,
                                            const QByteArray& content) const {
    const QString shown = QDir(m_path).filePath(QFile::decodeName(name));
    QByteArray temporary;
    int fd = -1;
    // A name of its own in the folder, made anew (never an existing file or link).
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // A hidden name such as .a.txt.12345; O_EXCL with O_NOFOLLOW fails on any existing entry,
        // so only a name collision is tried again, up to 100 times.
        temporary = "." + name + "." + QByteArray::number(QRandomGenerator::global()->generate());
        fd = ::openat(m_fd, temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw systemFailure(shown);
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t put = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += put;
    }
    // A failing close counts as a failed write, because the data may then not have reached the
    // file.
    const bool written = done == content.size() && ::close(fd) == 0;
    // renameat replaces whatever holds the final name, a link included, in one step and without
    // following it.
    if (!written || ::renameat(m_fd, temporary.constData(), m_fd, name.constData()) != 0) {
        const std::runtime_error error = systemFailure(shown);
        // Only a short write leaves fd open; after a full write close has already been called.
        if (done != content.size())
            ::close(fd);
        ::unlinkat(m_fd, temporary.constData(), 0);
        throw error;
    }
}

QString AttachmentCopies::FileNameOf(const QString& sourcePath) {
    // Cuts at whichever separator comes last; C:\docs\a.txt gives a.txt, and a path with no
    // separator gives -1, so mid(0) keeps it whole.
    const qsizetype cut = std::max(sourcePath.lastIndexOf(u'/'), sourcePath.lastIndexOf(u'\\'));
    const QString name = sourcePath.mid(cut + 1);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("attachment");
    return name;
}

QString AttachmentCopies::copyPath(AttachmentId id, const QString& sourcePath) const {
    return QDir(m_folder).filePath(QString::number(id) + u'/' + FileNameOf(sourcePath));
}

QString AttachmentCopies::ensureCopy(AttachmentId id, const QString& sourcePath,
                                     const std::function<QByteArray()>& bytes) {
    const QString copy = copyPath(id, sourcePath);
    if (isUnchanged(copy))
        return copy;
    // The bytes are fetched before the folder is opened or made.
    const QByteArray content = bytes();
    const PrivateFolder folder = openCopyFolder(id);
    const QByteArray name = QFile::encodeName(FileNameOf(sourcePath));
    if (!folder.holds(name, content))
        folder.write(name, content);
    // Recorded after the write, so the size and time kept are those of the file now in place.
    remember(copy);
    return copy;
}

AttachmentCopies::PrivateFolder AttachmentCopies::openCopyFolder(AttachmentId id) {
    if (!QFileInfo::exists(m_folder)) {
        // Set only when this call makes the folder, so removeCopies later removes only a folder
        // this object created.
        m_madeFolder = true;
        QDir().mkpath(m_folder);
        // Made here: nobody else needs to see into it.
        QFile::setPermissions(
            m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return PrivateFolder(m_folder, QString::number(id));
}
bool AttachmentCopies::isUnchanged(const QString& copy) const {
    const auto known = m_copies.constFind(copy);
    if (known == m_copies.cend())
        return false;
    const QFileInfo info(copy);
    // Any difference, including the copy having become a link, sends ensureCopy on to compare and
    // rewrite.
    return info.exists() && !info.isSymLink() && info.isFile() && info.size() == known->size &&
           info.lastModified().toMSecsSinceEpoch() == known->modifiedMs;
}

void AttachmentCopies::remember(const QString& copy) {
    const QFileInfo info(copy);
    m_copies.insert(copy, {info.size(), info.lastModified().toMSecsSinceEpoch()});
}

void AttachmentCopies::removeCopies() {
    for (auto it = m_copies.cbegin(); it != m_copies.cend(); ++it) {
        QFile::remove(it.key());
        QDir().rmdir(QFileInfo(it.key()).path());  // only when nothing else is in it
    }
    m_copies.clear();
    if (m_madeFolder)
        QDir().rmdir(m_folder);
    m_madeFolder = false;
}

void AttachmentCopies::removeCopy(AttachmentId id, const QString& sourcePath) {
    const QString copy = copyPath(id, sourcePath);
    // It is forgotten first, so removeCopies will not touch this path again.
    m_copies.remove(copy);
    // A link planted in its place goes itself; what it points at stays.
    if (QFileInfo(copy).isFile() || QFileInfo(copy).isSymLink())
        QFile::remove(copy);
    QDir().rmdir(QFileInfo(copy).path());  // only when nothing else is in it
}
