/*
 * Tests the folionest-cli command line, either in this process through CliCommands writing into
 * strings, or as the built executable under QProcess. The helpers in the anonymous namespace build
 * a temporary collection row by row, store sound or deliberately damaged bodies and attachments,
 * and read captions back, so each test can compare exact output, exit status and file bytes.
 * In-process runs never wait for the collection lock and get a default program folder that does
 * not exist, so every such run must name its folder with --folder. The lock tests mix in-process
 * runs, child executables and QLockFile holders to show which holder refuses or delays a writer
 * and that readers are never blocked.
 */
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtEndian>
#include <QtTest>

#include "cli/CliCommands.h"
#include "config/AppPaths.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "store/SqliteDb.h"
#include "support/MemoryLimit.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/RepeatedBody.h"
#include "support/TempProgramFolder.h"

namespace {

// status stays -1 until the command's run assigns it; out and err collect what the command wrote
// to standard output and standard error.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs one command in this process with the given argument list, which must itself contain
// --folder. commands defaults to the standard set; lock tests pass an extended set holding
// test-only commands.
CliRun runCli(const QStringList& arguments,
              std::vector<CliCommand> commands = CliCommands::StandardCommands()) {
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    CliCommands cli(out, err, std::move(commands));
    // Refused at once when another holds the collection: the waiting is the executable's.
    cli.setLockWait(std::chrono::milliseconds(0));
    // No default program folder: every in-process run must name its folder.
    run.status = cli.run(arguments, QStringLiteral("/nonexistent-program-folder"));
    // QTextStream buffers its writes, so both streams are flushed before run is returned;
    // otherwise the returned strings could miss the last text written.
    out.flush();
    err.flush();
    return run;
}

// Puts --folder and the temporary program folder in front, so arguments hold only the command and
// its own options.
CliRun runOn(const TempProgramFolder& folder, const QStringList& arguments,
             std::vector<CliCommand> commands = CliCommands::StandardCommands()) {
    return runCli(
        QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments,
        std::move(commands));
}

// Rows given as "id:pid:caption", separated by '|'.
void insertRows(const TempProgramFolder& folder, const QString& rows) {
    // SkipEmptyParts makes an empty rows string insert nothing, which gives the "empty collection"
    // case of the tree test.
    for (const QString& row : rows.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // A field may not contain ':' or '|': only the first three pieces are used, so any text
        // after a further ':' is dropped from the caption.
        const QStringList p = row.split(QLatin1Char(':'));
        InsertRowWithId(folder.dataFile(), p[0].toInt(), p[1].toInt(), p[2]);
    }
}

void storeBody(const QString& dataFile, int id, const QByteArray& bytes) {
    // Writes the body for node id through the collection's own writer; the damage tests pass bytes
    // that are not a valid body.
    CollectionDb(dataFile).writeBody(id, bytes);
}

void storeAttachment(const QString& dataFile, int id, int nodeId, const QByteArray& bytes) {
    // Inserts the Access row with plain SQL, so any bytes, including damaged ones or an empty
    // blob, become the attachment. id is the Access row's own ID, nodeId the node it belongs to,
    // and the path is always a.bin.
    SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
    db.prepare("INSERT INTO Access (ID, NodeID, Path, Data) VALUES (?1, ?2, 'a.bin', ?3)")
        .bind(1, id)
        .bind(2, nodeId)
        .bind(3, bytes)
        .run();
}

// A stored document body holding the text, at the given level.
QByteArray documentBody(const QString& text, int level = 2) {
    // Saves the text through DocumentStream and compresses it at the given level. Level 0 is used
    // for the empty body and level 3 for the large one in the sound-collection test.
    QTextDocument document;
    document.setPlainText(text);
    return BodyCodec::CompressStream(DocumentStream::Save(document), level);
}

QByteArray randomBytes(int size) {
    QByteArray bytes(size, '\0');
    // The fixed seed 7 gives the same bytes on every run, so damaged bodies built from them and
    // the resulting messages are reproducible.
    QRandomGenerator generator(7);
    for (char& c : bytes) c = char(generator.bounded(256));
    return bytes;
}

QByteArray withLength(qint32 length, const QByteArray& rest) {
    // Four-byte little-endian length followed by rest. Tests write it over the start of a
    // compressed body, e.g. withLength(-5, good.mid(4)) keeps good's data after its first four
    // bytes but claims a length of -5.
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(length, bytes.data());
    return bytes + rest;
}

QString captionOf(const QString& dataFile, int id) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT Caption FROM Node WHERE ID = ?1");
    st.bind(1, id);
    // Returns an empty string when no node has this ID.
    return st.step() ? st.columnText(0) : QString();
}

// Waits until the process holds the lock: its lock file names it. False when it ended first.
bool holdsLock(const QProcess& process, const QString& lockPath) {
    // The probe never takes the lock; it only reads the holder's process ID from the lock file.
    const QLockFile probe(lockPath);
    const auto named = [&] {
        qint64 pid = 0;
        return probe.getLockInfo(&pid, nullptr, nullptr) && pid == process.processId();
    };
    // Polls for up to 60 seconds until the lock file names the process or the process has stopped.
    // The second named() call tells those two endings apart, so a process that exits without ever
    // locking gives false.
    return QTest::qWaitFor([&] { return named() || process.state() == QProcess::NotRunning; },
                           60000) &&
           named();
}

}  // namespace

