/*
 * Tests the collection backup by running it against temporary collections and then reading the
 * resulting ZIP archive back with libzip and by hand. Helpers at the top build collections,
 * inspect and create archives, cap file sizes, and run a writer thread that keeps committing.
 * runBackup is the way most tests call CollectionBackup::Write: it points TMPDIR at an empty
 * folder of its own and records progress, errors and whatever the backup leaves behind. The tests
 * check the archive's contents, its deflate level and the entries it keeps, snapshots taken during
 * concurrent writes, and that a failure leaves the previous archive untouched. They also cover
 * progress reporting, cleanup of stale leftovers, file permissions, and how many dated earlier
 * archives are kept.
 */
#include <sys/resource.h>
#include <utime.h>
#include <zip.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "documents/BodyCodec.h"
#include "maintenance/CollectionBackup.h"
#include "store/CollectionDb.h"
#include "store/DbError.h"
#include "store/SqliteDb.h"
#include "support/CollectionRows.h"
#include "support/RandomBytes.h"
#include "support/TempProgramFolder.h"

namespace {

// Nodes 1..count with compressed bodies of about bodySize bytes (random, so they stay large in
// the archive too), a password on node 1 and an attachment on node 2.
void fillCollection(const QString& dataFile, int count, int bodySize) {
    // Every insert runs inside one transaction, so the rows appear together at commit and the many
    // inserts stay fast.
    SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
    Transaction transaction(db);
    Statement node = db.prepare("INSERT INTO Node (ID, PID, Caption, OLE) VALUES (?1, ?2, ?3, ?4)");
    // PID is id / 2, which links the nodes into a binary tree under node 1, whose PID is 0. For
    // example, nodes 4 and 5 both get PID 2.
    for (int id = 1; id <= count; ++id)
        node.bind(1, id)
            .bind(2, id > 1 ? id / 2 : 0)
            .bind(3, QStringLiteral("node %1").arg(id))
            .bind(4, BodyCodec::CompressStream(RandomBytes(bodySize, quint32(id)), 2))
            .run();
    db.exec("UPDATE Node SET PassWord = 'stored form', Locked = 1 WHERE ID = 1");
    db.prepare("INSERT INTO Access (NodeID, Path, Data) VALUES (2, 'a.bin', ?1)")
        .bind(1, BodyCodec::CompressStream(RandomBytes(5000, 99), 0))
        .run();
    transaction.commit();
}

// One archive entry as read back: its uncompressed bytes, libzip's compression method and its
// modification time in seconds.
struct Entry {
    QByteArray bytes;
    int method = -1;
    time_t mtime = 0;
};

// The entries of a ZIP archive by name, read back whole (libzip checks each CRC); empty when the
// archive cannot be opened or an entry cannot be read.
QMap<QString, Entry> entriesOf(const QString& archivePath) {
    int code = 0;
    zip_t* zip =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    QMap<QString, Entry> entries;
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        // stat.size is the uncompressed size, so the buffer holds the whole entry once it has been
        // read.
        Entry entry{QByteArray(qsizetype(stat.size), '\0'), stat.comp_method, stat.mtime};
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        const zip_int64_t read = file ? zip_fread(file, entry.bytes.data(), stat.size) : -1;
        // A further one-byte read must return 0, which proves the entry ends exactly at stat.size.
        // Reading to the end also lets libzip compare the CRC.
        const bool whole =
            file && read == zip_int64_t(stat.size) && zip_fread(file, entry.bytes.data(), 1) == 0;
        if (file)
            zip_fclose(file);
        // If any one entry fails, the whole result is empty, so a comparison against expected
        // entries fails instead of passing on part of an archive.
        if (!whole) {
            // zip_discard closes the archive without writing anything back to the file.
            zip_discard(zip);
            return {};
        }
        entries.insert(QString::fromUtf8(stat.name), entry);
    }
    zip_discard(zip);
    return entries;
}

void makeArchive(const QString& archivePath, const QMap<QString, QByteArray>& entries) {
    int code = 0;
    // ZIP_CREATE opens an existing archive or starts a new one, so the entries are added to
    // whatever the file already holds.
    zip_t* zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE, &code);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        zip_source_t* source =
            zip_source_buffer(zip, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        zip_file_add(zip, it.key().toUtf8().constData(), source, 0);
    }
    // The archive file is only written here; until this call, nothing is on disk.
    zip_close(zip);
}

