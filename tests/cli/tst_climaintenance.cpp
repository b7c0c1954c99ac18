/*
 * Tests the backup, compact and restore commands, mostly run in process through runOn and once as
 * the built executable. Each test makes its own program folder with a collection and fills Node
 * with random compressed bodies. It then compares the Node rows from rowsOf before and after a
 * command, or against the data.fnd entry read back out of the ZIP archive. Another program
 * changing the collection is simulated by holding the QLockFile at CollectionLock::PathFor, and
 * another reader by an open SQLite read transaction. initTestCase must put m_runtime into use
 * before any test runs.
 */
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "cli/CliCommands.h"
#include "documents/BodyCodec.h"
#include "maintenance/CollectionBackup.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "store/SqliteDb.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/TempProgramFolder.h"
#include "support/TestArchive.h"

namespace {

// The result of one run; status stays -1 when the executable did not exit normally.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs CliCommands in this process, writing into the strings of the result. A zero lock wait makes
// a held lock refuse at once instead of waiting. --folder is placed before the arguments so that
// the temporary program folder is used. The second argument to run is a program folder path that
// does not exist.
CliRun runOn(const TempProgramFolder& folder, const QStringList& arguments) {
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    CliCommands cli(out, err);
    cli.setLockWait(std::chrono::milliseconds(0));
    run.status =
        cli.run(QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments,
                QStringLiteral("/nonexistent-program-folder"));
    return run;
}

// Starts the built folionest-cli from the build directory with the same --folder arguments and
// waits without a time limit; a crash or kill returns status -1 with empty output.
CliRun runExecutable(const TempProgramFolder& folder, const QStringList& arguments) {
    QProcess process;
    process.start(
        QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
        QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments);
    CliRun run;
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Nodes 1..count with random bodies of bodySize bytes.
void fillCollection(const QString& dataFile, int count, int bodySize) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
    // All inserts go into one transaction, committed only after the last node.
    Transaction transaction(db);
    Statement node = db.prepare("INSERT INTO Node (ID, PID, Caption, OLE) VALUES (?1, 0, ?2, ?3)");
    // The fixed seed 11 gives the same bodies on every run. Random bytes compress poorly, so each
    // body keeps roughly bodySize bytes in the file.
    QRandomGenerator random(11);
    for (int id = 1; id <= count; ++id) {
        QByteArray content(bodySize, '\0');
        for (char& c : content) c = char(random.bounded(256));
        node.bind(1, id)
            .bind(2, QStringLiteral("node %1").arg(id))
            .bind(3, BodyCodec::CompressStream(content, 2))
            .run();
    }
    transaction.commit();
}

// The rows of Node, bodies included, as one value to compare.
QList<QByteArray> rowsOf(const QString& dataFile) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    QList<QByteArray> rows;
    Statement node = db.prepare("SELECT ID, PID, Caption, OLE FROM Node ORDER BY ID");
    // Each row is joined with spaces into one byte array, so comparing two lists compares IDs,
    // parents, captions and body blobs in ID order.
    while (node.step())
        rows << QByteArray::number(node.columnInt(0)) + ' ' +
                    QByteArray::number(node.columnInt(1)) + ' ' + node.columnText(2).toUtf8() +
                    ' ' + node.columnBlob(3);
    return rows;
}

// The bytes of the archive's data.fnd entry; empty when there is none.
QByteArray archivedCollection(const QString& archivePath) {
    int code = 0;
    // Returns empty bytes when the archive cannot be opened, for instance when it is no ZIP file.
    zip_t* zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    // A missing entry, a failed open or a short read of the entry all give empty bytes, so a
    // broken archive cannot compare equal to real rows by accident.
    if (zip_stat(zip, CollectionBackup::kEntryName, 0, &stat) == 0) {
        bytes.resize(qsizetype(stat.size));
        zip_file_t* file = zip_fopen(zip, CollectionBackup::kEntryName, 0);
        if (!file || zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size))
            bytes.clear();
        if (file)
            zip_fclose(file);
    }
    // zip_discard closes the archive without writing anything back, since it was opened only for
    // reading.
    zip_discard(zip);
    return bytes;
}

