#include <QDir>
#include <QFile>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "config/IniFile.h"
#include "maintenance/ui/BackupCommands.h"
#include "store/SqliteDb.h"
#include "support/ArchivedCollection.h"
#include "support/MainWindowFixture.h"
#include "support/ReadOnlyFolder.h"

namespace {

const QString kArchive = QStringLiteral("FLN_BkFile.zip");

// The captions stored in the archive's data.fnd, in ID order; empty when there is no archive.
QStringList archivedCaptions(const QString& archive) {
    const ArchivedCollection copy(archive);
    if (!copy.isReadable())
        return {};
    SqliteDb db(copy.path(), SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT Caption FROM Node ORDER BY ID");
    QStringList captions;
    while (st.step()) captions << st.columnText(0);
    return captions;
}

QByteArray backupConfig(const QString& backDir, int backTime, bool autoBack) {
    return QStringLiteral("AutoBack=%1\nBackTime=%2\nBackDir=%3\n")
        .arg(autoBack ? 1 : 0)
        .arg(backTime)
        .arg(backDir)
        .toUtf8();
}

}  // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void automaticBackupSchedule_data();
    void automaticBackupSchedule();
    void firstStartWaitsTenDays();
    void activationRunsTheCheckAndCreatesTheFolder();
    void failingFolderIsReportedOnce();
    void unstoredDateIsReportedOnce();
    void backupOnDemand();
    void compactionAtExit_data();
    void compactionAtExit();
};

void TestBackup::automaticBackupSchedule_data() {
    QTest::addColumn<bool>("autoBack");
    QTest::addColumn<int>("backTime");
    QTest::addColumn<int>("lastDaysAgo");
    QTest::addColumn<bool>("written");
    QTest::newRow("interval passed") << true << 7 << 7 << true;
    QTest::newRow("long overdue") << true << 7 << 300 << true;
    QTest::newRow("one day short") << true << 7 << 6 << false;
    QTest::newRow("last backup in the future") << true << 7 << -3 << false;
    QTest::newRow("automatic backup off") << false << 7 << 30 << false;
}

void TestBackup::automaticBackupSchedule() {
    QFETCH(bool, autoBack);
    QFETCH(int, backTime);
    QFETCH(int, lastDaysAgo);
    QFETCH(bool, written);
    MainWindowFixture f({"1:0:one"});
    const QString backDir = f.folder.path("backups");
    QDir().mkpath(backDir);
    QVERIFY(f.start(backupConfig(backDir, backTime, autoBack)));
    const QDate today(2026, 12, 13);
    const QDate last = today.addDays(-lastDaysAgo);
    IniFile(f.folder.paths().configIni()).writeDate("Option", "LastBackTime", last);
    f.prompter.shown.clear();
    f.window().backupCommands()->backUpIfDue(f.window().settings(), today);
    QCOMPARE(QFile::exists(backDir + "/" + kArchive), written);
    QCOMPARE(archivedCaptions(backDir + "/" + kArchive).size(), written ? 1 : 0);
    const QDate stored =
        IniFile(f.folder.paths().configIni()).readDate("Option", "LastBackTime", {});
    QCOMPARE(stored, written ? today : last);
    QCOMPARE(
        f.prompter.messageTexts(),
        written ? QStringList{QStringLiteral("The backup has been completed.")} : QStringList());
    // A second activation the same day does nothing more.
    f.window().backupCommands()->backUpIfDue(f.window().settings(), today);
    QCOMPARE(f.prompter.messageTexts().size(), written ? 1 : 0);
}

void TestBackup::firstStartWaitsTenDays() {
    MainWindowFixture f({"1:0:one"});
    const QString backDir = f.folder.path("first");
    // The start may fall on either side of midnight.
    const QDate dayBefore = QDate::currentDate();
    QVERIFY(f.start(QStringLiteral("AutoBack=1\nBackDir=%1\n").arg(backDir).toUtf8()));
    const QDate dayAfter = QDate::currentDate();
    IniFile ini(f.folder.paths().configIni());
    QCOMPARE(ini.readInt("Option", "BackTime", 0), 10);
    const QDate firstDay = ini.readDate("Option", "LastBackTime", {});
    QVERIFY2(firstDay == dayBefore || firstDay == dayAfter, qPrintable(firstDay.toString()));
    BackupCommands* backup = f.window().backupCommands();
    backup->backUpIfDue(f.window().settings(), firstDay.addDays(9));
    QVERIFY(!QFile::exists(backDir + "/" + kArchive));
    backup->backUpIfDue(f.window().settings(), firstDay.addDays(10));
    QVERIFY(QFile::exists(backDir + "/" + kArchive));
}

void TestBackup::activationRunsTheCheckAndCreatesTheFolder() {
    MainWindowFixture f({"1:0:one", "2:0:two"});
    const QString backDir = f.folder.path("not/yet/there");
    // The backup may fall on either side of midnight.
    const QDate dayBefore = QDate::currentDate();
    QVERIFY(f.start(backupConfig(backDir, 7, true) + "LastBackTime=2000-01-01\n"));
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    QTRY_VERIFY(QFile::exists(backDir + "/" + kArchive));
    const QDate dayAfter = QDate::currentDate();
    QCOMPARE(archivedCaptions(backDir + "/" + kArchive), (QStringList{"one", "two"}));
    const QDate stored =
        IniFile(f.folder.paths().configIni()).readDate("Option", "LastBackTime", {});
    QVERIFY2(stored == dayBefore || stored == dayAfter, qPrintable(stored.toString()));
}

