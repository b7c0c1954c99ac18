#pragma once

#include <QByteArray>
#include <QString>

// A named pipe (FIFO) made for a test, its reading end held open from the start without
// waiting, so a writer in the same thread never blocks in opening it; what was written is read
// back once the writer has closed it. The pipe holds up to a megabyte unread.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool isOpen() const { return m_reader >= 0; }
    // Everything written so far.
    QByteArray readWritten();
    // The path still names a pipe, not a file put in its place.
    bool isStillAPipe() const;

private:
    QString m_path;
    int m_reader = -1;
};
