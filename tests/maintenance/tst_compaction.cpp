/*
 * Tests compaction of a collection file. The first test fills a collection with compressed random
 * bodies and deletes four fifths of the nodes. It then compacts and checks that the file shrinks,
 * that every remaining row is unchanged, that the integrity check reports nothing, and that the
 * data folder holds nothing but data.fnd. The data-driven test sets up one fault at a time: an
 * open read transaction, random bytes in place of the database, no file, or a folder at the file's
 * path. For each fault it checks that CompactCollectionExplained reports failure with a kind and a
 * detail while the file's bytes and the folder listing stay as they were. Each test works in its
 * own TempProgramFolder, so no state is shared between them.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>

#include "documents/BodyCodec.h"
#include "maintenance/Compaction.h"
#include "store/CollectionDb.h"
#include "store/SqliteDb.h"
#include "support/CollectionRows.h"
#include "support/RandomBytes.h"
#include "support/TempProgramFolder.h"

namespace {

// Nodes 1..count with bodies of about 10 KB, and an attachment on every tenth node.
void fillCollection(const QString& dataFile, int count) {
    // Every insert runs inside one transaction, which is committed once the loop ends.
    SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
    Transaction transaction(db);
    Statement node = db.prepare("INSERT INTO Node (ID, PID, Caption, OLE) VALUES (?1, ?2, ?3, ?4)");
    Statement access = db.prepare("INSERT INTO Access (NodeID, Path, Data) VALUES (?1, 'f', ?2)");
    // Parents follow id / 2, so node 1 is the root (PID 0) and, for example, nodes 6 and 7 both
    // sit under node 3.
    for (int id = 1; id <= count; ++id) {
        // Each body is seeded with its own node's id, so no two bodies hold the same bytes; every
        // attachment uses seed 7 and so holds the same 3000 bytes.
        node.bind(1, id)
            .bind(2, id > 1 ? id / 2 : 0)
            .bind(3, QStringLiteral("node %1").arg(id))
            .bind(4, BodyCodec::CompressStream(RandomBytes(10000, quint32(id)), 2))
            .run();
        if (id % 10 == 0)
            access.bind(1, id).bind(2, BodyCodec::CompressStream(RandomBytes(3000, 7), 0)).run();
    }
    transaction.commit();
}

QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

class TestCompaction : public QObject {
    Q_OBJECT
private slots:
    void shrinksAndKeepsEveryRow();
    void refusedCompactionLeavesTheFile_data();
    void refusedCompactionLeavesTheFile();
};

void TestCompaction::shrinksAndKeepsEveryRow() {
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 500);
    // Keeping every fifth node leaves 100 of the 500. Every tenth node is also a fifth, so all 50
    // attachments stay.
    std::vector<NodeId> deleted;
    for (int id = 1; id <= 500; ++id)
        if (id % 5 != 0)
            deleted.push_back(id);
    CollectionDb(program.dataFile()).deleteNodes(deleted);
    // The row listing taken before compaction is the reference that the compacted file must
    // reproduce exactly.
    const QStringList rows = CollectionRows(program.dataFile());
    QCOMPARE(rows.size(), 100 + 50);  // every tenth node has an attachment
    const qint64 before = QFileInfo(program.dataFile()).size();

    QVERIFY(CompactCollection(program.dataFile()));
    const qint64 after = QFileInfo(program.dataFile()).size();
    // Four fifths of the ~10 KB bodies are deleted, so the compacted file must fall below a third
    // of its old size; on failure the message shows both sizes.
    QVERIFY2(after < before / 3, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    QCOMPARE(CollectionRows(program.dataFile()), rows);
    QCOMPARE(CollectionDb(program.dataFile()).integrityProblems(), QStringList());
    // Besides data.fnd, no leftover file may remain in the data folder after compaction, hidden
    // ones included.
    QCOMPARE(listing(program.path(QStringLiteral("data"))), QStringList{"data.fnd"});
}

void TestCompaction::refusedCompactionLeavesTheFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("another connection is reading") << "reader";
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("no file") << "missing";
    QTest::newRow("a folder") << "folder";
}

void TestCompaction::refusedCompactionLeavesTheFile() {
    QFETCH(QString, fault);
    TempProgramFolder program(TempProgramFolder::WithCollection);
    fillCollection(program.dataFile(), 100);
    std::vector<NodeId> deleted;
    // Only node 1 is left, which is the count the reader checks at the end.
    for (int id = 2; id <= 100; ++id) deleted.push_back(id);
    CollectionDb(program.dataFile()).deleteNodes(deleted);

    std::unique_ptr<SqliteDb> reader;
    if (fault == QLatin1String("reader")) {
        // BEGIN followed by a SELECT opens a read transaction that stays open while compaction is
        // tried.
        reader = std::make_unique<SqliteDb>(program.dataFile(), SqliteDb::Mode::ReadOnly);
        reader->exec("BEGIN; SELECT count(*) FROM Node;");
    } else if (fault == QLatin1String("garbage")) {
        // 70000 random bytes replace the database, so the path holds a file that is not a
        // database.
        program.writeFile(QStringLiteral("data/data.fnd"), RandomBytes(70000, 3));
    } else if (fault == QLatin1String("missing")) {
        QVERIFY(QFile::remove(program.dataFile()));
    } else if (fault == QLatin1String("folder")) {
        QVERIFY(QFile::remove(program.dataFile()));
        // data.fnd becomes a folder holding a subfolder, so the path exists but is not a file.
        QVERIFY(QDir().mkpath(program.path(QStringLiteral("data/data.fnd/inside"))));
    }
    const QString data = program.path(QStringLiteral("data"));
    // The bytes and the listing are taken after the fault is set up, so the checks below see only
    // what compaction itself changed.
    const QByteArray bytes = program.readFile(QStringLiteral("data/data.fnd"));
    const QStringList files = listing(data);

    const CompactionResult result = CompactCollectionExplained(program.dataFile());
    QVERIFY(!result.done);
    // Held by a reader is said as such; damage or a missing file in the engine's own words.
    QCOMPARE(result.failure, reader ? DbError::Kind::Busy : DbError::Kind::Other);
    QVERIFY(!result.detail.isEmpty());
    QCOMPARE(program.readFile(QStringLiteral("data/data.fnd")), bytes);
    QCOMPARE(listing(data), files);
    // Only the reader case holds an open transaction whose view can be checked.
    if (reader) {
        // The reader still sees the collection it started with.
        Statement count = reader->prepare("SELECT count(*) FROM Node");
        QVERIFY(count.step());
        // One row, because nodes 2..100 were deleted before the reader began.
        QCOMPARE(count.columnInt(0), 1);
    }
}

QTEST_GUILESS_MAIN(TestCompaction)
#include "tst_compaction.moc"
