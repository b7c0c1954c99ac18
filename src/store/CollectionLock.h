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
// has named nobody for a while (RemoveUnwrittenLockFile). One writer at a time takes a lock over
// (Qt removes a stale lock file only under the lock file's own ".rmlock"); the others see the
// dead holder until the winner has made its own lock file, and then wait for the winner.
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
        // False when the process on this machine has ended, or its number now belongs to
        // another program: then its lock is taken over. A holder on another machine counts as
        // running.
        bool running() const;
    };

    enum class Outcome { Taken, Held, Failed };

    explicit CollectionLock(const QString& dataFile);
    CollectionLock(const CollectionLock&) = delete;
    CollectionLock& operator=(const CollectionLock&) = delete;

    static QString PathFor(const QString& dataFile) { return dataFile + QStringLiteral(".lock"); }
    const QString& path() const { return m_path; }

    // Takes the lock; while another holds it, waits up to wait for it to be released. When
    // given, shallWait is asked first with the holder: false refuses at once (a holder that
    // keeps the lock for long is not worth waiting for), true waits and may say so. A holder
    // that has ended is never asked about: its lock is taken over, here or by another writer,
    // who is then the holder asked about.
    Outcome take(std::chrono::milliseconds wait,
                 const std::function<bool(const std::optional<Holder>&)>& shallWait = {});
    // After Held: who holds it; nullopt when its lock file could not be read.
    std::optional<Holder> holder() const;
    // How long a takeover by another writer may take before its dead holder counts as the
    // holder after all (a lock file nobody may remove).
    static constexpr std::chrono::milliseconds kTakeOverTime{2000};
    // After Failed: why the lock file could not be made.
    QString failure() const;
    // Released on destruction too.
    void release() { m_lock.unlock(); }

private:
    // While the lock file names a holder that has ended, tries again in short steps: another
    // writer is taking it over, or it is taken over here. The holder named at the end.
    std::optional<Holder> settleTakeOver(bool& taken);

    QString m_path;
    QLockFile m_lock;
};
