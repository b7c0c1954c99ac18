#include <QSignalSpy>
#include <QtTest>

#include "config/SettingsStore.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempProgramFolder.h"

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void readAnnouncesOnlyWhatChanged();
    void unreadableFileGivesTheDefaultsAndTheReason();
    void unwritableFileIsReportedAndRead();
};

// A part made after a read has taken current(): an unchanged file announces nothing, a changed
// value is announced once with everything as it now stands.
void TestSettingsStore::readAnnouncesOnlyWhatChanged() {
    const TempProgramFolder folder(0);
    folder.writeFile("config.ini", "[Option]\nBackTime=7\nCompressLevel=3\nMaxBodyMB=8\n");
    SettingsStore store(folder.paths());
    QSignalSpy changed(&store, &SettingsStore::changed);
    QCOMPARE(store.current().compressLevel, 2);  // the defaults before the first read

    const SettingsStore::ReadFailures failures = store.read(QDate(2026, 3, 4));
    QVERIFY(failures.read.isEmpty() && failures.write.isEmpty());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(store.current().compressLevel, 3);
    QCOMPARE(changed[0][0].value<Settings>().maxBodyMB, 8);

    store.read(QDate(2026, 3, 5));
    QCOMPARE(changed.size(), 1);

    folder.writeFile("config.ini", "[Option]\nBackTime=7\nCompressLevel=0\nMaxBodyMB=8\n");
    store.read(QDate(2026, 3, 5));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(store.current().compressLevel, 0);
    QCOMPARE(store.current().maxBodyMB, 8);
}

void TestSettingsStore::unreadableFileGivesTheDefaultsAndTheReason() {
    const TempProgramFolder folder(0);
    QVERIFY(QDir().mkpath(folder.paths().configIni()));  // a folder where the file belongs
    SettingsStore store(folder.paths());
    const SettingsStore::ReadFailures failures = store.read(QDate(2026, 3, 4));
    QVERIFY(!failures.read.isEmpty());
    QVERIFY(failures.write.isEmpty());
    QCOMPARE(store.current().compressLevel, 2);
    QCOMPARE(store.current().backTimeDays, 10);
}

// BackTime is missing and cannot be written back: the values are used all the same.
void TestSettingsStore::unwritableFileIsReportedAndRead() {
    const TempProgramFolder folder(0);
    folder.writeFile("config.ini", "[Option]\nCompressLevel=1\n");
    const ReadOnlyFolder readOnly(QFileInfo(folder.paths().configIni()).absolutePath());
    if (!readOnly.holds())
        QSKIP("files can be made in a read-only folder here");
    SettingsStore store(folder.paths());
    const SettingsStore::ReadFailures failures = store.read(QDate(2026, 3, 4));
    QVERIFY(failures.read.isEmpty());
    QVERIFY(!failures.write.isEmpty());
    QCOMPARE(store.current().compressLevel, 1);
    QCOMPARE(store.current().backTimeDays, 10);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