quint16 littleEndian16(const QByteArray& bytes, qsizetype at) {
    // Little-endian, as ZIP stores its numbers. For example, bytes 0x34 at `at` and 0x12 at `at +
    // 1` give 0x1234.
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
    return quint32(littleEndian16(bytes, at)) | quint32(littleEndian16(bytes, at + 2)) << 16;
}

// Bits 1-2 of the general-purpose flags in the central directory entry named entryName: the
// deflate option that `unzip -v` shows (0 normal, 1 maximum, 2 fast, 3 super fast); -1 when the
// archive has no such entry. libzip offers no call that reads these bits.
int deflateOptionOf(const QString& archivePath, const QByteArray& entryName) {
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // The end-of-central-directory record sits near the end of the file and is at least 22 bytes
    // long. Searching from the back finds the last signature, which skips any earlier match inside
    // entry data.
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > bytes.size())
        return -1;
    // In that record, offset 10 holds the total number of entries and offset 16 holds where the
    // central directory starts in the file.
    const int count = littleEndian16(bytes, end + 10);
    qsizetype at = littleEndian32(bytes, end + 16);
    for (int i = 0; i < count && at + 46 <= bytes.size(); ++i) {
        // Each central directory header begins with this signature. A mismatch means the offsets
        // have gone wrong, so the search gives up.
        if (littleEndian32(bytes, at) != 0x02014b50)
            return -1;
        // In each header, the flags sit at offset 8, and the name length at offset 28 of the fixed
        // 46-byte part, with the name itself right after it.
        const quint16 flags = littleEndian16(bytes, at + 8);
        const int nameLength = littleEndian16(bytes, at + 28);
        if (bytes.mid(at + 46, nameLength) == entryName)
            return (flags >> 1) & 3;
        // Moves to the next header: the fixed 46 bytes plus the name, the extra field (length at
        // offset 30) and the comment (length at offset 32).
        at += 46 + nameLength + littleEndian16(bytes, at + 30) + littleEndian16(bytes, at + 32);
    }
    return -1;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A collection file holding bytes, in a folder of its own.
class StoredCollection {
public:
    // m_dir is built before the body runs, so path() already names a file inside the new temporary
    // folder. The file is removed along with that folder when the object is destroyed.
    explicit StoredCollection(const QByteArray& bytes) { writeFile(path(), bytes); }
    QString path() const { return m_dir.filePath(QStringLiteral("data.fnd")); }
    QStringList rows() const { return CollectionRows(path()); }
    QStringList problems() const { return CollectionDb(path()).integrityProblems(); }

private:
    QTemporaryDir m_dir;
};

// One backup run with the system's temporary folder pointed at an empty folder of its own, so
// that whatever the backup leaves there is seen.
struct BackupRun {
    // written is true only if Write returned without throwing BackupError, in which case error
    // stays empty. progress holds every percent reported, in order. leftInTemp holds the names
    // left in the private temporary folder after the run.
    bool written = false;
    QString error;
    QList<int> progress;
    QStringList leftInTemp;
};

BackupRun runBackup(const QString& dataFile, const QString& folder,
                    const std::function<void(int)>& onProgress = {}, int earlierKept = 0) {
    BackupRun run;
    QTemporaryDir temp;
    // The earlier TMPDIR is saved so that only this run sees the private folder; it is put back
    // before the folder is listed and deleted.
    const QByteArray savedTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    try {
        // The callback first records the percent and then forwards it. An exception thrown by
        // onProgress goes into Write; only a BackupError reaches the catch below.
        CollectionBackup::Write(dataFile, folder, earlierKept, [&run, &onProgress](int percent) {
            run.progress << percent;
            if (onProgress)
                onProgress(percent);
        });
        run.written = true;
    } catch (const BackupError& e) {
        run.error = QString::fromUtf8(e.what());
    }
    qputenv("TMPDIR", savedTmpDir);
    // The listing is taken while `temp` still exists, since QTemporaryDir deletes the folder when
    // the function returns.
    run.leftInTemp = QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    return run;
}

