#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>
#include <QtTest>
#include <thread>

#include "store/CollectionLock.h"
#include "store/UnwrittenLockFile.h"
#include "support/TempProgramFolder.h"

namespace {

// A process that runs until it is killed; its number.
qint64 startSleeper(QProcess& process) {
    process.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    return process.waitForStarted() ? process.processId() : 0;
}

// Writes the lock file as Qt's QLockFile writes it for the process pid of executable.
bool writeLockFile(const QString& path, qint64 pid, const QByteArray& executable) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(pid) + '\n' + executable + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
               QSysInfo::bootUniqueId() + '\n');
    return file.commit();
}

}  // namespace

// Lock files that no running holder keeps: who may take them over and who may not.
class TestCollectionLock : public QObject {
    Q_OBJECT
private slots:
    void lockFileWithoutHolderLines_data();
    void lockFileWithoutHolderLines();
    void deadHoldersLockWhileAnotherTakesItOver_data();
    void deadHoldersLockWhileAnotherTakesItOver();
};

void TestCollectionLock::lockFileWithoutHolderLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("kept");  // a running process holds the file's own lock
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("taken");
    // A holder killed between making the file and writing its lines, or a system that went
    // down before they reached the disk.
    QTest::newRow("empty, left long ago") << QByteArray() << 60 << false << 0 << true;
    QTest::newRow("not a lock file's lines") << QByteArray("x\ny\nz\n") << 60 << false << 0 << true;
    // Just made: its holder may be writing the lines this moment.
    QTest::newRow("empty, just made") << QByteArray() << 0 << false << 0 << false;
    QTest::newRow("empty, just made, waited for")
        << QByteArray() << 0 << false << int(kUnwrittenLockStaleAfter.count()) + 1000 << true;
    // A holder that is alive keeps its lock however its file looks.
    QTest::newRow("empty, old, held by a running process")
        << QByteArray() << 60 << true << 0 << false;
}

void TestCollectionLock::lockFileWithoutHolderLines() {
    QFETCH(QByteArray, content);
    QFETCH(int, ageSeconds);
    QFETCH(bool, kept);
    QFETCH(int, waitMs);
    QFETCH(bool, taken);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const QString path = CollectionLock::PathFor(folder.dataFile());
    QFile left(path);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.write(content);
    left.flush();
    QVERIFY(left.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                             QFileDevice::FileModificationTime));
    if (kept)
        QCOMPARE(::flock(left.handle(), LOCK_EX | LOCK_NB), 0);

    CollectionLock lock(folder.dataFile());
    const CollectionLock::Outcome outcome = lock.take(std::chrono::milliseconds(waitMs));
    QCOMPARE(outcome, taken ? CollectionLock::Outcome::Taken : CollectionLock::Outcome::Held);
    if (!taken) {
        QCOMPARE(QFile(path).size(), content.size());  // left as it was
        return;
    }
    QCOMPARE(lock.holder().value().pid, QCoreApplication::applicationPid());
    lock.release();
    QVERIFY(!QFile::exists(path));
}

void TestCollectionLock::deadHoldersLockWhileAnotherTakesItOver_data() {
    QTest::addColumn<bool>("winnerHoldsIt");
    // The writer that began the takeover was killed before it made its own lock file.
    QTest::newRow("takeover given up: taken here") << false;
    // The winner holds the lock now: waited for as any writer, until it releases it.
    QTest::newRow("takeover done: the winner is waited for") << true;
}

// Folionest was killed holding the lock; another writer is taking its lock over (it holds the
// lock file's ".rmlock", under which Qt lets one writer at a time remove a dead holder's file).
// A writer meeting the lock meanwhile must not take the dead program for a running one.
void TestCollectionLock::deadHoldersLockWhileAnotherTakesItOver() {
    QFETCH(bool, winnerHoldsIt);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const QString path = CollectionLock::PathFor(folder.dataFile());
    QProcess killed;
    const qint64 deadPid = startSleeper(killed);
    QVERIFY(deadPid > 0);
    killed.kill();
    QVERIFY(killed.waitForFinished());
    QVERIFY(writeLockFile(path, deadPid, CollectionLock::kProgramExecutable));
    QLockFile takingOver(path + QStringLiteral(".rmlock"));
    QVERIFY(takingOver.tryLock(0));
    QProcess winner;
    const qint64 winnerPid = startSleeper(winner);
    QVERIFY(winnerPid > 0);

    std::thread otherWriter([&] {
        QThread::msleep(300);
        if (winnerHoldsIt)
            writeLockFile(path, winnerPid, "sleep");  // replaces the dead holder's file at once
        takingOver.unlock();
        if (!winnerHoldsIt)
            return;
        QThread::msleep(400);
        QFile::remove(path);  // the winner has finished and releases the lock
    });
    QList<qint64> askedAbout;
    CollectionLock lock(folder.dataFile());
    const CollectionLock::Outcome outcome =
        lock.take(std::chrono::milliseconds(5000),
                  [&askedAbout](const std::optional<CollectionLock::Holder>& holder) {
                      askedAbout << (holder ? holder->pid : 0);
                      return !holder || !holder->isProgram();  // as folionest-cli decides
                  });
    otherWriter.join();
    winner.kill();
    winner.waitForFinished();
    QCOMPARE(outcome, CollectionLock::Outcome::Taken);
    QCOMPARE(askedAbout, winnerHoldsIt ? QList<qint64>{winnerPid} : QList<qint64>{});
    QCOMPARE(lock.holder().value().pid, QCoreApplication::applicationPid());
}

QTEST_MAIN(TestCollectionLock)
#include "tst_collectionlock.moc"