// rowsOf needs a path that SQLite can open, so the entry is written to data.fnd in a temporary
// folder. That folder is removed only after rowsOf has read it, at the return.
QList<QByteArray> archivedRows(const QString& archivePath) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.fnd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(archivedCollection(archivePath));
    file.close();
    return rowsOf(path);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Deletes all nodes but every fourth, so the file has much free space.
void deleteMost(const QString& dataFile, int count) {
    // For count 40, ids 1 to 40 are deleted except 4, 8 and so on up to 40: 30 go and 10 stay.
    std::vector<NodeId> ids;
    for (int id = 1; id <= count; ++id)
        if (id % 4 != 0)
            ids.push_back(id);
    CollectionDb(dataFile).deleteNodes(ids);
}

}  // namespace

class TestCliMaintenance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void backupWritesTheArchive_data();
    void backupWritesTheArchive();
    void backupFailures_data();
    void backupFailures();
    void compactShrinksTheFile();
    void compactRefused_data();
    void compactRefused();
    void backupKeepsEarlierArchives_data();
    void backupKeepsEarlierArchives();
    void restoreReplacesTheCollection();
    void restoreRefused_data();
    void restoreRefused();
    void builtExecutable();

private:
    // Taken into use by initTestCase; each test relies on that having succeeded.
    PrivateRuntimeFolder m_runtime;
};

void TestCliMaintenance::initTestCase() {
    QVERIFY(m_runtime.use());
}

void TestCliMaintenance::backupWritesTheArchive_data() {
    QTest::addColumn<QString>("target");  // below a temporary folder
    QTest::addColumn<bool>("locked");     // another program is changing the collection
    QTest::newRow("existing folder") << "" << false;
    QTest::newRow("missing folders are made") << "new/backup folder" << false;
    // With the lock held by another program, backup must still succeed and write the archive.
    QTest::newRow("while the collection is locked") << "b" << true;
}

void TestCliMaintenance::backupWritesTheArchive() {
    QFETCH(QString, target);
    QFETCH(bool, locked);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 40, 2000);
    // Kept to prove that backup changes no byte of the collection file, even while it reads it.
    const QByteArray collectionBefore = readAll(program.dataFile());
    QTemporaryDir parent;
    const QString folder = QDir(parent.path()).filePath(target);
    // The lock file object exists in every row but is taken only when locked is true; its
    // destructor releases it.
    QLockFile lock(CollectionLock::PathFor(program.dataFile()));
    if (locked)
        QVERIFY(lock.tryLock(0));

    const CliRun run = runOn(program, {QStringLiteral("backup"), folder});
    QCOMPARE(run.err, QString());
    const QString archive = QDir(folder).filePath(CollectionBackup::kArchiveName);
    // Stdout must be the cleaned archive path on one line; cleanPath also removes the doubled
    // separator that an empty target could leave.
    QCOMPARE(run.out, QDir::cleanPath(archive) + QLatin1Char('\n'));
    QCOMPARE(run.status, 0);
    QCOMPARE(archivedRows(archive), rowsOf(program.dataFile()));
    // Also checks the count of 40, so that two empty lists, from an unreadable archive for
    // example, cannot pass the comparison above.
    QCOMPARE(archivedRows(archive).size(), 40);
    QCOMPARE(readAll(program.dataFile()), collectionBefore);
}

void TestCliMaintenance::backupFailures_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("target is a file")
        << "file" << 1 << "The backup could not be written to %1: it is not a folder";
    QTest::newRow("target below a file") << "below file" << 1 << "the folder %1 could not be made";
    QTest::newRow("no collection") << "no collection" << 1 << "no collection file";
    QTest::newRow("no folder given") << "no argument" << 2 << "backup takes the arguments DIR";
    QTest::newRow("empty folder") << "empty" << 2 << "the folder is empty";
}