QStringList listing(const QString& folder) {
    // Hidden is included so that dot-named leftovers in the target folder show up in comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Caps the size of files this process writes while it lives, so that a write past the cap fails
// as on a full disk.
class FileSizeCap {
public:
    FileSizeCap() {
        // The current limit is saved so the destructor can restore it. SIGXFSZ is ignored because,
        // by default, writing past RLIMIT_FSIZE kills the process; ignored, the write fails with
        // EFBIG ("File too large") instead.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeCap() {
        // Restores both the limit and the earlier signal handler, so later tests in the process
        // write without a cap.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }
    void cap(rlim_t bytes) {
        // Starts from the saved limit so that only the soft limit drops; the hard limit stays,
        // which lets the destructor raise the soft limit again.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = nullptr;
};

// A second connection on its own thread committing in a loop until it is destroyed. Each commit
// gives every caption the same new generation and rewrites some bodies, so a copy that mixes two
// states of the collection shows more than one caption. Its cache is tiny: each transaction
// writes pages into the file long before its commit, as a large change does.
class LoopWriter {
public:
    // m_stop and m_commits are declared before m_thread, so they are initialised before the thread
    // starts and reads them.
    explicit LoopWriter(const QString& dataFile) : m_thread([this, dataFile] { run(dataFile); }) {}
    ~LoopWriter() {
        // The thread finishes its current iteration and pause before join returns, which can take
        // about 20 ms plus one transaction.
        m_stop = true;
        m_thread.join();
    }
    int commits() const { return m_commits; }

private:
    void run(const QString& dataFile) {
        SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
        // A 16-page cache forces SQLite to spill changed pages into the file during the
        // transaction, so a reader can meet a file whose pages are mid-change.
        db.exec("PRAGMA cache_size = 16");
        // generation advances even when a commit fails, so the next attempt writes a caption that
        // has never been used.
        for (int generation = 1; !m_stop; ++generation) {
            try {
                Transaction transaction(db);
                db.prepare("UPDATE Node SET Caption = ?1").bind(1, generation).run();
                // Rewrites the bodies of one fortieth of the nodes with a size that changes each
                // time. For example, generation 7 gives 3007 random bytes to every node whose ID %
                // 40 equals 7.
                db.prepare("UPDATE Node SET OLE = randomblob(?1) WHERE ID % 40 = ?2")
                    .bind(1, 3000 + generation % 5000)
                    .bind(2, generation % 40)
                    .run();
                transaction.commit();
                // The count only grows after a successful commit, which is what the snapshot test
                // waits on.
                ++m_commits;
            } catch (const DbError&) {
                // Waited too long for the lock: on with the next generation.
            }
            // A pause as between a person's changes, still far quicker than anyone types: without
            // one, a writer that holds the file locked from one transaction to the next shuts
            // every reader out, and on a busy machine even 2 ms left the reader no turn.
            QThread::msleep(20);
        }
    }

    std::atomic<bool> m_stop = false;
    std::atomic<int> m_commits = 0;
    std::thread m_thread;
};

}  // namespace

class TestCollectionBackup : public QObject {
    Q_OBJECT
private slots:
    void archiveHoldsTheCollection();
    void laterBackupReplacesTheEntry();
    void updateKeepsTheDeflateLevel();
    void otherEntriesAreKept();
    void snapshotWhileAnotherConnectionWrites();
    void snapshotWhileAWriterCommitsInALoop();
    void failureKeepsThePreviousArchive_data();
    void failureKeepsThePreviousArchive();
    void progressRisesToHundred();
    void staleLeftoversAreRemoved();
    void partialArchiveHasTheArchivesPermissions();
    void earlierArchivesAreKept_data();
    void earlierArchivesAreKept();
};

// The archive must hold exactly one entry, deflated and stamped with the time of the backup, and
// its collection must pass the integrity check and match the source row for row.
void TestCollectionBackup::archiveHoldsTheCollection() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 50, 3000);
    QTemporaryDir target;
    // Taken before the backup, so the entry's time can be checked against a window around the run.
    const qint64 before = QDateTime::currentSecsSinceEpoch();

    const BackupRun run = runBackup(program.dataFile(), target.path());
    QVERIFY2(run.written, qPrintable(run.error));
    // An empty list shows that the backup removed its own temporary files.
    QCOMPARE(run.leftInTemp, QStringList());
    QCOMPARE(listing(target.path()), QStringList{CollectionBackup::kArchiveName});

    const auto entries = entriesOf(target.filePath(CollectionBackup::kArchiveName));
    QCOMPARE(entries.keys(), QStringList{CollectionBackup::kEntryName});
    const Entry& entry = entries.first();
    QCOMPARE(entry.method, ZIP_CM_DEFLATE);
    // ZIP times count in steps of two seconds.
    QVERIFY(entry.mtime >= before - 2 && entry.mtime <= QDateTime::currentSecsSinceEpoch() + 2);
    const StoredCollection copy(entry.bytes);
    QCOMPARE(copy.problems(), QStringList());
    QCOMPARE(copy.rows(), CollectionRows(program.dataFile()));
    // A fixed count makes sure the comparison above was not made between two empty lists.
    QCOMPARE(copy.rows().size(), 51);
}

