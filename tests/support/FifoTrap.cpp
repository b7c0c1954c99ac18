/*
 * Creates a FIFO and runs a thread that keeps trying to open its writing end without blocking. An
 * open succeeds only while a reader is attached, and each success is recorded.
 */
#include "support/FifoTrap.h"

#include <QFile>
#include <QtTest>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FifoTrap::FifoTrap(QString path) : m_path(std::move(path)) {
    const bool made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
    // QVERIFY2 returns from its enclosing function on failure, so it sits in a lambda, which lets
    // the constructor carry on.
    [&] { QVERIFY2(made, qPrintable(QStringLiteral("cannot make the FIFO ") + m_path)); }();
    if (made)
        m_watcher = std::thread([this] { watch(); });
}

FifoTrap::~FifoTrap() {
    m_stop = true;
    if (m_watcher.joinable())
        m_watcher.join();
    QFile::remove(m_path);
}

void FifoTrap::watch() {
    const QByteArray name = QFile::encodeName(m_path);
    while (!m_stop) {
        // Without a reader the writing end does not open (ENXIO).
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            m_opened = true;
            ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