void TestCliMaintenance::backupFailures() {
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QString, message);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    QTemporaryDir parent;
    const QString file = parent.filePath(QStringLiteral("a file"));
    // Creates an empty regular file, used as the wrong target in the file row and as the parent in
    // the below file row.
    QFile(file).open(QIODevice::WriteOnly);
    QString target = parent.filePath(QStringLiteral("b"));
    QStringList arguments{QStringLiteral("backup")};
    if (fault == QLatin1String("file"))
        target = file;
    else if (fault == QLatin1String("below file"))
        target = file + QStringLiteral("/b");
    else if (fault == QLatin1String("no collection"))
        QFile::remove(program.dataFile());
    else if (fault == QLatin1String("empty"))
        target.clear();
    // In the no argument row backup gets no folder at all, which is a usage error with status 2
    // rather than a failure with 1.
    if (fault != QLatin1String("no argument"))
        arguments << target;

    const CliRun run = runOn(program, arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QLatin1String("folionest-cli: ")), qPrintable(run.err));
    // Messages with %1 must name the target exactly as given; the others are fixed text.
    const QString expected = message.contains(QLatin1String("%1")) ? message.arg(target) : message;
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    // After any failure the parent holds only a file: neither folder b, nor a folder below the
    // file, nor an archive was left behind.
    QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"a file"});
}

void TestCliMaintenance::compactShrinksTheFile() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    // 200 bodies of 5000 bytes with 150 deleted leave most pages free, so compact must at least
    // halve the size of the file.
    fillCollection(program.dataFile(), 200, 5000);
    deleteMost(program.dataFile(), 200);
    const QList<QByteArray> rows = rowsOf(program.dataFile());
    const qint64 before = QFileInfo(program.dataFile()).size();

    const CliRun run = runOn(program, {QStringLiteral("compact")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const qint64 after = QFileInfo(program.dataFile()).size();
    QVERIFY2(after < before / 2, qPrintable(run.out));
    // The sizes reported on stdout must match the ones measured by this test, before and after.
    QCOMPARE(run.out, QStringLiteral("%1: %2 bytes before, %3 bytes after\n")
                          .arg(QDir::cleanPath(program.dataFile()))
                          .arg(before)
                          .arg(after));
    QCOMPARE(rowsOf(program.dataFile()), rows);
}

void TestCliMaintenance::compactRefused_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");
    QTest::newRow("collection locked")
        << "lock"
        << "/data/data.fnd.lock of the collection; try again when it has finished.\n";
    QTest::newRow("another connection reads")
        << "reader"
        << "could not be compacted and is unchanged: another program is using it";
}

void TestCliMaintenance::compactRefused() {
    QFETCH(QString, cause);
    QFETCH(QString, message);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 40, 5000);
    deleteMost(program.dataFile(), 40);
    const QByteArray bytes = readAll(program.dataFile());
    QLockFile lock(CollectionLock::PathFor(program.dataFile()));
    std::unique_ptr<SqliteDb> reader;
    if (cause == QLatin1String("lock")) {
        QVERIFY(lock.tryLock(0));
    } else {
        // A read-only connection with an open transaction that has already read Node keeps reading
        // the file, so the compaction cannot go ahead. The reader stays open until the test ends.
        reader = std::make_unique<SqliteDb>(program.dataFile(), SqliteDb::Mode::ReadOnly);
        reader->exec("BEGIN; SELECT count(*) FROM Node;");
    }

    const CliRun run = runOn(program, {QStringLiteral("compact")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refused compaction must leave every byte of the collection file as it was.
    QCOMPARE(readAll(program.dataFile()), bytes);
}

void TestCliMaintenance::backupKeepsEarlierArchives_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("earlier");  // archives kept beside FLN_BkFile.zip after four backups
    // Without a BackKeep setting, three earlier archives are kept; a negative value keeps none,
    // like 0.
    QTest::newRow("default") << QByteArray() << 3;
    QTest::newRow("none") << QByteArray("BackKeep=0\n") << 0;
    QTest::newRow("one") << QByteArray("BackKeep=1\n") << 1;
    QTest::newRow("two") << QByteArray("BackKeep=2\n") << 2;
    QTest::newRow("below the range") << QByteArray("BackKeep=-4\n") << 0;
}

