/*
 * Checks, opens and reads files by path with POSIX calls, so that only regular files are handed on
 * as QFile objects. Problem and IsRegular only stat the path. Open stats the path, opens it
 * without blocking, checks the open descriptor again and gives it to the QFile, which then owns
 * it. Read builds on Open and bounds the size.
 */
#include "config/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

// Always returns false, so a caller can return its result directly.
bool fail(QString* problem, const QString& reason) {
    if (problem)
        *problem = reason;
    return false;
}

QString systemReason(int error) {
    // ENOENT gets the program's own wording, and any other error gets the system's text.
    return error == ENOENT ? RegularFile::NoSuchFile() : qt_error_string(error);
}

QString kindProblem(mode_t mode) {
    if (S_ISREG(mode))
        return QString();
    // A folder is told apart from a FIFO, device or socket, which all get NotRegular.
    return S_ISDIR(mode) ? RegularFile::NotAFile() : RegularFile::NotRegular();
}

}  // namespace

namespace RegularFile {

bool IsRegular(const QString& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts; a dangling link or any stat error
    // gives false.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

QString Problem(const QString& path) {
    struct stat info {};
    if (path.isEmpty())
        return NoSuchFile();
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return systemReason(errno);
    return kindProblem(info.st_mode);
}

bool Open(const QString& path, QFile& file, QString* problem) {
    if (path.isEmpty())
        return fail(problem, NoSuchFile());
    const QByteArray name = QFile::encodeName(path);
    // A first look spares devices even the opening.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return fail(problem, systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(problem, kindProblem(info.st_mode));
    // Without O_NONBLOCK, opening a FIFO put in its place meanwhile would wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(problem, systemReason(errno));
    // Checking the descriptor itself catches a path that was swapped between the stat above and
    // the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(problem, NotRegular());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the QFile closes fd itself (AutoCloseHandle); on failure the descriptor is closed
    // here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(problem, file.errorString());
    }
    return true;
}

std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, QString* problem) {
    QFile file;
    if (!Open(path, file, problem))
        return std::nullopt;
    // The size known before reading spares reading any of a file that is already too large.
    if (file.size() > maxBytes) {
        fail(problem, TooLarge());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // A read error gives nullopt rather than the bytes read so far.
    if (file.error() != QFileDevice::NoError) {
        fail(problem, file.errorString());
        return std::nullopt;
    }
    // A file that grew while it was read.
    if (bytes.size() > maxBytes) {
        fail(problem, TooLarge());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace RegularFile