// Each slot that has a _data companion runs once per data row, with the columns fetched by QFETCH.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void treeFollowsTheLoader_data();
    void treeFollowsTheLoader();
    void folderOptionBeforeOrAfterTheCommand();
    void installedProgramReadsTheUsersCollection();
    void checkSoundCollection();
    void checkNamesEachDamagedRow_data();
    void checkNamesEachDamagedRow();
    void checkReportsStructureProblems();
    void checkReportsMisplacedRows_data();
    void checkReportsMisplacedRows();
    void checkHoldsOnePieceOfAnAttachmentAtATime();
    void treeIndentStopsGrowingBelowLevel64();
    void damagedFileNeverCrashes();
    void unusableCommandLineOrCollection_data();
    void unusableCommandLineOrCollection();
    void helpListsTheCommands_data();
    void helpListsTheCommands();
    void instanceLockLeavesWritingAlone();
    void writingRefusedWhileTheCollectionIsLockedAndReadingNeverWrites();
    void writersWaitForEachOtherAndNameTheHolder();
    void builtProgramHoldsTheCollectionForItsWholeRun();
    void builtExecutable_data();
    void builtExecutable();

private:
    // Private runtime folder that initTestCase puts into use before any test runs.
    PrivateRuntimeFolder m_runtime;
};

void TestCli::initTestCase() {
    // QtTest calls this before any other slot; if the runtime folder cannot be used, the whole run
    // fails here.
    QVERIFY(m_runtime.use());
}

void TestCli::treeFollowsTheLoader_data() {
    // rows uses the id:pid:caption form of insertRows; expected is the exact tree output.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty collection") << ""
                                      << "";
    // Top-level nodes come in ascending ID order (1, then 5); children of 1 come newest first (4
    // before 2). Each level adds two spaces before the ID, so 3, under 2 under 1, gets four.
    QTest::newRow("levels: top ascending, children newest first")
        << "1:0:Home|2:1:Notes|3:2:Deep|4:1:Later|5:0:Work"
        << "1\tHome\n  4\tLater\n  2\tNotes\n    3\tDeep\n5\tWork\n";
    // Node 2 names parent 99, which does not exist, so it is shown at the top level and its child
    // 3 stays under it.
    QTest::newRow("missing parent at top level with its subtree")
        << "1:0:a|2:99:orphan|3:2:child"
        << "1\ta\n2\torphan\n  3\tchild\n";
    // 2 and 3 are each other's parent; the cycle is cut at 2, its lowest ID, which goes to the top
    // level with 3 under it and 4 under 3.
    QTest::newRow("cycle broken at its lowest ID") << "1:0:a|2:3:b|3:2:c|4:3:d"
                                                   << "1\ta\n2\tb\n  3\tc\n    4\td\n";
    // The line break and tab in the caption are both printed as spaces, so each node stays on one
    // line and the tab still only separates ID from caption.
    QTest::newRow("caption with line break and tab stays on its line")
        << "1:0:two\nlines\tand tab|2:1:ü"
        << "1\ttwo lines and tab\n  2\tü\n";
}

void TestCli::treeFollowsTheLoader() {
    QFETCH(QString, rows);
    QFETCH(QString, expected);
    // WithCollection starts from an empty collection, so the tree shows exactly the inserted rows.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    insertRows(folder, rows);
    const CliRun run = runOn(folder, {QStringLiteral("tree")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, expected);
    QCOMPARE(run.status, 0);
}

void TestCli::folderOptionBeforeOrAfterTheCommand() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    insertRows(folder, QStringLiteral("1:0:a|2:1:b"));
    const QString dir = folder.paths().programFolder();
    // The folder given after the command, joined with '=', and before a "--" that ends the options
    // all name the same folder.
    const QList<QStringList> forms = {
        {QStringLiteral("tree"), QStringLiteral("--folder"), dir},
        {QStringLiteral("--folder=") + dir, QStringLiteral("tree")},
        {QStringLiteral("--folder"), dir, QStringLiteral("--"), QStringLiteral("tree")},
    };
    for (const QStringList& arguments : forms) {
        // runCli, not runOn: the folder is already part of each argument list.
        const CliRun run = runCli(arguments);
        QCOMPARE(run.out, QStringLiteral("1\ta\n  2\tb\n"));
        QCOMPARE(run.status, 0);
    }
}