void TestCliMaintenance::backupKeepsEarlierArchives() {
    QFETCH(QByteArray, config);
    QFETCH(int, earlier);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    program.writeFile(QStringLiteral("config.ini"), "[Option]\n" + config);
    fillCollection(program.dataFile(), 3, 100);
    QTemporaryDir folder;
    const QString archive = folder.filePath(CollectionBackup::kArchiveName);
    for (int backup = 1; backup <= 4; ++backup) {
        const CliRun run = runOn(program, {QStringLiteral("backup"), folder.path()});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // Each archive as if written on a day of its own.
        const QDateTime day(QDate(2026, 3, backup), QTime(8, 30));
        // The expected names below are built from these modification times, so an earlier archive
        // is named by when it was written, not by when the next backup renamed it.
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(day, QFileDevice::FileModificationTime));
    }
    QStringList expected{QString::fromLatin1(CollectionBackup::kArchiveName)};
    // For earlier 2 this adds the names for days 3 and 2: the newest earlier archives are kept and
    // the oldest is dropped. Day 4's archive keeps the plain name.
    for (int day = 3; day > 3 - earlier; --day)
        expected << QStringLiteral("FLN_BkFile-2026-03-0%1-083000.zip").arg(day);
    // Sorted because entryList with QDir::Name returns the names in sorted order.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
}

void TestCliMaintenance::restoreReplacesTheCollection() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 40, 2000);
    // The rows at backup time; deleteMost below changes the collection, so a restore that did
    // nothing would fail the comparison later.
    const QList<QByteArray> archivedState = rowsOf(program.dataFile());
    QTemporaryDir folder;
    QCOMPARE(runOn(program, {QStringLiteral("backup"), folder.path()}).status, 0);
    const QString archive = QDir(folder.path()).filePath(CollectionBackup::kArchiveName);
    deleteMost(program.dataFile(), 40);
    // The bytes of the changed collection, which restore must keep unchanged as
    // data.fnd.before-restore.
    const QByteArray replaced = readAll(program.dataFile());

    const CliRun run = runOn(program, {QStringLiteral("restore"), archive});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QString dataFile = QDir::cleanPath(program.dataFile());
    QCOMPARE(run.out, QStringLiteral("%1: restored from %2, 40 nodes; the collection it replaced "
                                     "is kept as %1.before-restore\n")
                          .arg(dataFile, QDir::cleanPath(archive)));
    QCOMPARE(rowsOf(program.dataFile()), archivedState);
    QCOMPARE(readAll(program.dataFile() + QStringLiteral(".before-restore")), replaced);
    // Restore must not leave its lock file behind.
    QVERIFY(!QFileInfo::exists(CollectionLock::PathFor(program.dataFile())));

    // Where the collection file is gone, the archive's takes its place; nothing is kept.
    QVERIFY(QFile::remove(program.dataFile()));
    QVERIFY(QFile::remove(program.dataFile() + QStringLiteral(".before-restore")));
    const CliRun again = runOn(program, {QStringLiteral("restore"), archive});
    QCOMPARE(again.err, QString());
    QCOMPARE(
        again.out,
        QStringLiteral("%1: restored from %2, 40 nodes\n").arg(dataFile, QDir::cleanPath(archive)));
    QCOMPARE(rowsOf(program.dataFile()), archivedState);
    QVERIFY(!QFileInfo::exists(program.dataFile() + QStringLiteral(".before-restore")));
}