void TestCollectionBackup::laterBackupReplacesTheEntry() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 20, 2000);
    QTemporaryDir target;
    QVERIFY(runBackup(program.dataFile(), target.path()).written);
    const QStringList first = CollectionRows(program.dataFile());
    {
        CollectionDb collection(program.dataFile());
        collection.renameNode(3, QStringLiteral("renamed"));
        collection.deleteNodes({7});
        collection.insertNode(0, QStringLiteral("added"));
    }
    const QStringList later = CollectionRows(program.dataFile());
    // Proves the changes took effect, so the later comparison really tells the old entry from the
    // new one.
    QVERIFY(later != first);

    QVERIFY(runBackup(program.dataFile(), target.path()).written);
    QCOMPARE(listing(target.path()), QStringList{CollectionBackup::kArchiveName});
    const auto entries = entriesOf(target.filePath(CollectionBackup::kArchiveName));
    // A single entry means the second backup replaced the collection entry instead of adding a
    // second one beside it.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(StoredCollection(entries.value(CollectionBackup::kEntryName).bytes).rows(), later);
}

// A new archive and an updated one deflate the entry alike, at the normal level.
void TestCollectionBackup::updateKeepsTheDeflateLevel() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 5, 1000);
    QTemporaryDir target;
    const QString archive = target.filePath(CollectionBackup::kArchiveName);
    const QByteArray entryName = QByteArray(CollectionBackup::kEntryName);
    // 0 is the deflate option for the normal level, as deflateOptionOf reports it.
    constexpr int normal = 0;

    QVERIFY(runBackup(program.dataFile(), target.path()).written);
    QCOMPARE(deflateOptionOf(archive, entryName), normal);
    // The second run updates an existing archive rather than creating one, and must keep the same
    // level.
    QVERIFY(runBackup(program.dataFile(), target.path()).written);
    QCOMPARE(deflateOptionOf(archive, entryName), normal);
}

void TestCollectionBackup::otherEntriesAreKept() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 10, 1000);
    QTemporaryDir target;
    const QMap<QString, QByteArray> others = {
        {QStringLiteral("readme.txt"), QByteArray("kept as it is\n").repeated(100)},
        {QStringLiteral("older/data.fnd"), RandomBytes(3000, 5)},
    };
    QMap<QString, QByteArray> existing = others;
    // A stale collection entry that the backup has to replace while leaving the other two entries
    // alone.
    existing.insert(CollectionBackup::kEntryName, QByteArray("an old copy"));
    makeArchive(target.filePath(CollectionBackup::kArchiveName), existing);
    // Confirms that the prepared archive really holds three entries before the backup touches it.
    QCOMPARE(entriesOf(target.filePath(CollectionBackup::kArchiveName)).size(), 3);

    QVERIFY(runBackup(program.dataFile(), target.path()).written);
    const auto entries = entriesOf(target.filePath(CollectionBackup::kArchiveName));
    // Still three entries: the old copy was replaced, not joined by a second entry.
    QCOMPARE(entries.size(), 3);
    for (auto it = others.begin(); it != others.end(); ++it)
        QCOMPARE(entries.value(it.key()).bytes, it.value());
    QCOMPARE(StoredCollection(entries.value(CollectionBackup::kEntryName).bytes).rows(),
             CollectionRows(program.dataFile()));
}

void TestCollectionBackup::snapshotWhileAnotherConnectionWrites() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 30, 2000);
    const QStringList committed = CollectionRows(program.dataFile());
    QTemporaryDir target;
    const QString archive = target.filePath(CollectionBackup::kArchiveName);

    SqliteDb writer(program.dataFile(), SqliteDb::Mode::ReadWrite);
    // BEGIN IMMEDIATE holds the write lock with changes not yet committed, and the backup still
    // has to finish while that lock is held.
    writer.exec("BEGIN IMMEDIATE; UPDATE Node SET Caption = 'uncommitted', OLE = NULL;");
    const BackupRun during = runBackup(program.dataFile(), target.path());
    QVERIFY2(during.written, qPrintable(during.error));
    const StoredCollection seen(entriesOf(archive).value(CollectionBackup::kEntryName).bytes);
    QCOMPARE(seen.problems(), QStringList());
    // The copy has to show the last committed state, not the uncommitted captions and emptied
    // bodies.
    QCOMPARE(seen.rows(), committed);

    writer.exec("COMMIT");
    QVERIFY(runBackup(program.dataFile(), target.path()).written);
    const StoredCollection after(entriesOf(archive).value(CollectionBackup::kEntryName).bytes);
    QCOMPARE(after.rows(), CollectionRows(program.dataFile()));
    // After COMMIT the backup has to pick up the change. The inequality proves the writer's update
    // really differs from the state before it.
    QVERIFY(after.rows() != committed);
}