void TestCli::installedProgramReadsTheUsersCollection() {
    QTemporaryDir prefix;
    // An installed layout: the program folder is prefix/bin with share/folionest beside it.
    QVERIFY(QDir(prefix.path()).mkpath("bin") && QDir(prefix.path()).mkpath("share/folionest"));
    QTemporaryDir dataHome;
    // The collection is expected under XDG_DATA_HOME/folionest/data/data.fnd, so the variable is
    // set before the run and removed after it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const QString dataFile = dataHome.filePath("folionest/data/data.fnd");
    QVERIFY(QDir().mkpath(QFileInfo(dataFile).absolutePath()));
    CollectionDb::CreateEmpty(dataFile);
    InsertRowWithId(dataFile, 1, 0, "mine");
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    CliCommands cli(outStream, errStream);
    // No --folder and no zero lock wait here: the collection is found from the program folder
    // prefix/bin alone.
    const int status = cli.run({QStringLiteral("tree")}, prefix.filePath("bin"));
    qunsetenv("XDG_DATA_HOME");
    outStream.flush();
    errStream.flush();
    QCOMPARE(err, QString());
    QCOMPARE(out, QStringLiteral("1\tmine\n"));
    QCOMPARE(status, 0);
}

void TestCli::checkSoundCollection() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    // Node 2 gets no body, so check counts three bodies: nodes 1, 3 and 4.
    insertRows(folder, QStringLiteral("1:0:text|2:0:no body|3:0:empty|4:0:large"));
    storeBody(folder.dataFile(), 1, documentBody("some text"));
    storeBody(folder.dataFile(), 3, documentBody(QString(), 0));
    // 300000 random bytes as hex make a 600000-character text, stored at level 3.
    storeBody(folder.dataFile(), 4,
              documentBody(QString::fromLatin1(randomBytes(300000).toHex()), 3));
    storeAttachment(folder.dataFile(), 1, 1, BodyCodec::CompressStream("file", 0));
    // The blob is inserted empty and set to NULL below, so check sees one attachment with data and
    // one without; the summary counts only the first.
    storeAttachment(folder.dataFile(), 2, 1, QByteArray());  // an empty blob is not NULL
    {
        SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadWrite);
        db.exec("UPDATE Access SET Data = NULL WHERE ID = 2");
    }
    // Raw file bytes taken before the run, compared at the end to show that check writes nothing.
    const QByteArray before = folder.readFile(QStringLiteral("data/data.fnd"));

    const CliRun run = runOn(folder, {QStringLiteral("check")});
    QCOMPARE(run.err, QString());
    // Status 0 and a "sound" summary need every count of problems and damage to be zero.
    QCOMPARE(run.out, QStringLiteral("sound: structure problems 0, damaged bodies 0 of 3, "
                                     "damaged attachments 0 of 1\n"));
    QCOMPARE(run.status, 0);
    QCOMPARE(folder.readFile(QStringLiteral("data/data.fnd")), before);
}

void TestCli::checkNamesEachDamagedRow_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fault");
    // A valid compressed body of random bytes, used as the base of the damaged variants below.
    const QByteArray good = BodyCodec::CompressStream(randomBytes(20000), 2);
    // Keeps good's data after its first four bytes but claims a length of -5.
    QTest::newRow("negative length")
        << "Node" << withLength(-5, good.mid(4)) << "the body's length is negative";
    // Only the first half of good: the stream ends before the length its header claims.
    QTest::newRow("cut off") << "Node" << good.left(good.size() / 2)
                             << "the body holds less data than its header says";
    // A plausible length followed by text; the fault is the decompressor's own message for a
    // stream with a bad header.
    QTest::newRow("garbage instead of zlib")
        << "Node" << withLength(100, "this is no zlib stream") << "incorrect header check";
    QTest::newRow("shorter than the length")
        << "Node" << QByteArray("\x01\x00", 2) << "the body is shorter than its header";
    // A sound compressed container whose contents are not a document stream, so only a Node body
    // can fail this way.
    QTest::newRow("sound container, not a document")
        << "Node" << BodyCodec::CompressStream("plain bytes", 2)
        << "This is not a Folionest document.";
    // The same damage in an Access row, reported as an attachment.
    QTest::newRow("damaged attachment")
        << "Access" << withLength(100, "no zlib either") << "incorrect header check";
}

void TestCli::checkNamesEachDamagedRow() {
    // Each row gives the table to damage, the bytes stored in its row 2, and the fault message
    // check must print.
    QFETCH(QString, table);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    // Row 2 of the table is damaged; the sound rows around it must still be read.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    insertRows(folder, QStringLiteral("1:0:a|2:0:b|3:0:c"));
    const bool inNode = table == QLatin1String("Node");
    for (int id = 1; id <= 3; ++id) {
        // Rows 1 to 3 get sound data of id * 100 bytes or characters: a compressed file as
        // attachment and a document as body.
        const QByteArray file = BodyCodec::CompressStream(QByteArray(id * 100, 'x'), 2);
        const QByteArray document = documentBody(QString(id * 100, QLatin1Char('x')));
        storeBody(folder.dataFile(), id, inNode && id == 2 ? bytes : document);
        storeAttachment(folder.dataFile(), id, id, !inNode && id == 2 ? bytes : file);
    }

    const CliRun run = runOn(folder, {QStringLiteral("check")});
    const QString summary =
        inNode ? "damaged: structure problems 0, damaged bodies 1 of 3, damaged attachments 0 of 3"
               : "damaged: structure problems 0, damaged bodies 0 of 3, damaged attachments 1 of 3";
    // One line per damaged row, then the summary. For "cut off": "Node 2: the body holds less data
    // than its header says", then the summary with damaged bodies 1 of 3, and status 1.
    QCOMPARE(run.out, QStringLiteral("%1 2: %2\n%3\n").arg(table, fault, summary));
    QCOMPARE(run.status, 1);
}

