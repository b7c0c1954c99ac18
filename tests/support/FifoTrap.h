#pragma once

#include <QString>
#include <atomic>
#include <thread>

// A FIFO that tells whether anyone opened it for reading. A watcher opens its writing end
// whenever a reader waits there, notes it, and closes it again, so the reader sees the end of
// the file at once: code that wrongly opens the FIFO records the fact and goes on instead of
// waiting for ever, and a test can fail on it rather than hang.
class FifoTrap {
public:
    // Makes the FIFO at path (its folder must exist); a FIFO that cannot be made fails the test.
    explicit FifoTrap(QString path);
    ~FifoTrap();
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    const QString& path() const { return m_path; }
    // Whether a reader opened the FIFO since it was made.
    bool opened() const { return m_opened.load(); }

private:
    void watch();

    QString m_path;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_stop{false};
    std::thread m_watcher;
};