void TestBackup::failingFolderIsReportedOnce() {
    MainWindowFixture f({"1:0:one"});
    // A regular file where the folder should be: no folder can be made there.
    f.folder.writeFile("blocked", "not a folder");
    const QString backDir = f.folder.path("blocked");
    QVERIFY(f.start(backupConfig(backDir, 7, true)));
    const QDate today(2026, 12, 13);
    const QDate last = today.addDays(-8);
    IniFile(f.folder.paths().configIni()).writeDate("Option", "LastBackTime", last);
    f.prompter.shown.clear();
    BackupCommands* backup = f.window().backupCommands();
    backup->backUpIfDue(f.window().settings(), today);
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Error);
    QCOMPARE(f.prompter.shown[0].text,
             QStringLiteral("The backup could not be written to %1: it is not a folder")
                 .arg(QDir::toNativeSeparators(backDir)));
    QCOMPARE(IniFile(f.folder.paths().configIni()).readDate("Option", "LastBackTime", {}), last);
    // The activation that follows the error box does not ask again the same day.
    backup->backUpIfDue(f.window().settings(), today);
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.folder.readFile("blocked"), QByteArray("not a folder"));
}

void TestBackup::unstoredDateIsReportedOnce() {
    MainWindowFixture f({"1:0:one"});
    const QString backDir = f.folder.path("backups");
    QVERIFY(QDir().mkpath(backDir));
    QVERIFY(f.start(backupConfig(backDir, 7, true)));
    IniFile(f.folder.paths().configIni()).writeDate("Option", "LastBackTime", QDate(2000, 1, 1));
    const QByteArray config = f.folder.readFile("config.ini");
    f.prompter.shown.clear();
    // The program folder turns read-only: the archive can be written, its date not stored.
    ReadOnlyFolder readOnly(f.folder.path(""));
    if (!readOnly.holds())
        QSKIP("the folder cannot be made read-only here");
    const QDate today = QDate::currentDate();
    BackupCommands* backup = f.window().backupCommands();
    backup->backUpIfDue(f.window().settings(), today);
    QVERIFY(QFile::exists(backDir + "/" + kArchive));
    QCOMPARE(f.prompter.shown.size(), 2);
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("The backup has been completed."));
    QCOMPARE(f.prompter.shown[1].icon, Prompter::Icon::Warning);
    QVERIFY2(f.prompter.shown[1].text.startsWith(
                 "The settings file " + QDir::toNativeSeparators(f.folder.paths().configIni()) +
                 " could not be written"),
             qPrintable(f.prompter.shown[1].text));
    // The next activation neither writes the archive again nor asks again.
    QVERIFY(QFile::remove(backDir + "/" + kArchive));
    backup->backUpIfDue(f.window().settings(), today);
    QVERIFY(!QFile::exists(backDir + "/" + kArchive));
    QCOMPARE(f.prompter.shown.size(), 2);
    QCOMPARE(f.folder.readFile("config.ini"), config);
}

void TestBackup::backupOnDemand() {
    MainWindowFixture f({"1:0:one"});
    const QString target = f.folder.path("chosen");
    QDir().mkpath(target);
    QVERIFY(f.start());
    // A date other than today, so that a backup on demand storing today would show.
    const QDate last(2001, 2, 3);
    IniFile(f.folder.paths().configIni()).writeDate("Option", "LastBackTime", last);
    QAction* backupItem = f.window().actions().get(Action::Backup);
    f.prompter.files.enqueue(QString());  // cancelled
    backupItem->trigger();
    QVERIFY(!QFile::exists(target + "/" + kArchive));
    f.prompter.files.enqueue(target);
    backupItem->trigger();
    QCOMPARE(archivedCaptions(target + "/" + kArchive), QStringList{"one"});
    // The collection changes; a second backup into the same folder holds the later collection.
    insertRowWithId(f.folder.dataFile(), 2, 0, "two");
    f.prompter.files.enqueue(target);
    backupItem->trigger();
    QCOMPARE(archivedCaptions(target + "/" + kArchive), (QStringList{"one", "two"}));
    QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{kArchive});
    // On demand, LastBackTime stays.
    QCOMPARE(IniFile(f.folder.paths().configIni()).readDate("Option", "LastBackTime", {}), last);
}

void TestBackup::compactionAtExit_data() {
    QTest::addColumn<bool>("optimize");
    QTest::newRow("optimize") << true;
    QTest::newRow("no optimize") << false;
}

void TestBackup::compactionAtExit() {
    QFETCH(bool, optimize);
    MainWindowFixture f;
    {
        SqliteDb db(f.folder.dataFile(), SqliteDb::Mode::ReadWrite);
        db.exec("BEGIN");
        Statement insert = db.prepare("INSERT INTO Node (PID, Caption, OLE) VALUES (0, ?1, ?2)");
        for (int i = 0; i < 400; ++i)
            insert.bind(1, QString::number(i)).bind(2, QByteArray(4000, char('a' + i % 26))).run();
        db.exec("DELETE FROM Node WHERE ID > 10");
        db.exec("COMMIT");
    }
    QVERIFY(f.start(optimize ? "Optimize=1\n" : "Optimize=0\n"));
    const QByteArray before = f.folder.readFile("data/data.fnd");
    f.window().close();
    f.window().shutDown();
    const QByteArray after = f.folder.readFile("data/data.fnd");
    if (optimize) {
        QVERIFY2(after.size() * 4 < before.size(), qPrintable(QString::number(after.size())));
        QCOMPARE(f.rowCount(), 10);
    } else {
        QCOMPARE(after, before);
    }
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