void TestCli::checkReportsStructureProblems() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    insertRows(folder, QStringLiteral("1:0:a|2:1:b"));
    {
        // An index that no longer matches its table: the engine's check lists each row.
        SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadWrite);
        // Redefines the index in the schema without rebuilding it, so its stored entries no longer
        // match the new definition; the integrity check reports both Node rows. No bodies or
        // attachments are stored, hence the "0 of 0" counts.
        db.exec(
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_master SET sql = 'CREATE INDEX NodeByParent ON Node(Caption, ID)'"
            " WHERE name = 'NodeByParent';");
    }
    const CliRun run = runOn(folder, {QStringLiteral("check")});
    QCOMPARE(run.out, QStringLiteral("integrity: row 1 missing from index NodeByParent\n"
                                     "integrity: row 2 missing from index NodeByParent\n"
                                     "damaged: structure problems 2, damaged bodies 0 of 0, "
                                     "damaged attachments 0 of 0\n"));
    QCOMPARE(run.status, 1);
}

void TestCli::checkReportsMisplacedRows_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("problems");  // the lines before the summary
    // Only row 2 is reported; its child 3 sits under it and is not misplaced itself.
    QTest::newRow("parent missing, its child placed under it")
        << "1:0:a|2:7:orphan|3:2:child"
        << "Node 2: misplaced at the top level: parent 7 does not exist\n";
    // 3's parent is 4 and 4's parent is 3; the cycle is reported once, at its lowest ID, with its
    // path back to the start.
    QTest::newRow("two rows each other's parent")
        << "1:0:a|3:4:x|4:3:y"
        << "Node 3: misplaced at the top level: part of a cycle 3 → 4 → 3\n";
    QTest::newRow("row its own parent") << "5:5:self"
                                        << "Node 5: misplaced at the top level: part of a cycle "
                                           "5 → 5\n";
    // Following parents from 2: 2's parent is 4, 4's parent is 3, 3's parent is 2, giving 2 → 4 →
    // 3 → 2.
    QTest::newRow("longer cycle")
        << "2:4:a|3:2:b|4:3:c"
        << "Node 2: misplaced at the top level: part of a cycle 2 → 4 → 3 → 2\n";
    // Node 10 under node 1 is sound and not reported; the summary then says structure problems 2.
    QTest::newRow("both, each reported")
        << "1:0:a|2:9:orphan|6:8:x|8:6:y|10:1:fine"
        << "Node 2: misplaced at the top level: parent 9 does not exist\n"
           "Node 6: misplaced at the top level: part of a cycle 6 → 8 → 6\n";
}

void TestCli::checkReportsMisplacedRows() {
    QFETCH(QString, rows);
    QFETCH(QString, problems);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    insertRows(folder, rows);
    const CliRun run = runOn(folder, {QStringLiteral("check")});
    QCOMPARE(run.err, QString());
    // The structure count equals the number of problem lines; e.g. the "both" row has two lines,
    // giving "structure problems 2".
    QCOMPARE(run.out, problems + QStringLiteral("damaged: structure problems %1, damaged bodies 0 "
                                                "of 0, damaged attachments 0 of 0\n")
                                     .arg(problems.count(QLatin1Char('\n'))));
    QCOMPARE(run.status, 1);
}

void TestCli::checkHoldsOnePieceOfAnAttachmentAtATime() {
    // Skips the test when the environment already limits memory.
    FOLIONEST_SKIP_UNDER_MEMORY_LIMIT();
    // Attachments of 512 MiB in bodies of a few hundred kilobytes, checked by an executable
    // allowed 128 MiB: expanded whole, they could not be checked at all. The second claims more
    // than it holds.
    constexpr rlim_t kMemory = 128 * 1024 * 1024;
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    insertRows(folder, QStringLiteral("1:0:a"));
    // A body that expands to 512 MiB of zero bytes, stored as the first attachment.
    const QByteArray large = RepeatedBody(QByteArray(), '\0', 512 << 20);
    storeAttachment(folder.dataFile(), 1, 1, large);
    // The second attachment keeps the first one's data after its first four bytes but claims 1 GiB
    // (1 << 30), so it expands to less than its header says.
    storeAttachment(folder.dataFile(), 2, 1, withLength(1 << 30, large.mid(4)));

    QProcess process;
    // The modifier runs in the child before the program starts, so only folionest-cli is limited
    // to 128 MiB, not the test.
    process.setChildProcessModifier([] { LimitDataMemory(kMemory); });
    process.start(QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
                  {"--folder", folder.paths().programFolder(), "check"});
    QVERIFY(process.waitForFinished(-1));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    // No bodies are stored, so bodies count 0 of 0; of the two attachments, only the one claiming
    // too much is damaged.
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             QStringLiteral("Access 2: the body holds less data than its header says\n"
                            "damaged: structure problems 0, damaged bodies 0 of 0, damaged "
                            "attachments 1 of 2\n"));
    QCOMPARE(process.exitCode(), 1);
}