void TestCollectionBackup::snapshotWhileAWriterCommitsInALoop() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    // Large enough that the copy takes many steps, small enough to be quick.
    constexpr int kNodes = 400;
    fillCollection(program.dataFile(), kNodes, 6000);
    QTemporaryDir target;
    const QString archive = target.filePath(CollectionBackup::kArchiveName);

    // The writer starts committing at once and keeps going through all four backups, until it is
    // destroyed when the test ends.
    LoopWriter writer(program.dataFile());
    QList<QStringList> captionSets;
    for (int backup = 0; backup < 4; ++backup) {
        // Every backup starts after at least one more commit.
        const int before = writer.commits();
        // Waits up to 20 seconds for a new commit, so each backup overlaps a different stretch of
        // the writer's work.
        QTRY_VERIFY_WITH_TIMEOUT(writer.commits() > before, 20000);
        const BackupRun run = runBackup(program.dataFile(), target.path());
        QVERIFY2(run.written, qPrintable(run.error));
        const StoredCollection copy(entriesOf(archive).value(CollectionBackup::kEntryName).bytes);
        QCOMPARE(copy.problems(), QStringList());
        SqliteDb db(copy.path(), SqliteDb::Mode::ReadOnly);
        Statement captions = db.prepare("SELECT DISTINCT Caption FROM Node");
        QStringList distinct;
        while (captions.step()) distinct << captions.columnText(0);
        captionSets << distinct;
        Statement count = db.prepare("SELECT count(*) FROM Node");
        QVERIFY(count.step());
        // Every node must be present, so a snapshot that lost or doubled rows fails here as well.
        QCOMPARE(count.columnInt(0), kNodes);
    }
    // The writer gives all captions the same value in each commit, so a consistent snapshot holds
    // exactly one distinct caption.
    for (const QStringList& distinct : captionSets) QCOMPARE(distinct.size(), 1);
}

void TestCollectionBackup::failureKeepsThePreviousArchive_data() {
    // fault picks the damage made before the second backup. reason is the expected start of the
    // message text that follows the folder prefix.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full while the archive is written")
        << "capped"
        << "writing the archive failed (Write error: File too large)";
    QTest::newRow("existing archive is no ZIP archive")
        << "damaged archive"
        << "the existing archive FLN_BkFile.zip cannot be read as a ZIP archive (Not a zip "
           "archive); it was left as it is";
    QTest::newRow("progress callback throws") << "throwing progress"
                                              << "stopped by the caller";
    QTest::newRow("collection is damaged") << "damaged collection"
                                           << "the collection is damaged (row 1 missing from index";
    QTest::newRow("collection is no database")
        << "no database"
        << "the collection could not be copied (file is not a database)";
    QTest::newRow("collection is missing") << "no collection"
                                           << "there is no collection file";
    QTest::newRow("archive name is a folder")
        << "archive folder"
        << "the existing archive FLN_BkFile.zip cannot be read";
    QTest::newRow("folder is missing") << "missing folder"
                                       << "the folder does not exist";
    QTest::newRow("folder is a file") << "file folder"
                                      << "it is not a folder";
    QTest::newRow("folder under a file") << "under a file"
                                         << "the folder does not exist";
}

