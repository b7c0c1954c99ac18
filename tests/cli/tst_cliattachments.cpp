/*
 * Runs the attach, attachments and detach commands of folionest-cli against a fresh temporary
 * program folder in each test, and checks the printed IDs, listing rows, exit codes and error
 * text. Each test creates a node through CollectionDb, writes source files into a QTemporaryDir,
 * then runs commands in order. attach prints the new attachment's ID, attachments prints one
 * tab-separated row per attachment, and detach removes one by its ID. Several tests pin the point
 * where a file stops being stored and is linked instead: a file of exactly 1 << 20 bytes is
 * stored, and one byte more is linked.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include "cli/CliTestRun.h"
#include "documents/BodyCodec.h"
#include "documents/PasswordHash.h"
#include "store/CollectionDb.h"
#include "support/TempProgramFolder.h"

namespace {

// Replaces any earlier content of path with bytes and returns path, so one expression can both
// create a file and name it as a command argument.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

}  // namespace

// folionest-cli attach, attachments and detach.
class TestCliAttachments : public QObject {
    Q_OBJECT
private slots:
    void attachListAndDetach();
    void refusals_data();
    void refusals();
    void protectedNodeNeedsItsPassword();
    void onlyRegularFilesAreAttached_data();
    void onlyRegularFilesAreAttached();
    void storedAttachmentsStayWithinMaxBodyMB();
    void listEscapesNamesForTerminal_data();
    void listEscapesNamesForTerminal();
};

// IDs count up 1, 2, 3, 4 across the attach calls, even when the same small file is attached a
// second time.
void TestCliAttachments::attachListAndDetach() {
    TempProgramFolder folder;
    folder.writeFile("config.ini", "[Option]\nMaxAccess=1\n");
    const NodeId node = CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Letters"));
    QTemporaryDir files;
    const QString small = writeFile(files.filePath("small.txt"), "hello");
    // The 1048576-byte file sits exactly at the limit and is still stored; the 1048577-byte one
    // goes one byte over and is linked.
    const QString exact = writeFile(files.filePath("exact.bin"), QByteArray(1 << 20, 'e'));
    const QString big = writeFile(files.filePath("big.bin"), QByteArray((1 << 20) + 1, 'b'));
    const QString id = QString::number(node);
    QCOMPARE(runOn(folder, {"attach", id, small}).out, QStringLiteral("1\n"));
    QCOMPARE(runOn(folder, {"attach", id, exact}).out, QStringLiteral("2\n"));
    const CliRun linked = runOn(folder, {"attach", id, big});
    QCOMPARE(linked.out, QStringLiteral("3\n"));
    // A size-forced link still succeeds and prints its ID, but it warns on standard error with
    // text that mentions link.
    QVERIFY(linked.err.contains(QStringLiteral("link")));
    // --link forces a link even for the 5-byte file, so row 4 below reads linked with size 5.
    QCOMPARE(runOn(folder, {"attach", id, small, "--link"}).status, int(CliExitOk));
    // Each row is the ID, stored or linked, the size in bytes and the source path; %1 appears
    // twice because the small file was attached twice.
    QCOMPARE(runOn(folder, {"attachments", id}).out,
             QStringLiteral("1\tstored\t5\t%1\n2\tstored\t1048576\t%2\n3\tlinked\t1048577\t%3\n"
                            "4\tlinked\t5\t%1\n")
                 .arg(small, exact, big));
    QCOMPARE(runOn(folder, {"detach", "2"}).status, int(CliExitOk));
    // After detaching ID 2, three rows remain, counted by their line ends.
    QCOMPARE(runOn(folder, {"attachments", id}).out.count(u'\n'), 3);
}

// Only one node is inserted, so node 9 and attachment 7 do not exist. A non-numeric ID is a usage
// error rather than a failure, and --link given to any command other than attach is a usage error
// too.
void TestCliAttachments::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("no such node") << QStringList{"attach", "9", "/etc/hostname"}
                                  << int(CliExitFailure);
    QTest::newRow("no such file") << QStringList{"attach", "1", "/no/such/file"}
                                  << int(CliExitFailure);
    QTest::newRow("no such attachment") << QStringList{"detach", "7"} << int(CliExitFailure);
    QTest::newRow("not an ID") << QStringList{"detach", "x"} << int(CliExitUsage);
    QTest::newRow("--link elsewhere")
        << QStringList{"attachments", "1", "--link"} << int(CliExitUsage);
}

void TestCliAttachments::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    TempProgramFolder folder;
    CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Letters"));
    QCOMPARE(runOn(folder, arguments).status, status);
}

// The attach runs while the node has no password, so the extra --password is accepted. Once
// setPassword stores a hash of pw, listing and detaching fail without it and succeed with it, and
// the listing still shows the single row.
void TestCliAttachments::protectedNodeNeedsItsPassword() {
    TempProgramFolder folder;
    const NodeId node = CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Private"));
    QTemporaryDir files;
    const QString file = writeFile(files.filePath("x.txt"), "x");
    const QString id = QString::number(node);
    QCOMPARE(runOn(folder, {"attach", id, file, "--password", "pw"}).status, int(CliExitOk));
    CollectionDb(folder.dataFile()).setPassword(node, HashPassword(QStringLiteral("pw")));
    QCOMPARE(runOn(folder, {"attachments", id}).status, int(CliExitFailure));
    QCOMPARE(runOn(folder, {"detach", "1"}).status, int(CliExitFailure));
    QCOMPARE(runOn(folder, {"attachments", id, "--password", "pw"}).out.count(u'\n'), 1);
    QCOMPARE(runOn(folder, {"detach", "1", "--password", "pw"}).status, int(CliExitOk));
}

// why is the exact reason printed after the path in the error message.
void TestCliAttachments::onlyRegularFilesAreAttached_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    // Reading either would block or never end.
    QTest::newRow("a FIFO") << "fifo"
                            << "not a regular file";
    QTest::newRow("a link to /dev/zero") << "zero"
                                         << "not a regular file";
    QTest::newRow("a folder") << "folder"
                              << "not a file";
    QTest::newRow("nothing there") << "missing"
                                   << "no such file";
}

// The missing kind creates nothing, so its path stays absent.
void TestCliAttachments::onlyRegularFilesAreAttached() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    TempProgramFolder folder;
    CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Letters"));
    QTemporaryDir files;
    const QString path = files.filePath(kind + ".bin");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    // Plain attach and attach --link must refuse with the same message, so --link is no way round
    // the regular-file check.
    for (const QStringList& link : {QStringList(), QStringList{"--link"}}) {
        const CliRun run = runOn(folder, QStringList{"attach", "1", path} + link);
        QCOMPARE(run.err, QStringLiteral("folionest-cli: cannot attach %1: %2\n").arg(path, why));
        QCOMPARE(run.status, int(CliExitFailure));
    }
    // The refusals leave no attachment behind, so the listing is empty.
    QCOMPARE(runOn(folder, {"attachments", "1"}).out, QString());
}

// A stored attachment must expand within MaxBodyMB, or it could not be read back: a larger file
// is linked however large MaxAccess is. check calls one stored before the limit was lowered
// unsound.
void TestCliAttachments::storedAttachmentsStayWithinMaxBodyMB() {
    // MaxAccess=3 would allow more, but MaxBodyMB=1 makes the one-byte-larger file a link with a
    // warning naming MaxBodyMB; with only the exact file stored, check passes.
    TempProgramFolder folder;
    folder.writeFile("config.ini", "[Option]\nMaxAccess=3\nMaxBodyMB=1\n");
    CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Letters"));
    QTemporaryDir files;
    const QString exact = writeFile(files.filePath("exact.bin"), QByteArray(1 << 20, 'e'));
    const QString over = writeFile(files.filePath("over.bin"), QByteArray((1 << 20) + 1, 'o'));
    QCOMPARE(runOn(folder, {"attach", "1", exact}).out, QStringLiteral("1\n"));
    const CliRun linked = runOn(folder, {"attach", "1", over});
    QCOMPARE(linked.out, QStringLiteral("2\n"));
    QVERIFY2(linked.err.contains(QLatin1String("MaxBodyMB")), qPrintable(linked.err));
    QCOMPARE(runOn(folder, {"attachments", "1"}).out,
             QStringLiteral("1\tstored\t1048576\t%1\n2\tlinked\t1048577\t%2\n").arg(exact, over));
    const CliRun sound = runOn(folder, {"check"});
    QCOMPARE(sound.status, int(CliExitOk));

    // Raising MaxBodyMB to 2 lets the larger file be stored as attachment 3.
    folder.writeFile("config.ini", "[Option]\nMaxAccess=3\nMaxBodyMB=2\n");
    QCOMPARE(runOn(folder, {"attach", "1", over}).out, QStringLiteral("3\n"));
    // Lowering MaxBodyMB back to 1 leaves attachment 3 stored beyond the limit. check then reports
    // access level 3 together with MaxBodyMB, counts 1 of 2 as damaged, and fails.
    folder.writeFile("config.ini", "[Option]\nMaxAccess=3\nMaxBodyMB=1\n");
    const CliRun check = runOn(folder, {"check"});
    QVERIFY2(check.out.startsWith(QLatin1String("Access 3: ")) &&
                 check.out.contains(QLatin1String("MaxBodyMB")),
             qPrintable(check.out));
    QVERIFY2(check.out.endsWith(QLatin1String("damaged attachments 1 of 2\n")),
             qPrintable(check.out));
    QCOMPARE(check.status, int(CliExitFailure));
}

// The same stored name is printed raw to a pipe. To a terminal, escape, line feed and tab are
// written as \x1b, \x0a and \x09, so the name stays on one row.
void TestCliAttachments::listEscapesNamesForTerminal_data() {
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("shown");
    QTest::newRow("to a pipe: as stored") << false << "/red\x1b[31m\nforged\t.txt";
    QTest::newRow("to a terminal: escaped") << true << "/red\\x1b[31m\\x0aforged\\x09.txt";
}

// A file name may hold control characters; a terminal must not obey them, nor take a line
// break in a name for a row of its own.
void TestCliAttachments::listEscapesNamesForTerminal() {
    QFETCH(bool, terminal);
    QFETCH(QString, shown);
    TempProgramFolder folder;
    CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Letters"));
    QTemporaryDir files;
    // The file name itself carries an escape sequence, a line break and a tab.
    const QString file = writeFile(files.filePath("red\x1b[31m\nforged\t.txt"), "x");
    QCOMPARE(runOn(folder, {"attach", "1", file}).status, int(CliExitOk));
    const CliRun run = runOn(folder, {"attachments", "1"}, terminal);
    // The folder path is printed unchanged in both rows; only the name part differs.
    QCOMPARE(run.out, QStringLiteral("1\tstored\t1\t") + files.path() + shown + '\n');
}

QTEST_MAIN(TestCliAttachments)
#include "tst_cliattachments.moc"