void TestCli::treeIndentStopsGrowingBelowLevel64() {
    // A chain of 1000 nodes, each the child of the one before: indented in full, its tree
    // would print half a million blanks; a chain of 100,000 five gigabytes more.
    constexpr int kDepth = 1000;
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    {
        SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadWrite);
        // One transaction around the 1000 inserts, rather than one per row.
        db.exec("BEGIN");
        for (int id = 1; id <= kDepth; ++id)
            db.prepare("INSERT INTO Node (ID, PID, Caption) VALUES (?1, ?2, 'n')")
                .bind(1, id)
                .bind(2, id - 1)
                .run();
        db.exec("COMMIT");
    }
    const CliRun run = runOn(folder, {QStringLiteral("tree")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    // The output ends in a line break, so splitting gives kDepth lines plus an empty last element.
    QCOMPARE(lines.size(), kDepth + 1);
    const QString widest(128, QLatin1Char(' '));
    QCOMPARE(lines[0], QStringLiteral("1\tn"));
    // Node 64 is at depth 63 and gets 63 * 2 = 126 spaces; node 65 reaches the 128-space limit.
    QCOMPARE(lines[63], QString(126, QLatin1Char(' ')) + QStringLiteral("64\tn"));
    QCOMPARE(lines[64], widest + QStringLiteral("65\tn"));
    // From node 66 on, the indent stays at 128 spaces and the node's depth is printed in brackets
    // instead: node 66 is at depth 65, node 1000 at depth 999.
    QCOMPARE(lines[65], widest + QStringLiteral("[65] 66\tn"));
    QCOMPARE(lines[kDepth - 1], widest + QStringLiteral("[999] 1000\tn"));
    // Each line stays near 128 spaces plus a short tail, so 150 characters per line bounds the
    // whole output.
    QVERIFY(run.out.size() < kDepth * 150);
}

void TestCli::damagedFileNeverCrashes() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    // A 40-node chain, each node with 3000 random bytes stored at level 0, so the file grows past
    // 40000 bytes.
    for (int id = 1; id <= 40; ++id) {
        InsertRowWithId(folder.dataFile(), id, id > 1 ? id - 1 : 0, QStringLiteral("n"));
        storeBody(folder.dataFile(), id, BodyCodec::CompressStream(randomBytes(3000), 0));
    }
    // Overwrite pages in the middle of the file: table pages of Node become garbage.
    QFile file(folder.dataFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Over 40000 bytes, writing 20000 bytes from one third of the way in stays inside the file
    // rather than extending it.
    QVERIFY(file.size() > 40000);
    file.seek(file.size() / 3);
    file.write(QByteArray(20000, '\xA5'));
    file.close();

    const CliRun check = runOn(folder, {QStringLiteral("check")});
    QCOMPARE(check.status, 1);
    // check still finishes with its summary line, with status 1.
    QVERIFY2(check.out.contains(QLatin1String("\ndamaged: structure problems ")),
             qPrintable(check.out + check.err));

    const CliRun tree = runOn(folder, {QStringLiteral("tree")});
    QCOMPARE(tree.status, 1);
    // tree instead refuses the whole collection with one read error and status 1.
    QVERIFY2(tree.err.startsWith(QLatin1String("folionest-cli: the collection could not be read")),
             qPrintable(tree.err));
}

void TestCli::unusableCommandLineOrCollection_data() {
    // A status of 1 marks a folder or collection that cannot be used, 2 a command line that cannot
    // be understood.
    QTest::addColumn<QString>("collection");  // none, garbage, foreign, duplicates, good
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder does not exist")
        << "good" << QStringList{"--folder", "/nonexistent/folio", "tree"} << 1 << "no folder";
    QTest::newRow("folder without data.fnd")
        << "none" << QStringList{"check"} << 1 << "no collection file";
    QTest::newRow("data.fnd not SQLite")
        << "garbage" << QStringList{"check"} << 1 << "is not a usable collection: file is not a";
    QTest::newRow("data.fnd SQLite but not a collection")
        << "foreign" << QStringList{"tree"} << 1 << "the table Node is missing";
    QTest::newRow("duplicate IDs: check") << "duplicates" << QStringList{"check"} << 1
                                          << "table Node holds the ID 4294967297 more than once";
    QTest::newRow("duplicate IDs: tree") << "duplicates" << QStringList{"tree"} << 1
                                         << "table Node holds the ID 4294967297 more than once";
    // --folder as the last argument, with nothing after it to take as the folder.
    QTest::newRow("--folder without a folder")
        << "good" << QStringList{"tree", "--folder"} << 2 << "--folder needs a folder";
    QTest::newRow("--folder= empty")
        << "good" << QStringList{"--folder=", "tree"} << 2 << "--folder needs a folder";
    QTest::newRow("unknown option")
        << "good" << QStringList{"--force", "tree"} << 2 << "unknown option --force";
    QTest::newRow("unknown command")
        << "good" << QStringList{"frobnicate"} << 2 << "unknown command frobnicate";
    QTest::newRow("argument to a command without any")
        << "good" << QStringList{"tree", "extra"} << 2 << "tree takes no arguments";
    // Each command takes only its own options; the first refused is named.
    QTest::newRow("--full elsewhere")
        << "good" << QStringList{"tree", "--full"} << 2 << "folionest-cli: tree takes no --full\n";
    QTest::newRow("--link elsewhere") << "good" << QStringList{"cat", "1", "--link"} << 2
                                      << "folionest-cli: cat takes no --link\n";
    QTest::newRow("--under elsewhere") << "good" << QStringList{"export", "1", "-", "--under", "1"}
                                       << 2 << "folionest-cli: export takes no --under\n";
    QTest::newRow("--format elsewhere") << "good" << QStringList{"import", "/tmp", "--format=rtf"}
                                        << 2 << "folionest-cli: import takes no --format\n";
    QTest::newRow("--password elsewhere")
        << "good" << QStringList{"backup", "/tmp", "--password", "x"} << 2
        << "folionest-cli: backup takes no --password\n";
    // Three options tree does not take; the expected message names --password-fd.
    QTest::newRow("several refused")
        << "good" << QStringList{"tree", "--format", "rtf", "--link", "--password-fd", "0"} << 2
        << "folionest-cli: tree takes no --password-fd\n";
}

void TestCli::unusableCommandLineOrCollection() {
    QFETCH(QString, collection);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Any kind other than good starts from a folder made WithLanguages; the branches below then
    // write their own data.fnd, and "none" leaves it absent.
    TempProgramFolder folder(collection == QLatin1String("good")
                                 ? TempProgramFolder::WithCollection
                                 : TempProgramFolder::WithLanguages);
    if (collection == QLatin1String("garbage"))
        folder.writeFile(QStringLiteral("data/data.fnd"), QByteArray(3000, 'z'));
    if (collection == QLatin1String("foreign")) {
        QDir().mkpath(folder.path(QStringLiteral("data")));
        // A valid SQLite file holding only a table Other, so the Node table is missing.
        SqliteDb db(folder.dataFile(), SqliteDb::Mode::Create);
        db.exec("CREATE TABLE Other (ID INTEGER)");
    }
    if (collection == QLatin1String("duplicates")) {
        // Made by another tool, without a key: two rows claim the same 64-bit ID.
        QDir().mkpath(folder.path(QStringLiteral("data")));
        SqliteDb db(folder.dataFile(), SqliteDb::Mode::Create);
        // Node is declared without a primary key, so SQLite accepts the two rows that share the ID
        // 4294967297.
        db.exec(
            "CREATE TABLE Node (ID INTEGER, PID INTEGER, Caption TEXT, OLE BLOB, PassWord "
            "TEXT, Locked INTEGER);"
            "CREATE TABLE Access (ID INTEGER PRIMARY KEY, NodeID INTEGER, Path TEXT, Data "
            "BLOB);"
            "INSERT INTO Node (ID, PID, Caption) VALUES (1, 0, 'a'), (4294967297, 1, 'b'), "
            "(4294967297, 0, 'c');");
    }
    const QByteArray before = folder.readFile(QStringLiteral("data/data.fnd"));

    const CliRun run = runOn(folder, arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QLatin1String("folionest-cli: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refused command line or collection never creates or changes data.fnd.
    QCOMPARE(folder.readFile(QStringLiteral("data/data.fnd")), before);
}

void TestCli::helpListsTheCommands_data() {
    // The ways to ask for help: --help, -h after a command, the help command, and no arguments at
    // all.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h after a command") << QStringList{"tree", "-h"};
    QTest::newRow("help") << QStringList{"help"};
    QTest::newRow("no command") << QStringList{};
}

void TestCli::helpListsTheCommands() {
    QFETCH(QStringList, arguments);
    // runCli with no --folder: help must work without any collection, since the default program
    // folder does not exist.
    const CliRun run = runCli(arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QVERIFY(run.out.startsWith(QLatin1String("Usage: folionest-cli [--folder DIR] COMMAND")));
    // Each command must stand on a line of its own: two spaces, its name, spaces, then the start
    // of its description.
    for (const char* command : {"tree", "check", "help"})
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("\n  %1 +\\S").arg(command))),
                 command);
    // Which ways of giving a password other users cannot see.
    QVERIFY(run.out.contains(
        QRegularExpression("--password-fd N +Read the password[^\n]*\n.*\\(safe\\)")));
    QVERIFY(
        run.out.contains(QRegularExpression("--password TEXT .*other users can read it with ps")));
    QVERIFY(run.out.contains(QRegularExpression("FOLIONEST_PASSWORD \\(safe")));
}

void TestCli::instanceLockLeavesWritingAlone() {
    // The program's single-instance lock, even the one of this collection, keeps a second
    // window away; writing is guarded by the collection's own lock alone.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    // This test process holds the instance lock, as a running program would.
    QLockFile otherProgram(folder.paths().instanceLockPath());
    QVERIFY(otherProgram.tryLock(0));
    // Creates a node captioned "written" under the top level of the empty collection; it becomes
    // node 1.
    const CliRun run = runOn(folder, {QStringLiteral("new"), QStringLiteral("0"), "written"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(captionOf(folder.dataFile(), 1), QStringLiteral("written"));
    // Nor does writing leave a lock behind.
    QVERIFY(!QFile::exists(CollectionLock::PathFor(folder.dataFile())));
}

void TestCli::writingRefusedWhileTheCollectionIsLockedAndReadingNeverWrites() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    insertRows(folder, QStringLiteral("1:0:old"));
    int runs = 0;
    // Test-only commands that rename node 1 through the collection the dispatcher opens.
    const auto rename = [&runs](CliContext& context) {
        ++runs;
        context.openCollection()->renameNode(1, QStringLiteral("new"));
        return 0;
    };
    std::vector<CliCommand> commands = CliCommands::StandardCommands();
    // The two commands differ only in the fourth field: rename passes true and sneak false. With
    // the lock held, rename is refused before it runs, while sneak runs and fails.
    commands.push_back({"rename", {}, "Rename node 1", true, 0, 0, rename});
    commands.push_back({"sneak", {}, "Rename node 1 without saying so", false, 0, 0, rename});

    // Held by this test program: neither Folionest nor folionest-cli.
    const QString lockPath = CollectionLock::PathFor(folder.dataFile());
    // Held by this test process, so the expected message names this test executable, its process
    // ID and the lock's absolute path.
    QLockFile holder(lockPath);
    QVERIFY(holder.tryLock(0));
    const CliRun refused = runOn(folder, {QStringLiteral("rename")}, commands);
    QCOMPARE(refused.err,
             QStringLiteral("folionest-cli: %1 (process %2) holds the lock %3 of the collection; "
                            "try again when it has finished.\n")
                 .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                 .arg(QCoreApplication::applicationPid())
                 .arg(QFileInfo(lockPath).absoluteFilePath()));
    QCOMPARE(refused.status, 1);
    QCOMPARE(runs, 0);
    QCOMPARE(runOn(folder, {QStringLiteral("tree")}, commands).status, 0);  // reading is fine

    const CliRun sneaked = runOn(folder, {QStringLiteral("sneak")}, commands);
    // sneak fails with status 1 and node 1 keeps its old caption.
    QCOMPARE(sneaked.status, 1);
    QCOMPARE(captionOf(folder.dataFile(), 1), QStringLiteral("old"));

    holder.unlock();
    // With the lock released, the same command runs and renames node 1.
    const CliRun allowed = runOn(folder, {QStringLiteral("rename")}, commands);
    QCOMPARE(allowed.err, QString());
    QCOMPARE(allowed.status, 0);
    QCOMPARE(captionOf(folder.dataFile(), 1), QStringLiteral("new"));
}

void TestCli::writersWaitForEachOtherAndNameTheHolder() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    insertRows(folder, QStringLiteral("1:0:a"));
    const QString executable = QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli");
    const QStringList onFolder{QStringLiteral("--folder"), folder.paths().programFolder()};
    const QString lockPath = CollectionLock::PathFor(folder.dataFile());
    // A writer that holds the collection until its input comes.
    QProcess first;
    // passwd waits for the password on its standard input, keeping the collection locked until the
    // test writes it.
    first.start(executable, onFolder + QStringList{"passwd", "1"});
    QVERIFY(holdsLock(first, lockPath));
    const QString holder = QStringLiteral("folionest-cli (process %1)").arg(first.processId());

    // In process the lock wait is zero, so a second writer is refused at once, naming the
    // executable that holds the lock.
    const CliRun refused = runOn(folder, {QStringLiteral("new"), QStringLiteral("0"), "x"});
    QCOMPARE(refused.err, QStringLiteral("folionest-cli: another %1 is still changing the "
                                         "collection; try again when it has finished.\n")
                              .arg(holder));
    QCOMPARE(refused.status, 1);

    QProcess second;
    // Reads standard error until the first full line: the executable, unlike the in-process run,
    // waits for the lock and says so.
    second.setReadChannel(QProcess::StandardError);
    second.start(executable, onFolder + QStringList{"new", "0", "second"});
    QByteArray said;
    while (!said.contains('\n') && second.waitForReadyRead(-1))
        said += second.readAllStandardError();
    QCOMPARE(QString::fromUtf8(said),
             QStringLiteral("folionest-cli: waiting for %1 to finish with the collection\n")
                 .arg(holder));
    // Giving the password and closing its input lets the first writer finish and release the lock;
    // the waiting writer then creates node 2 and prints its ID.
    first.write("pw\n");
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(-1));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(second.waitForFinished(-1));
    QCOMPARE(second.readAllStandardError(), QByteArray());
    QCOMPARE(second.readAllStandardOutput(), QByteArray("2\n"));
    QCOMPARE(second.exitCode(), 0);
    // Neither writer leaves its lock file behind.
    QVERIFY(!QFile::exists(lockPath));
}

