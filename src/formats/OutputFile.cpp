#include "formats/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool fail(QString* error, const QString& path, const QString& reason) {
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(shown(path), reason);
    return false;
}

// A name for one of the descriptors this process holds open: what it is open on is the target,
// whatever kind of file that is (standard output redirected to a file included).
bool namesOwnDescriptor(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString ownFolder = QStringLiteral("/proc/%1/fd/").arg(getpid());
    return clean == QLatin1String("/dev/stdout") || clean == QLatin1String("/dev/stderr") ||
           clean.startsWith(QLatin1String("/dev/fd/")) ||
           clean.startsWith(QLatin1String("/proc/self/fd/")) ||
           clean.startsWith(QLatin1String("/proc/thread-self/fd/")) || clean.startsWith(ownFolder);
}

bool writeReplacing(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    return fail(error, path, file.errorString());
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// A reader that has gone away makes a write fail with EPIPE instead of ending the program by
// SIGPIPE; the signal raised meanwhile is taken back before the mask is restored.
class BrokenPipeAsError {
public:
    BrokenPipeAsError() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    ~BrokenPipeAsError() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            const timespec now{0, 0};
            sigtimedwait(&m_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    BrokenPipeAsError(const BrokenPipeAsError&) = delete;
    BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_previous;
};

bool writeAll(int fd, const QByteArray& bytes, int& cause) {
    const BrokenPipeAsError guard;
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            cause = written < 0 ? errno : EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool writeStream(const QString& path, const QByteArray& bytes, QString* error) {
    // Opened as it is: no file is made in its place, nothing already written is cut off.
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return fail(error, path, systemError(errno));
    int cause = 0;
    const bool written = writeAll(fd, bytes, cause);
    if (close(fd) != 0 && written && errno != EINTR)
        cause = errno;
    if (cause != 0)
        return fail(error, path, systemError(cause));
    return true;
}

}  // namespace

namespace OutputFile {

Kind KindOf(const QString& path, QString* why) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return Kind::File;  // a new file; or the write says what is in the way
    if (S_ISDIR(status.st_mode)) {
        if (why)
            *why = QStringLiteral("it is a folder");
        return Kind::Refused;
    }
    if (namesOwnDescriptor(path) || S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))
        return Kind::Stream;
    if (S_ISREG(status.st_mode))
        return Kind::File;
    if (why)
        *why = QStringLiteral("it is neither a file, a pipe nor a terminal");
    return Kind::Refused;
}

bool Write(const QString& path, const QByteArray& bytes, QString* error) {
    QString why;
    switch (KindOf(path, &why)) {
        case Kind::File:
            return writeReplacing(path, bytes, error);
        case Kind::Stream:
            return writeStream(path, bytes, error);
        case Kind::Refused:
            break;
    }
    return fail(error, path, why);
}

}  // namespace OutputFile
