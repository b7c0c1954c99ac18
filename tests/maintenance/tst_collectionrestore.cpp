/*
 * Tests restoring a collection from a ZIP backup. A restored entry takes the data file's place
 * while the replaced file is kept beside it, and a refused archive leaves the folder as it was.
 * Stale leftovers of interrupted restores are swept away, and copies between file systems arrive
 * whole. Helpers build collection bytes in throwaway program folders and pack them with
 * WriteTestArchive. Restores are driven through RestoredCollection and then
 * CollectionRestore::Replace, with any exception turned into its message, and checks read back
 * captions, file modes and folder listings.
 */
#include <sys/stat.h>
#include <utime.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "maintenance/CollectionBackup.h"
#include "maintenance/CollectionRestore.h"
#include "maintenance/FileCopy.h"
#include "maintenance/RestoredCollection.h"
#include "store/CollectionDb.h"
#include "store/SqliteDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestArchive.h"
#include "support/TestFiles.h"

namespace {

// The bytes of a collection file holding nodes 1, 2, ... with these captions.
QByteArray collectionWith(const QStringList& captions) {
    // Each call uses a fresh folder, so the ids start at 1 and the folder disappears once its
    // bytes are read.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    for (int i = 0; i < captions.size(); ++i)
        InsertRowWithId(folder.dataFile(), i + 1, 0, captions[i]);
    return ReadTestFile(folder.dataFile());
}

// A collection whose index no longer matches its table: it opens, the engine's check fails.
QByteArray damagedCollection() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    InsertRowWithId(folder.dataFile(), 1, 0, QStringLiteral("b"));
    InsertRowWithId(folder.dataFile(), 2, 0, QStringLiteral("a"));
    // Rewriting the stored index definition to Caption, ID leaves the entries built for the old
    // definition in place. With "b" at id 1 and "a" at id 2, caption order is the reverse of id
    // order, so the entries cannot match the new definition.
    SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadWrite);
    db.exec(
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_master SET sql = 'CREATE INDEX NodeByParent ON Node(Caption, ID)'"
        " WHERE name = 'NodeByParent';");
    return ReadTestFile(folder.dataFile());
}

// A database without the collection's tables.
QByteArray databaseWithoutTables() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.db"));
    // The QTemporaryDir is removed when the function returns, after the bytes have been read.
    SqliteDb(path, SqliteDb::Mode::Create).exec("CREATE TABLE Notes (Text TEXT)");
    return ReadTestFile(path);
}

QStringList captionsOf(const QString& dataFile) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    // Ordering by ID makes the list follow node ids, so the comparisons below are order sensitive.
    Statement st = db.prepare("SELECT Caption FROM Node ORDER BY ID");
    QStringList captions;
    while (st.step()) captions << st.columnText(0);
    return captions;
}