// Each row damages one thing, runs a backup with five earlier archives kept, and expects it to
// fail. The archive folder's listing, the archive's bytes and the private temporary folder must
// then all be as they were before the run.
void TestCollectionBackup::failureKeepsThePreviousArchive() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    // 300 bodies of 8000 random bytes make the archive far larger than the 4096-byte cap. It also
    // yields many progress steps before and after 50 percent.
    fillCollection(program.dataFile(), 300, 8000);
    QTemporaryDir parent;
    QString folder = parent.filePath(QStringLiteral("backups"));
    QDir().mkpath(folder);
    const QString archive = QDir(folder).filePath(CollectionBackup::kArchiveName);
    QVERIFY(runBackup(program.dataFile(), folder).written);
    // After this rename, a backup that did get written would differ from archiveBefore, so an
    // unwanted overwrite is caught.
    CollectionDb(program.dataFile()).renameNode(1, QStringLiteral("changed since"));

    if (fault == QLatin1String("damaged archive")) {
        QFile::remove(archive);
        writeFile(archive, QByteArray("PK\x03\x04 but nothing more").repeated(50));
    } else if (fault == QLatin1String("archive folder")) {
        QFile::remove(archive);
        QDir().mkpath(QDir(archive).filePath(QStringLiteral("inside")));
    } else if (fault == QLatin1String("damaged collection")) {
        SqliteDb db(program.dataFile(), SqliteDb::Mode::ReadWrite);
        // Redefining the index in sqlite_master leaves its stored entries out of step with the
        // table. The integrity check then reports rows missing from the index.
        db.exec(
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_master SET sql = 'CREATE INDEX NodeByParent ON Node(Caption, ID)'"
            " WHERE name = 'NodeByParent';");
    } else if (fault == QLatin1String("no database")) {
        program.writeFile(QStringLiteral("data/data.fnd"), QByteArray(50000, 'z'));
    } else if (fault == QLatin1String("no collection")) {
        QFile::remove(program.dataFile());
    } else if (fault == QLatin1String("missing folder")) {
        folder = parent.filePath(QStringLiteral("not/there"));
    } else if (fault == QLatin1String("file folder")) {
        // The archive file itself is given as the folder. listing still looks at the archive's
        // real folder, because QFileInfo(archive).path() does not change.
        folder = archive;
    } else if (fault == QLatin1String("under a file")) {
        folder = archive + QStringLiteral("/inside");
    }
    // Taken after the damage is made, so the comparison shows only what the failed backup itself
    // changed.
    const QStringList listingBefore = listing(QFileInfo(archive).path());
    const QByteArray archiveBefore = readAll(archive);

    // Built before the run and destroyed at the end of the test, so the cap set in the callback
    // ends with this row.
    FileSizeCap sizeCap;
    const auto onProgress = [&](int percent) {
        // Half-way through the archive the snapshot is long done: from here on the archive's
        // next write fails as on a full disk.
        if (fault == QLatin1String("capped") && percent >= 50)
            sizeCap.cap(4096);
        if (fault == QLatin1String("throwing progress") && percent >= 50)
            throw std::runtime_error("stopped by the caller");
    };
    // An earlier archive kept for this backup goes again with it.
    const BackupRun run = runBackup(program.dataFile(), folder, onProgress, 5);
    QVERIFY(!run.written);
    // The message starts with the absolute folder in native separators. Only a prefix of the
    // reason is compared, since some reasons continue with details.
    const QString start = QStringLiteral("The backup could not be written to %1: ")
                              .arg(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
    QVERIFY2(run.error.startsWith(start), qPrintable(run.error));
    QVERIFY2(run.error.mid(start.size()).startsWith(reason), qPrintable(run.error));
    QCOMPARE(run.leftInTemp, QStringList());
    // An unchanged listing also shows that no dated earlier archive or partial file was left
    // behind.
    QCOMPARE(listing(QFileInfo(archive).path()), listingBefore);
    QCOMPARE(readAll(archive), archiveBefore);
}

// With a large collection, the callback must run at least 20 times, start at 0, end at 100, never
// go down, and report at least 10 distinct values.
void TestCollectionBackup::progressRisesToHundred() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 300, 8000);
    QTemporaryDir target;
    const BackupRun run = runBackup(program.dataFile(), target.path());
    QVERIFY(run.written);
    QVERIFY2(run.progress.size() >= 20, qPrintable(QString::number(run.progress.size())));
    QCOMPARE(run.progress.first(), 0);
    QCOMPARE(run.progress.last(), 100);
    for (int i = 1; i < run.progress.size(); ++i)
        QVERIFY2(run.progress[i] >= run.progress[i - 1],
                 qPrintable(
                     QStringLiteral("%1 after %2").arg(run.progress[i]).arg(run.progress[i - 1])));
    // Reported on the way, not only at the ends.
    const QSet<int> distinct(run.progress.begin(), run.progress.end());
    QVERIFY2(distinct.size() >= 10, qPrintable(QString::number(distinct.size())));
}

namespace {

// Backdates both access and modification time to twice the stale limit, so the backup sees the
// file as left over from a run that ended long ago.
void makeOld(const QString& path) {
    const time_t old =
        QDateTime::currentSecsSinceEpoch() - 2 * CollectionBackup::kStaleAfterSeconds;
    utimbuf times{old, old};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}

}  // namespace

