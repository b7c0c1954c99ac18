/*
 * Tests backup and restore through the main window fixture: automatic backups call
 * BackupCommands::backUpIfDue with an explicit day, after settings are fed to f.start, while
 * backups on demand and restores run through window actions. The scripted prompter's queued files
 * and answers drive each dialog, and its shown list records every dialog in order, so tests check
 * both the files written and the messages seen. Archives are read back by opening their data.fnd
 * read-only and listing captions in ID order, and stored dates are read back from config.ini.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/OpenCollection.h"
#include "config/IniFile.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/ui/DocumentManager.h"
#include "maintenance/ui/BackupCommands.h"
#include "store/CollectionLock.h"
#include "store/CollectionModel.h"
#include "store/SqliteDb.h"
#include "support/ArchivedCollection.h"
#include "support/MainWindowFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestArchive.h"
#include "support/TestFiles.h"

namespace {

// Every backup writes this name; an earlier archive of that name is kept beside it under a
// timestamped name, as backupOnDemand shows.
const QString kArchive = QStringLiteral("FLN_BkFile.zip");

// The captions stored in the archive's data.fnd, in ID order; empty when there is no archive.
QStringList archivedCaptions(const QString& archive) {
    // An unreadable or missing archive gives an empty list, which the schedule test counts as zero
    // captions.
    const ArchivedCollection copy(archive);
    if (!copy.isReadable())
        return {};
    SqliteDb db(copy.path(), SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT Caption FROM Node ORDER BY ID");
    QStringList captions;
    while (st.step()) captions << st.columnText(0);
    return captions;
}

// The captions of a collection file, in ID order, and the plain text of node 1's document.
QStringList captionsOf(const QString& dataFile) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT Caption FROM Node ORDER BY ID");
    QStringList captions;
    while (st.step()) captions << st.columnText(0);
    return captions;
}

QString textOfNodeOne(const QString& dataFile) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT OLE FROM Node WHERE ID = 1");
    // Node 1's OLE blob is decompressed and turned into plain text; a collection without node 1
    // gives an empty string.
    return st.step() ? DocumentStream::PlainText(BodyCodec::DecompressStream(st.columnBlob(0)))
                     : QString();
}

QStringList kindsShown(const ScriptedPrompter& prompter) {
    QStringList kinds;
    for (const auto& shown : prompter.shown) kinds << shown.kind;
    return kinds;
}

QAction* restoreItem(MainWindow& window) {
    return window.findChild<QAction*>(QStringLiteral("Restore1"));
}

QByteArray backupConfig(const QString& backDir, int backTime, bool autoBack) {
    // Builds settings lines for f.start: AutoBack 1 or 0, BackTime in days and BackDir.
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
    void automaticBackupKeepsEarlierArchives();
    void restoreInTheWindow();
    void refusedRestoreChangesNothing_data();
    void refusedRestoreChangesNothing();
    void compactionAtExit_data();
    void compactionAtExit();
};

void TestBackup::automaticBackupSchedule_data() {
    QTest::addColumn<bool>("autoBack");
    QTest::addColumn<int>("backTime");
    QTest::addColumn<int>("lastDaysAgo");
    QTest::addColumn<bool>("written");
    // Due once at least backTime days have passed: 7 days ago with an interval of 7 writes, 6 does
    // not, and a last backup after the given day (-3) is not due.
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
    // A fixed day keeps the outcome independent of the clock.
    const QDate today(2026, 12, 13);
    const QDate last = today.addDays(-lastDaysAgo);
    IniFile(f.folder.paths().configIni()).writeDate("Option", "LastBackTime", last);
    f.prompter.shown.clear();
    f.window().collection().backup().backUpIfDue(today);
    QCOMPARE(QFile::exists(backDir + "/" + kArchive), written);
    QCOMPARE(archivedCaptions(backDir + "/" + kArchive).size(), written ? 1 : 0);
    const QDate stored =
        IniFile(f.folder.paths().configIni()).readDate("Option", "LastBackTime", {});
    // A skipped backup leaves the stored date as it was; a written one moves it to the day passed
    // in.
    QCOMPARE(stored, written ? today : last);
    QCOMPARE(
        f.prompter.messageTexts(),
        written ? QStringList{QStringLiteral("The backup has been completed.")} : QStringList());
    // A second activation the same day does nothing more.
    f.window().collection().backup().backUpIfDue(today);
    // After a write the stored date is that day, so the second call finds no interval passed and
    // shows no second message.
    QCOMPARE(f.prompter.messageTexts().size(), written ? 1 : 0);
}

void TestBackup::firstStartWaitsTenDays() {
    MainWindowFixture f({"1:0:one"});
    const QString backDir = f.folder.path("first");
    // The start may fall on either side of midnight.
    const QDate dayBefore = QDate::currentDate();
    // No BackTime is given, so the start stores 10 days and the start's day as the first
    // LastBackTime.
    QVERIFY(f.start(QStringLiteral("AutoBack=1\nBackDir=%1\n").arg(backDir).toUtf8()));
    const QDate dayAfter = QDate::currentDate();
    IniFile ini(f.folder.paths().configIni());
    QCOMPARE(ini.readInt("Option", "BackTime", 0), 10);
    const QDate firstDay = ini.readDate("Option", "LastBackTime", {});
    QVERIFY2(firstDay == dayBefore || firstDay == dayAfter, qPrintable(firstDay.toString()));
    BackupCommands* backup = &f.window().collection().backup();
    // Nine days after the first start is one day short; the tenth day is due.
    backup->backUpIfDue(firstDay.addDays(9));
    QVERIFY(!QFile::exists(backDir + "/" + kArchive));
    backup->backUpIfDue(firstDay.addDays(10));
    QVERIFY(QFile::exists(backDir + "/" + kArchive));
}

void TestBackup::activationRunsTheCheckAndCreatesTheFolder() {
    MainWindowFixture f({"1:0:one", "2:0:two"});
    const QString backDir = f.folder.path("not/yet/there");
    // The backup may fall on either side of midnight.
    const QDate dayBefore = QDate::currentDate();
    // A last backup far in the past makes the first activation due, and BackDir's three levels
    // must all be created by the backup.
    QVERIFY(f.start(backupConfig(backDir, 7, true) + "LastBackTime=2000-01-01\n"));
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    // QTRY_VERIFY runs the event loop until the archive appears after activation.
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
    BackupCommands* backup = &f.window().collection().backup();
    backup->backUpIfDue(today);
    // Exactly one error box and no success message; the stored date stays, so the backup is still
    // due.
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Error);
    QCOMPARE(f.prompter.shown[0].text,
             QStringLiteral("The backup could not be written to %1: it is not a folder")
                 .arg(QDir::toNativeSeparators(backDir)));
    QCOMPARE(IniFile(f.folder.paths().configIni()).readDate("Option", "LastBackTime", {}), last);
    // The activation that follows the error box does not ask again the same day.
    backup->backUpIfDue(today);
    QCOMPARE(f.prompter.shown.size(), 1);
    // The blocking file keeps its content: the failed backup did not replace it.
    QCOMPARE(f.folder.readFile("blocked"), QByteArray("not a folder"));
}

void TestBackup::unstoredDateIsReportedOnce() {
    MainWindowFixture f({"1:0:one"});
    const QString backDir = f.folder.path("backups");
    QVERIFY(QDir().mkpath(backDir));
    QVERIFY(f.start(backupConfig(backDir, 7, true)));
    IniFile(f.folder.paths().configIni()).writeDate("Option", "LastBackTime", QDate(2000, 1, 1));
    // Settings bytes taken before the folder turns read-only, to show later that nothing wrote to
    // config.ini.
    const QByteArray config = f.folder.readFile("config.ini");
    f.prompter.shown.clear();
    // The program folder turns read-only: the archive can be written, its date not stored.
    ReadOnlyFolder readOnly(f.folder.path(""));
    if (!readOnly.holds())
        QSKIP("the folder cannot be made read-only here");
    const QDate today = QDate::currentDate();
    BackupCommands* backup = &f.window().collection().backup();
    backup->backUpIfDue(today);
    QVERIFY(QFile::exists(backDir + "/" + kArchive));
    // The success message comes first, then a warning that the date could not be stored.
    QCOMPARE(f.prompter.shown.size(), 2);
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("The backup has been completed."));
    QCOMPARE(f.prompter.shown[1].icon, Prompter::Icon::Warning);
    QVERIFY2(f.prompter.shown[1].text.startsWith(
                 "The settings file " + QDir::toNativeSeparators(f.folder.paths().configIni()) +
                 " could not be written"),
             qPrintable(f.prompter.shown[1].text));
    // The next activation neither writes the archive again nor asks again.
    QVERIFY(QFile::remove(backDir + "/" + kArchive));
    backup->backUpIfDue(today);
    // With the archive removed, a second call would show up as a new file; none appears although
    // config.ini still holds the old date.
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
    // An empty folder answer is a cancelled choice: nothing is written.
    f.prompter.files.enqueue(QString());  // cancelled
    backupItem->trigger();
    QVERIFY(!QFile::exists(target + "/" + kArchive));
    f.prompter.files.enqueue(target);
    backupItem->trigger();
    QCOMPARE(archivedCaptions(target + "/" + kArchive), QStringList{"one"});
    // The collection changes; a second backup into the same folder holds the later collection.
    InsertRowWithId(f.folder.dataFile(), 2, 0, "two");
    f.prompter.files.enqueue(target);
    backupItem->trigger();
    QCOMPARE(archivedCaptions(target + "/" + kArchive), (QStringList{"one", "two"}));
    // The earlier archive stays beside it, under the moment it was written.
    const QStringList files = QDir(target).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    // Sorted by name the timestamped copy comes first, because '-' sorts before '.' after the
    // shared FLN_BkFile prefix.
    QCOMPARE(files[1], kArchive);
    QVERIFY2(QRegularExpression("^FLN_BkFile-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.zip$")
                 .match(files[0])
                 .hasMatch(),
             qPrintable(files[0]));
    QCOMPARE(archivedCaptions(target + "/" + files[0]), QStringList{"one"});
    // On demand, LastBackTime stays.
    QCOMPARE(IniFile(f.folder.paths().configIni()).readDate("Option", "LastBackTime", {}), last);
}

void TestBackup::automaticBackupKeepsEarlierArchives() {
    MainWindowFixture f({"1:0:one"});
    const QString backDir = f.folder.path("backups");
    // With BackKeep=1 the folder holds at most the current archive and one earlier copy.
    QVERIFY(f.start(backupConfig(backDir, 7, true) + "BackKeep=1\n"));
    const QDate first(2026, 12, 13);
    IniFile(f.folder.paths().configIni()).writeDate("Option", "LastBackTime", first.addDays(-7));
    BackupCommands* backup = &f.window().collection().backup();
    for (int week = 0; week < 3; ++week) {
        // Each call is seven days after the previous one, so every call is due: one file after the
        // first, two after the second and third.
        backup->backUpIfDue(first.addDays(7 * week));
        QCOMPARE(QDir(backDir).entryList(QDir::Files).size(), std::min(week + 1, 2));
    }
    QVERIFY(QFile::exists(backDir + "/" + kArchive));
}

void TestBackup::restoreInTheWindow() {
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "archived text");
    const QString backups = f.folder.path("backups");
    QVERIFY(QDir().mkpath(backups));
    QVERIFY(f.start());
    f.prompter.files.enqueue(backups);
    f.window().actions().get(Action::Backup)->trigger();
    const QString archive = backups + "/" + kArchive;
    QCOMPARE(archivedCaptions(archive), (QStringList{"one", "two"}));
    // Since the backup: a node added elsewhere, node 1's document edited and not yet saved.
    InsertRowWithId(f.folder.dataFile(), 3, 0, "three");
    f.click(1);
    f.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.editor(), " edited");
    f.prompter.shown.clear();
    // Answers and files queue in the order the restore asks: save the unsaved edits, choose the
    // archive, confirm the replacement.
    f.prompter.answers.enqueue(true);  // save the edits
    f.prompter.files.enqueue(archive);
    f.prompter.answers.enqueue(true);  // replace the collection

    QAction* restore = restoreItem(f.window());
    // The restore action is found by object name, not through the action registry.
    QVERIFY(restore && restore->isVisible() && restore->isEnabled());
    restore->trigger();
    const QString dataFile = f.folder.dataFile();
    const QString kept = dataFile + ".before-restore";
    // ask (save edits), open (choose archive), ask (replace), message (done).
    QCOMPARE(kindsShown(f.prompter), (QStringList{"ask", "open", "ask", "message"}));
    QCOMPARE(f.prompter.shown[2].text,
             QStringLiteral("Replace the collection with the one in %1 (nodes: 2)? The current "
                            "collection is kept as %2, replacing an earlier copy of that name.")
                 .arg(archive, kept));
    QCOMPARE(f.prompter.shown[3].text,
             QStringLiteral("The collection has been restored from %1. The collection it "
                            "replaced is kept as %2.")
                 .arg(archive, kept));
    // The archive's collection is the collection; the one it replaced, with the edits saved
    // into it, is kept beside it.
    QCOMPARE(captionsOf(dataFile), (QStringList{"one", "two"}));
    // storedText reads the restored file: node 1 holds the archived text without the edit.
    QCOMPARE(*f.storedText(1), QStringLiteral("archived text"));
    QCOMPARE(captionsOf(kept), (QStringList{"one", "two", "three"}));
    QCOMPARE(textOfNodeOne(kept), QStringLiteral("archived text edited"));
    // The window shows it as after start-up, and works on it.
    QCOMPARE(f.model()->nodeCount(), 2);
    QVERIFY(!f.node(3));
    // No document is open after the restore, as at start-up.
    QCOMPARE(f.window().collection().documents().currentId(), NodeId(0));
    QVERIFY(f.editor()->toPlainText().isEmpty());
    f.click(2);
    QTest::keyClicks(f.editor(), "after the restore");
    f.window().actions().get(Action::Save)->trigger();
    QCOMPARE(*f.storedText(2), QStringLiteral("after the restore"));
    // The window kept the collection's lock all along: no other writer gets in.
    CollectionLock other(dataFile);
    // A zero timeout makes take return at once; Held shows the window still owns the lock on the
    // restored file.
    QCOMPARE(other.take(std::chrono::milliseconds(0)), CollectionLock::Outcome::Held);
}

void TestBackup::refusedRestoreChangesNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("message");  // %1: the archive
    // cancel shows only the file dialog and decline adds the replacement question; the two broken
    // archives fail before that question with one error message.
    QTest::newRow("no archive chosen") << "cancel" << QStringList{"open"} << QString();
    QTest::newRow("replacement declined") << "decline" << QStringList{"open", "ask"} << QString();
    QTest::newRow("no ZIP archive")
        << "no zip" << QStringList{"open", "message"}
        << "The collection could not be restored from %1: it cannot be read as a ZIP archive (Not "
           "a zip archive). The current collection is unchanged.";
    QTest::newRow("no collection in the archive")
        << "no collection" << QStringList{"open", "message"}
        << "The collection could not be restored from %1: its data.fnd is no usable collection "
           "(file is not a database). The current collection is unchanged.";
}

void TestBackup::refusedRestoreChangesNothing() {
    QFETCH(QString, fault);
    QFETCH(QStringList, shown);
    QFETCH(QString, message);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "current text");
    const QString archive = f.folder.path("backups/" + kArchive);
    QVERIFY(QDir().mkpath(f.folder.path("backups")));
    QVERIFY(f.start());
    f.prompter.files.enqueue(f.folder.path("backups"));
    f.window().actions().get(Action::Backup)->trigger();
    QVERIFY(QFile::exists(archive));
    InsertRowWithId(f.folder.dataFile(), 3, 0, "three");
    // no zip overwrites the archive with plain bytes; no collection writes a real ZIP whose
    // data.fnd is 5000 filler bytes, not a database.
    if (fault == QLatin1String("no zip"))
        WriteTestFile(archive, "not an archive");
    else if (fault == QLatin1String("no collection"))
        WriteTestArchive(archive, {{"data.fnd", QByteArray(5000, 'z')}});
    f.click(1);
    f.prompter.shown.clear();
    f.prompter.files.enqueue(fault == QLatin1String("cancel") ? QString() : archive);
    // Only the decline row reaches the question; in the other rows this answer stays unused.
    f.prompter.answers.enqueue(false);  // the replacement, when asked
    const QByteArray before = f.folder.readFile("data/data.fnd");
    // Bytes and listing, hidden files included, are taken before the restore, so a refused restore
    // may leave no kept copy or other file behind.
    const QStringList listing = QDir(f.folder.path("data")).entryList(QDir::Files | QDir::Hidden);

    restoreItem(f.window())->trigger();
    QCOMPARE(kindsShown(f.prompter), shown);
    if (!message.isEmpty()) {
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(f.prompter.shown.last().text, message.arg(archive));
    }
    QCOMPARE(f.folder.readFile("data/data.fnd"), before);
    QCOMPARE(QDir(f.folder.path("data")).entryList(QDir::Files | QDir::Hidden), listing);
    // The window goes on where it was.
    QCOMPARE(f.window().collection().documents().currentId(), NodeId(1));
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("current text"));
    // Two nodes, not three: the row added to the file after start-up is still not loaded in the
    // window.
    QCOMPARE(f.model()->nodeCount(), 2);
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
        // Writes 400 rows of 4000 bytes (about 1.6 MB), then deletes every row with an ID above
        // 10, leaving free pages in the file.
        for (int i = 0; i < 400; ++i)
            insert.bind(1, QString::number(i)).bind(2, QByteArray(4000, char('a' + i % 26))).run();
        db.exec("DELETE FROM Node WHERE ID > 10");
        db.exec("COMMIT");
    }
    QVERIFY(f.start(optimize ? "Optimize=1\n" : "Optimize=0\n"));
    const QByteArray before = f.folder.readFile("data/data.fnd");
    const QStringList listing = QDir(f.folder.path("data")).entryList(QDir::Files | QDir::Hidden);
    f.window().close();
    f.window().shutDown();
    // Compaction runs at shut-down, so the file is read only after shutDown returns.
    const QByteArray after = f.folder.readFile("data/data.fnd");
    if (optimize) {
        // With Optimize=1 the file must shrink below a quarter of its size and keep its 10 rows;
        // with Optimize=0 it stays byte for byte.
        QVERIFY2(after.size() * 4 < before.size(), qPrintable(QString::number(after.size())));
        QCOMPARE(f.rowCount(), 10);
    } else {
        QCOMPARE(after, before);
    }
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