QStringList listing(const QString& folder) {
    // Hidden entries are included so that any leftover dot-file would also show. The expected
    // lists rely on QDir's default sorting by name.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A restore as the window and folionest-cli run it; the reason when it is refused.
QString restore(const QString& archive, const QString& dataFile) {
    // An empty result means the restore went through.
    try {
        RestoredCollection restored(archive, dataFile);
        CollectionRestore::Replace(dataFile, restored);
        return QString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

int modeOf(const QString& path) {
    struct stat info;
    // Only the permission bits are kept, so a mode of 0640 compares directly. A failed stat gives
    // -1, which never equals an expected mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

void makeOld(const QString& path) {
    // Twice the stale threshold puts the file well past it: with a threshold of 3600 s the file
    // looks 7200 s old.
    const time_t old =
        QDateTime::currentSecsSinceEpoch() - 2 * CollectionBackup::kStaleAfterSeconds;
    // Both the access time and the modification time are set back.
    utimbuf times{old, old};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}

const QString kEntry = QString::fromLatin1(CollectionBackup::kEntryName);

}  // namespace

class TestCollectionRestore : public QObject {
    Q_OBJECT
private slots:
    void restoredCollectionTakesThePlace();
    void openReaderKeepsWhatItOpened();
    void refusedArchiveChangesNothing_data();
    void refusedArchiveChangesNothing();
    void leftoversOfKilledRestoresAreRemoved();
    void copyWithoutAHardLink();
};

void TestCollectionRestore::restoredCollectionTakesThePlace() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    const QString dataFile = program.dataFile();
    for (int id = 1; id <= 3; ++id)
        InsertRowWithId(dataFile, id, 0, QStringLiteral("current %1").arg(id));
    // An unusual mode such as 0640 shows that the restored file takes over the replaced file's
    // permissions.
    QVERIFY(::chmod(QFile::encodeName(dataFile).constData(), 0640) == 0);
    const QByteArray current = ReadTestFile(dataFile);
    QTemporaryDir archives;
    const QString first = archives.filePath(QStringLiteral("first.zip"));
    WriteTestArchive(first, {{kEntry, collectionWith({"archived"})}});

    QCOMPARE(restore(first, dataFile), QString());
    QCOMPARE(captionsOf(dataFile), QStringList{"archived"});
    QCOMPARE(CollectionDb(dataFile).integrityProblems(), QStringList());
    QCOMPARE(modeOf(dataFile), 0640);
    // The kept file holds exactly the bytes the collection had before the restore.
    QCOMPARE(ReadTestFile(CollectionRestore::KeptPath(dataFile)), current);
    // Only these two names remain, so no temporary file survives a successful restore.
    QCOMPARE(listing(QFileInfo(dataFile).path()),
             (QStringList{"data.fnd", "data.fnd.before-restore"}));

    // The next restore keeps the collection it replaces under the same name.
    const QString second = archives.filePath(QStringLiteral("second.zip"));
    WriteTestArchive(second, {{kEntry, collectionWith({"later", "later too"})}});
    QCOMPARE(restore(second, dataFile), QString());
    QCOMPARE(captionsOf(dataFile), (QStringList{"later", "later too"}));
    // The second restore overwrites the kept file with the collection that it replaced.
    QCOMPARE(captionsOf(CollectionRestore::KeptPath(dataFile)), QStringList{"archived"});

    // Put back, the kept collection is the collection again and stays kept.
    CollectionRestore::PutBack(dataFile);
    // After PutBack, the kept file is still there and matches the data file again.
    QCOMPARE(captionsOf(dataFile), QStringList{"archived"});
    QCOMPARE(captionsOf(CollectionRestore::KeptPath(dataFile)), QStringList{"archived"});
    QCOMPARE(listing(QFileInfo(dataFile).path()),
             (QStringList{"data.fnd", "data.fnd.before-restore"}));
}

// The file is replaced in one step: a reader in the middle of reading goes on with the whole
// old collection, the next one opens the whole restored one.
void TestCollectionRestore::openReaderKeepsWhatItOpened() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    const QString dataFile = program.dataFile();
    InsertRowWithId(dataFile, 1, 0, QStringLiteral("before"));
    InsertRowWithId(dataFile, 2, 0, QStringLiteral("before too"));
    QTemporaryDir archives;
    const QString archive = archives.filePath(QStringLiteral("a.zip"));
    WriteTestArchive(archive, {{kEntry, collectionWith({"restored"})}});
    SqliteDb reader(dataFile, SqliteDb::Mode::ReadOnly);
    // The SELECT inside the open transaction makes the reader take hold of the old file before the
    // restore. The transaction stays open across the restore.
    reader.exec("BEGIN; SELECT count(*) FROM Node;");

    QCOMPARE(restore(archive, dataFile), QString());
    // This query still runs inside the reader's open transaction.
    Statement seen = reader.prepare("SELECT Caption FROM Node ORDER BY ID");
    QStringList captions;
    while (seen.step()) captions << seen.columnText(0);
    QCOMPARE(captions, (QStringList{"before", "before too"}));
    // A new connection opens the restored file.
    QCOMPARE(captionsOf(dataFile), QStringList{"restored"});
}

void TestCollectionRestore::refusedArchiveChangesNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    // Each row pairs a fault key used by the test below with the expected beginning of the refusal
    // message.
    QTest::newRow("no such file") << "missing"
                                  << "there is no such file";
    QTest::newRow("no ZIP archive") << "no zip"
                                    << "it cannot be read as a ZIP archive (Not a zip archive)";
    QTest::newRow("no data.fnd") << "no entry"
                                 << "it holds no data.fnd";
    QTest::newRow("data.fnd only in a folder") << "entry in a folder"
                                               << "it holds no data.fnd";
    QTest::newRow("entry damaged") << "damaged entry"
                                   << "its data.fnd is damaged (CRC error)";
    QTest::newRow("no database") << "no database"
                                 << "its data.fnd is no usable collection (file is not a database)";
    QTest::newRow("no collection tables")
        << "no tables"
        << "its data.fnd is no usable collection (the table Node is missing)";
    // Only a prefix is given because the engine's own findings follow it.
    QTest::newRow("damaged collection") << "damaged collection"
                                        << "its collection is damaged (";
    QTest::newRow("unfinished changes beside the collection")
        << "journal"
        << "the collection has changes that were never completed (data.fnd-journal)";
}