void TestCollectionBackup::staleLeftoversAreRemoved() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 5, 100);
    QTemporaryDir target;
    QTemporaryDir temp;
    // Partial archives carry a six-character suffix after a .zip archive name, for both the plain
    // and the dated archive names.
    const QStringList partials{"FLN_BkFile.zip.Ab12Cd", "FLN_BkFile.zip.Zz99Yy",
                               "FLN_BkFile-2026-01-02-030405.zip.Er56Ty"};
    // ".kept" and "notes.Ab12Cd" are controls: the first is never backdated, and the second is old
    // but does not start with the archive's name, so both must survive.
    for (const QString& name : partials + QStringList{"FLN_BkFile.zip.kept", "notes.Ab12Cd"})
        writeFile(target.filePath(name), QByteArray(1000, 'p'));
    // Private temporary folders of other backups: the one made old below must go, while the recent
    // one is treated as still in use.
    for (const char* name : {"folionest-backup-Qw34Er", "folionest-backup-As56Df"}) {
        QVERIFY(QDir(temp.path()).mkdir(name));
        writeFile(temp.filePath(QLatin1String(name) + QStringLiteral("/data.fnd")),
                  QByteArray(1000, 's'));
    }
    // Killed long ago: the first of each; the second is still being written by another backup.
    for (const QString& path :
         {target.filePath(partials[0]), target.filePath(partials[2]),
          temp.filePath("folionest-backup-Qw34Er/data.fnd"),
          temp.filePath("folionest-backup-Qw34Er"), target.filePath("notes.Ab12Cd")})
        makeOld(path);
    // Write is called directly instead of through runBackup, because runBackup would point TMPDIR
    // at a fresh empty folder rather than at these leftovers.
    const QByteArray savedTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    CollectionBackup::Write(program.dataFile(), target.path(), 5, {});
    qputenv("TMPDIR", savedTmpDir);
    // The old partials are gone, including the dated one, while the recent partial and both
    // controls stay.
    QCOMPARE(listing(target.path()), (QStringList{"FLN_BkFile.zip", "FLN_BkFile.zip.kept",
                                                  "FLN_BkFile.zip.Zz99Yy", "notes.Ab12Cd"}));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"folionest-backup-As56Df"});
}

void TestCollectionBackup::partialArchiveHasTheArchivesPermissions() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 50, 3000);
    QTemporaryDir target;
    QVERIFY2(runBackup(program.dataFile(), target.path()).written, "first backup");
    const QString archive = target.filePath(CollectionBackup::kArchiveName);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The archive is narrowed to owner read and write, so any partial file that copies its
    // permissions must show the same narrow set.
    QVERIFY(QFile::setPermissions(archive, ownerOnly));
    QStringList partials;
    const BackupRun run = runBackup(program.dataFile(), target.path(), [&](int) {
        // Runs at every progress step and records each file other than the archive, which catches
        // the partial archive while it is being written.
        for (const QFileInfo& entry : QDir(target.path()).entryInfoList(QDir::Files))
            if (entry.fileName() != QLatin1String(CollectionBackup::kArchiveName))
                partials << entry.fileName() + QLatin1Char(' ') +
                                QString::number(int(entry.permissions() & 0x0777), 16);
    });
    QVERIFY2(run.written, qPrintable(run.error));
    QVERIFY(!partials.isEmpty());
    // Qt's owner bits are 0x0600 for read and write: the same as the archive's.
    for (const QString& partial : partials)
        QVERIFY2(partial.endsWith(QLatin1String(" 600")), qPrintable(partial));
    // The finished archive also keeps the narrowed permissions instead of taking the defaults for
    // a new file.
    QCOMPARE(int(QFileInfo(archive).permissions() & 0x0777), 0x600);
}

namespace {

// Sets a file's modification time to a moment in local time.
void setWritten(const QString& path, const QDateTime& written) {
    // The QDateTime is built in local time, so the seconds stored on the file are that local
    // moment converted to the epoch.
    const time_t seconds = time_t(written.toSecsSinceEpoch());
    utimbuf times{seconds, seconds};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}

// Returns the first node's caption from the collection entry inside an archive, or an empty string
// when the archive has no such row.
QString captionOfNodeOne(const QString& archive) {
    const StoredCollection copy(entriesOf(archive).value(CollectionBackup::kEntryName).bytes);
    SqliteDb db(copy.path(), SqliteDb::Mode::ReadOnly);
    Statement caption = db.prepare("SELECT Caption FROM Node WHERE ID = 1");
    return caption.step() ? caption.columnText(0) : QString();
}

}  // namespace