void TestCliMaintenance::restoreRefused_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("collection locked")
        << "lock" << 1
        << "/data/data.fnd.lock of the collection; try again when it has finished.\n";
    QTest::newRow("archive is no ZIP archive")
        << "no zip" << 1
        << "The collection could not be restored from %1: it cannot be read as a ZIP archive "
           "(Not a zip archive); the collection is unchanged\n";
    QTest::newRow("archive holds no collection")
        << "no collection" << 1
        << "The collection could not be restored from %1: its data.fnd is no usable collection "
           "(file is not a database); the collection is unchanged\n";
    QTest::newRow("no archive given")
        << "no argument" << 2 << "restore takes the arguments ARCHIVE";
    QTest::newRow("empty archive name") << "empty" << 2 << "the archive is empty";
}

void TestCliMaintenance::restoreRefused() {
    QFETCH(QString, cause);
    QFETCH(int, status);
    QFETCH(QString, message);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 10, 500);
    QTemporaryDir folder;
    QCOMPARE(runOn(program, {QStringLiteral("backup"), folder.path()}).status, 0);
    QString archive = QDir(folder.path()).filePath(CollectionBackup::kArchiveName);
    // Makes the collection differ from the archive, so a partial restore would show in the byte
    // comparison.
    deleteMost(program.dataFile(), 10);
    QLockFile lock(CollectionLock::PathFor(program.dataFile()));
    if (cause == QLatin1String("lock")) {
        QVERIFY(lock.tryLock(0));
    } else if (cause == QLatin1String("no zip")) {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not an archive");
    } else if (cause == QLatin1String("no collection")) {
        // A valid ZIP archive whose data.fnd is 5000 bytes of one letter and not a database.
        WriteTestArchive(archive, {{QStringLiteral("data.fnd"), QByteArray(5000, 'j')}});
    } else if (cause == QLatin1String("empty")) {
        archive.clear();
    }
    QStringList arguments{QStringLiteral("restore")};
    if (cause != QLatin1String("no argument"))
        arguments << archive;
    // Bytes and folder listing are taken just before the run, so a temporary or .before-restore
    // file left behind would fail the checks.
    const QByteArray before = readAll(program.dataFile());
    const QStringList listing = QDir(QFileInfo(program.dataFile()).path()).entryList(QDir::Files);

    const CliRun run = runOn(program, arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    const QString expected =
        message.contains(QLatin1String("%1")) ? message.arg(QDir::cleanPath(archive)) : message;
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QCOMPARE(readAll(program.dataFile()), before);
    QCOMPARE(QDir(QFileInfo(program.dataFile()).path()).entryList(QDir::Files), listing);
}

void TestCliMaintenance::builtExecutable() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 40, 5000);
    deleteMost(program.dataFile(), 40);
    const QList<QByteArray> rows = rowsOf(program.dataFile());
    QTemporaryDir parent;
    // None of these three folders exist yet; backup must make them all.
    const QString folder = parent.filePath(QStringLiteral("made/by/backup"));

    const CliRun backup = runExecutable(program, {QStringLiteral("backup"), folder});
    QCOMPARE(backup.err, QString());
    QCOMPARE(backup.status, 0);
    QCOMPARE(archivedRows(QDir(folder).filePath(CollectionBackup::kArchiveName)), rows);

    const CliRun compact = runExecutable(program, {QStringLiteral("compact")});
    QCOMPARE(compact.err, QString());
    QCOMPARE(compact.status, 0);
    // Only the form of the line is checked, because the sizes vary from run to run.
    QVERIFY2(compact.out.contains(QRegularExpression(" bytes before, \\d+ bytes after\n$")),
             qPrintable(compact.out));
    QCOMPARE(rowsOf(program.dataFile()), rows);

    // Nodes 4 and 8 survived deleteMost, so deleting them changes the collection; restore must
    // bring back all 10 rows from the archive.
    CollectionDb(program.dataFile()).deleteNodes({4, 8});
    const CliRun restore = runExecutable(
        program,
        {QStringLiteral("restore"), QDir(folder).filePath(CollectionBackup::kArchiveName)});
    QCOMPARE(restore.err, QString());
    QCOMPARE(restore.status, 0);
    QCOMPARE(rowsOf(program.dataFile()), rows);
}

QTEST_GUILESS_MAIN(TestCliMaintenance)
#include "tst_climaintenance.moc"