void TestCollectionRestore::refusedArchiveChangesNothing() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    const QString dataFile = program.dataFile();
    InsertRowWithId(dataFile, 1, 0, QStringLiteral("current"));
    QTemporaryDir archives;
    const QString archive = archives.filePath(QStringLiteral("FLN_BkFile.zip"));
    // A valid collection, used in the cases whose fault lies somewhere else.
    const QByteArray sound = collectionWith({"archived"});
    if (fault == QLatin1String("no zip")) {
        // The file starts like a ZIP entry but holds nothing after that.
        WriteTestFile(archive, "PK\x03\x04 and nothing more");
    } else if (fault == QLatin1String("no entry")) {
        WriteTestArchive(archive, {{QStringLiteral("notes.txt"), "not a collection"}});
    } else if (fault == QLatin1String("entry in a folder")) {
        // The collection is present only under a folder path, which counts as having no data.fnd.
        WriteTestArchive(archive, {{QStringLiteral("data/data.fnd"), sound}});
    } else if (fault == QLatin1String("damaged entry")) {
        WriteTestArchive(archive, {{kEntry, sound}});
        QByteArray bytes = ReadTestFile(archive);
        // XOR with a nonzero value always changes the middle byte. In a 10000-byte archive, for
        // example, byte 5000 is altered.
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
        WriteTestFile(archive, bytes);
    } else if (fault == QLatin1String("no database")) {
        // 50000 'z' bytes carry no database header.
        WriteTestArchive(archive, {{kEntry, QByteArray(50000, 'z')}});
    } else if (fault == QLatin1String("no tables")) {
        WriteTestArchive(archive, {{kEntry, databaseWithoutTables()}});
    } else if (fault == QLatin1String("damaged collection")) {
        WriteTestArchive(archive, {{kEntry, damagedCollection()}});
    } else if (fault == QLatin1String("journal")) {
        WriteTestArchive(archive, {{kEntry, sound}});
        // The journal sits beside the current collection, not in the archive. It exists before the
        // snapshot below, so it appears in both listings.
        WriteTestFile(dataFile + QStringLiteral("-journal"), QByteArray(512, 'j'));
    }
    // The snapshot is taken after each fault has been set up, so only the restore's own effects
    // are compared.
    const QByteArray before = ReadTestFile(dataFile);
    const QStringList listingBefore = listing(QFileInfo(dataFile).path());

    const QString refusal = restore(archive, dataFile);
    // On failure, the actual refusal is printed.
    QVERIFY2(refusal.startsWith(reason), qPrintable(refusal));
    QCOMPARE(ReadTestFile(dataFile), before);
    // A refusal adds no temporary or kept file.
    QCOMPARE(listing(QFileInfo(dataFile).path()), listingBefore);
}

void TestCollectionRestore::leftoversOfKilledRestoresAreRemoved() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    const QString folder = QFileInfo(program.dataFile()).path();
    // The names cover suffixed restore and before-restore temporaries, a fixed restore.kept name,
    // the kept file itself, and a temporary that belongs to another base name.
    const QStringList names{"data.fnd.restore.Ab12Cd", "data.fnd.before-restore.Qw34Er",
                            "data.fnd.restore.Zz99Yy", "data.fnd.restore.kept",
                            "data.fnd.before-restore", "notes.restore.As56Df"};
    for (const QString& name : names) WriteTestFile(QDir(folder).filePath(name), "left");
    // Killed long ago: the first two; the third is still being written by a running restore.
    for (const QString& name : names)
        if (name != names[2])
            makeOld(QDir(folder).filePath(name));

    CollectionRestore::RemoveLeftovers(program.dataFile());
    // Of the suffixed data.fnd temporaries, only the two old ones (Ab12Cd and Qw34Er) are removed.
    // The young Zz99Yy stays, and so do the kept file, restore.kept and notes.restore.As56Df, even
    // though they are old too.
    QCOMPARE(listing(folder),
             (QStringList{"data.fnd", "data.fnd.before-restore", "data.fnd.restore.kept",
                          "data.fnd.restore.Zz99Yy", "notes.restore.As56Df"}));
}

// Where no hard link can be made (here: from another file system), the copy is written under a
// temporary name first and takes the target's name only when it is whole.
void TestCollectionRestore::copyWithoutAHardLink() {
    // A folder under /dev/shm usually sits on a different device than the default temporary
    // folder. When it does not, the test is skipped.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/folionest-test-XXXXXX"));
    QTemporaryDir here;
    if (!elsewhere.isValid() ||
        QStorageInfo(elsewhere.path()).device() == QStorageInfo(here.path()).device())
        QSKIP("no second file system to copy from");
    const QString source = elsewhere.filePath(QStringLiteral("FLN_BkFile.zip"));
    const QByteArray bytes = collectionWith({"copied"});
    WriteTestFile(source, bytes);
    // This mode must carry over to the copy.
    QVERIFY(::chmod(QFile::encodeName(source).constData(), 0640) == 0);
    const QString target = here.filePath(QStringLiteral("FLN_BkFile-2026-01-01-100000.zip"));

    // CreateNew reports true when it has made the target.
    QVERIFY(FileCopy::CreateNew(source, target));
    QCOMPARE(ReadTestFile(target), bytes);
    QCOMPARE(modeOf(target), 0640);
    // A name that is taken stays as it is.
    WriteTestFile(source, "changed");
    // When the target already exists, CreateNew reports false and leaves the target's bytes
    // unchanged.
    QVERIFY(!FileCopy::CreateNew(source, target));
    QCOMPARE(ReadTestFile(target), bytes);
    // Replace, unlike CreateNew, overwrites an existing target.
    FileCopy::Replace(source, target);
    QCOMPARE(ReadTestFile(target), QByteArray("changed"));
    // Only the target remains, so the temporary name used during the copy is gone.
    QCOMPARE(listing(here.path()), QStringList{"FLN_BkFile-2026-01-01-100000.zip"});
}

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestCollectionRestore)
#include "tst_collectionrestore.moc"