// Each row gives how many earlier archives to keep and the names, each with node 1's caption,
// expected to remain after five backups.
void TestCollectionBackup::earlierArchivesAreKept_data() {
    QTest::addColumn<int>("earlierKept");
    QTest::addColumn<bool>("sameSecond");  // every archive was written in the same second
    // "name=caption of node 1 in it", newest first.
    QTest::addColumn<QStringList>("kept");
    // Each backup is expected to keep the previous archive under a name taken from the
    // modification time the test gave it. Generation 4 thus gets the name of the day the test
    // stamped onto its archive.
    const QStringList byDay{"FLN_BkFile-2026-01-04-100000.zip=generation 4",
                            "FLN_BkFile-2026-01-03-100000.zip=generation 3",
                            "FLN_BkFile-2026-01-02-100000.zip=generation 2",
                            "FLN_BkFile-2026-01-01-100000.zip=generation 1",
                            "FLN_BkFile-2025-06-01-120000.zip=from last year"};
    // With 0 kept, even the archive from the year before is removed, since it counts as an earlier
    // archive.
    QTest::newRow("0: only the newest") << 0 << false << QStringList();
    QTest::newRow("1") << 1 << false << byDay.mid(0, 1);
    QTest::newRow("3") << 3 << false << byDay.mid(0, 3);
    QTest::newRow("more than there are") << 10 << false << byDay;
    // When every archive has the same time stamp, the test expects numbered suffixes to keep the
    // names apart.
    QTest::newRow("written in the same second")
        << 3 << true
        << QStringList{"FLN_BkFile-2026-01-01-100000_4.zip=generation 4",
                       "FLN_BkFile-2026-01-01-100000_3.zip=generation 3",
                       "FLN_BkFile-2026-01-01-100000_2.zip=generation 2"};
}

// Five backups run in a row, each after renaming node 1 to its generation, and then the dated
// archives left in the folder are compared with the expected names and captions.
void TestCollectionBackup::earlierArchivesAreKept() {
    QFETCH(int, earlierKept);
    QFETCH(bool, sameSecond);
    QFETCH(QStringList, kept);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 5, 100);
    QTemporaryDir target;
    const QString archive = target.filePath(CollectionBackup::kArchiveName);
    // An earlier archive of last year, and files that only look like earlier archives.
    const QStringList others{"FLN_BkFile-notes.zip", "FLN_BkFile-2026-01-01-100000.zip.txt",
                             "FLN_BkFile.zip.old", "other.zip"};
    for (const QString& name : others) writeFile(target.filePath(name), "not an archive");
    // Holds only "x", which is not a collection, so its caption is named directly further down
    // instead of being read.
    makeArchive(target.filePath("FLN_BkFile-2025-06-01-120000.zip"), {{"data.fnd", "x"}});
    for (int generation = 1; generation <= 5; ++generation) {
        CollectionDb(program.dataFile())
            .renameNode(1, QStringLiteral("generation %1").arg(generation));
        const BackupRun run = runBackup(program.dataFile(), target.path(), {}, earlierKept);
        QVERIFY2(run.written, qPrintable(run.error));
        const QDate day = sameSecond ? QDate(2026, 1, 1) : QDate(2026, 1, generation);
        // Stamps the archive just written, so that the next backup finds it with a known
        // modification time.
        setWritten(archive, QDateTime(day, QTime(10, 0, 0)));
    }
    // The current archive always holds the newest generation, whatever number of earlier archives
    // is kept.
    QCOMPARE(captionOfNodeOne(archive), QStringLiteral("generation 5"));
    QStringList found;
    for (const QString& name : listing(target.path())) {
        if (name == QLatin1String(CollectionBackup::kArchiveName) || others.contains(name))
            continue;
        // The year-old archive cannot be opened as a collection, so its expected caption is
        // written out here.
        const QString caption = name == QLatin1String("FLN_BkFile-2025-06-01-120000.zip")
                                    ? QStringLiteral("from last year")
                                    : captionOfNodeOne(target.filePath(name));
        found << name + QLatin1Char('=') + caption;
    }
    // Both lists are sorted the same way, so the order in which the folder is listed does not
    // matter.
    std::sort(found.begin(), found.end(), std::greater<>());
    QStringList expected = kept;
    std::sort(expected.begin(), expected.end(), std::greater<>());
    QCOMPARE(found, expected);
    // Files that only look like archive names must never be removed, whatever number is kept.
    for (const QString& name : others)
        QVERIFY2(QFile::exists(target.filePath(name)), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestCollectionBackup)
#include "tst_collectionbackup.moc"
