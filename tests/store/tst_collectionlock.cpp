#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QtTest>

#include "store/CollectionLock.h"
#include "store/UnwrittenLockFile.h"
#include "support/TempProgramFolder.h"

// Lock files that no running holder keeps: who may take them over and who may not.
class TestCollectionLock : public QObject {
    Q_OBJECT
private slots:
    void lockFileWithoutHolderLines_data();
    void lockFileWithoutHolderLines();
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
    const QString path = CollectionLock::pathFor(folder.dataFile());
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

QTEST_MAIN(TestCollectionLock)
#include "tst_collectionlock.moc"