void TestCli::builtProgramHoldsTheCollectionForItsWholeRun() {
    // The program in a program folder of its own, with its runtime folder; the writer started
    // apart from it (cron, ssh, sudo) has none.
    TempProgramFolder folder;
    insertRows(folder, QStringLiteral("1:0:a"));
    storeBody(folder.dataFile(), 1, documentBody("kept"));
    // The program is copied into the temporary program folder, so it opens the collection there.
    const QString program = folder.path(QStringLiteral("folionest"));
    QVERIFY(QFile::copy(QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest"), program));
    const QString lockPath = CollectionLock::PathFor(folder.dataFile());
    QProcess running;
    QProcessEnvironment programEnvironment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display.
    programEnvironment.insert("QT_QPA_PLATFORM", "offscreen");
    running.setProcessEnvironment(programEnvironment);
    running.start(program, {});
    // Waits until the program holds the collection lock; on failure, its standard error is shown.
    QVERIFY2(holdsLock(running, lockPath), running.readAllStandardError().constData());

    const QString file = folder.path(QStringLiteral("new.txt"));
    folder.writeFile(QStringLiteral("new.txt"), "replaced");
    const QByteArray before = folder.readFile(QStringLiteral("data/data.fnd"));
    const auto runWriter = [&](const QStringList& arguments) {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The writer runs without XDG_RUNTIME_DIR, as one started apart from the program would.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        cli.setProcessEnvironment(environment);
        cli.start(
            QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
            QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments);
        cli.waitForFinished(-1);
        return CliRun{cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                      QString::fromUtf8(cli.readAllStandardError())};
    };
    // Qt's warning of the missing runtime folder is kept off: the refusal is all there is.
    const CliRun refused = runWriter({"put", "1", file});
    // While the program holds the lock, put is refused with a message naming the program and its
    // process ID, and data.fnd is left unchanged.
    QCOMPARE(refused.err,
             QStringLiteral("folionest-cli: Folionest (process %1) has the collection open; "
                            "close it before changing the collection.\n")
                 .arg(running.processId()));
    QCOMPARE(refused.status, 1);
    QCOMPARE(folder.readFile(QStringLiteral("data/data.fnd")), before);
    QCOMPARE(runWriter({"cat", "1"}).out, QStringLiteral("kept"));  // reading is fine

    // A program that ended without releasing the lock holds nothing.
    running.kill();
    QVERIFY(running.waitForFinished(-1));
    QVERIFY(QFile::exists(lockPath));
    const CliRun written = runWriter({"put", "1", file});
    QVERIFY2(!written.err.contains(QLatin1String("folionest-cli")), qPrintable(written.err));
    QCOMPARE(written.status, 0);
    QCOMPARE(runWriter({"cat", "1"}).out, QStringLiteral("replaced"));
    // After the writer finishes, the lock file is gone.
    QVERIFY(!QFile::exists(lockPath));
}

void TestCli::builtExecutable_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // out and message are searched for in the output; an empty out is contained in any output, so
    // the error rows only test standard error.
    QTest::addColumn<QString>("out");      // contained in standard output
    QTest::addColumn<QString>("message");  // contained in standard error
    QTest::newRow("tree of its own folder") << QStringList{"tree"} << 0 << "1\tone\n  2\ttwo\n"
                                            << "";
    QTest::newRow("check finds the damage")
        << QStringList{"check"} << 1 << "Node 2: the body's length is negative\n"
        << "";
    QTest::newRow("missing folder")
        << QStringList{"--folder", "/nonexistent/folio", "tree"} << 1 << ""
        << "no folder";
    QTest::newRow("unknown command") << QStringList{"bogus"} << 2 << ""
                                     << "unknown command";
}

void TestCli::builtExecutable() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, message);
    // A copy inside a temporary program folder shows that it finds the collection beside it.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    // Started without --folder, the copy must find the collection beside itself in the temporary
    // program folder.
    const QString executable = folder.path(QStringLiteral("folionest-cli"));
    QVERIFY(QFile::copy(QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"), executable));
    insertRows(folder, QStringLiteral("1:0:one|2:1:two"));
    storeBody(folder.dataFile(), 1, documentBody("fine"));
    // Node 2's body claims a length of -1, so check reports it as a negative length and exits with
    // 1.
    storeBody(folder.dataFile(), 2, withLength(-1, QByteArray(10, 'x')));

    QProcess process;
    process.start(executable, arguments);
    QVERIFY(process.waitForFinished(-1));
    const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    // A normal exit shows that the program ended by itself rather than crashing.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    // With no message expected, standard error must be empty; with one, standard output must be
    // empty instead.
    if (message.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        QCOMPARE(stdOut, QString());
        QVERIFY2(stdErr.contains(message), qPrintable(stdErr));
    }
}

// Runs every slot with a QCoreApplication, so no display is needed for the tests themselves.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
