/*
 * Makes a FIFO and opens its reading end at once without blocking; readWritten later drains
 * whatever writers have put in.
 */
#include "support/NamedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

NamedPipe::NamedPipe(const QString& path) : m_path(path) {
    const QByteArray name = QFile::encodeName(path);
    if (mkfifo(name.constData(), 0600) != 0)
        return;
    m_reader = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_reader >= 0)
        fcntl(m_reader, F_SETPIPE_SZ, 1 << 20);
}

NamedPipe::~NamedPipe() {
    if (m_reader >= 0)
        close(m_reader);
}

QByteArray NamedPipe::readWritten() {
    QByteArray bytes;
    char buffer[4096];
    ssize_t got = 0;
    while (m_reader >= 0 && (got = read(m_reader, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    return bytes;
}

bool NamedPipe::isStillAPipe() const {
    struct stat status {};
    return stat(QFile::encodeName(m_path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}
