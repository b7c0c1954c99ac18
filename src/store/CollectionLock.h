#pragma once

#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// The lock beside a collection file: data.fnd.lock in the collection's own folder. Whoever
// changes the collection holds it for as long as it may write: the program for its whole run,
// folionest-cli for a command that changes the collection; readers never take it. Beside the
// file, it guards that collection and no other, and only those who may write the collection can
// make it. The lock of a process that no longer runs is taken over, and so is a lock file that
// has named nobody for a while (RemoveUnwrittenLockFile).
class CollectionLock {
public:
    // How long a writer waits for another to finish, as the engine waits for a busy file.
    static constexpr std::chrono::milliseconds kWait{5000};
    // The executables that take the lock, as the lock file names its holder.
    static constexpr const char* kProgramExecutable = "folionest";
    static constexpr const char* kCliExecutable = "folionest-cli";

    // Who holds the lock, as its lock file records it.
    struct Holder {
        QString executable;  // the file name of the holder's executable
        qint64 pid = 0;
        QString host;  // empty: this machine

        bool isProgram() const { return executable == QLatin1String(kProgramExecutable); }
        bool isCli() const { return executable == QLatin1String(kCliExecutable); }
        // "Folionest" for the program, else the executable's name; "on host ..." when the
        // holder runs on another machine (a shared folder).
        QString name() const;
        // name() and the process: "folionest-cli (process 4711)".
        QString describe() const;
    };

    enum class Outcome { Taken, Held, Failed };

    explicit CollectionLock(const QString& dataFile);
    CollectionLock(const CollectionLock&) = delete;
    CollectionLock& operator=(const CollectionLock&) = delete;

    static QString pathFor(const QString& dataFile) { return dataFile + QStringLiteral(".lock"); }
    const QString& path() const { return m_path; }

    // Takes the lock; while another holds it, waits up to wait for it to be released. When
    // given, shallWait is asked first with the holder: false refuses at once (a holder that
    // keeps the lock for long is not worth waiting for), true waits and may say so.
    Outcome take(std::chrono::milliseconds wait,
                 const std::function<bool(const std::optional<Holder>&)>& shallWait = {});
    // After Held: who holds it; nullopt when its lock file could not be read.
    std::optional<Holder> holder() const;
    // After Failed: why the lock file could not be made.
    QString failure() const;
    // Released on destruction too.
    void release() { m_lock.unlock(); }

private:
    QString m_path;
    QLockFile m_lock;
};
