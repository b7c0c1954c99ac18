/*
 * Tests the program's import and export commands against a temporary program folder. Import tests
 * build source folders with files, links, FIFOs, an unreadable folder and names that are not valid
 * UTF-8 or hold control characters, then check the node tree, the exit status and the skipped
 * lines on standard error. Export tests put a node straight into the database with nodeWithText
 * and check the first bytes written for each format, the refusals, a password-protected node,
 * standard output and a named pipe. Most run through runOn; two start the program by QProcess to
 * control its standard error or working folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <QtTest>

#include "cli/CliTestRun.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/PasswordHash.h"
#include "store/CollectionDb.h"
#include "support/NamedPipe.h"
#include "support/PermissionsEnforced.h"
#include "support/PseudoTerminal.h"
#include "support/TempProgramFolder.h"
#include "support/TestFiles.h"

namespace {

// A node holding the text, with the body stored as the program stores it.
NodeId nodeWithText(const TempProgramFolder& folder, const QString& text) {
    // The node goes under parent 0 named Doc, its body the document's stream compressed by
    // BodyCodec, so the program reads it as one of its own.
    CollectionDb db(folder.dataFile());
    QTextDocument doc;
    doc.setPlainText(text);
    return db.insertNodeWithBody(0, QStringLiteral("Doc"),
                                 BodyCodec::CompressStream(DocumentStream::Save(doc), 2));
}

// A FIFO named name in the folder: never read, so listed as left out whatever its name.
bool makeFifo(const QString& folder, const QByteArray& name) {
    // Mode 0644; false when mkfifo fails, for example when the name already exists.
    return ::mkfifo(QByteArray(QFile::encodeName(folder) + '/' + name).constData(), 0644) == 0;
}

}  // namespace

// folionest-cli import and export.
class TestCliTransfer : public QObject {
    Q_OBJECT
private slots:
    void importMakesTheBranch();
    void importRefusals_data();
    void importRefusals();
    void importListsWhatItLeavesOut();
    void importNamesEscapedForTerminal_data();
    void importNamesEscapedForTerminal();
    void exportFormats_data();
    void exportFormats();
    void exportRefusals_data();
    void exportRefusals();
    void exportOfAProtectedNodeNeedsItsPassword();
    void exportToStandardOutput_data();
    void exportToStandardOutput();
    void exportToAPipe();
};

void TestCliTransfer::importMakesTheBranch() {
    TempProgramFolder folder;
    QTemporaryDir source;
    WriteTestFile(source.filePath("Notes/a.txt"), "alpha words");
    WriteTestFile(source.filePath("Notes/sub/b.rtf"), "{\\rtf1\\ansi beta}");
    // The PDF is not of a default kind, so it is neither imported nor counted, and the count is 2
    // of 2.
    WriteTestFile(source.filePath("Notes/sub/c.pdf"), "no");
    const CliRun all = runOn(folder, {"import", source.filePath("Notes")});
    QCOMPARE(all.status, int(CliExitOk));
    // Standard output is the id of the new branch's top node.
    QCOMPARE(all.out, QStringLiteral("1\n"));
    QVERIFY2(all.err.contains(QLatin1String("imported 2 of 2 files")), qPrintable(all.err));
    // A second import of only RTF files goes under node 1, making a new Notes branch holding just
    // sub/b.
    const CliRun rtfOnly =
        runOn(folder, {"import", source.filePath("Notes"), "--types", "rtf", "--under", "1"});
    QCOMPARE(rtfOnly.status, int(CliExitOk));
    const CliRun tree = runOn(folder, {"tree"});
    // The ids show the first import numbered sub as 2 before a (3) and b (4), and the second added
    // 5 to 7; c.pdf made no node. Listing order is not id order.
    QCOMPARE(tree.out, QStringLiteral("1\tNotes\n"
                                      "  5\tNotes\n"
                                      "    6\tsub\n"
                                      "      7\tb\n"
                                      "  3\ta\n"
                                      "  2\tsub\n"
                                      "    4\tb\n"));
    QCOMPARE(runOn(folder, {"cat", "3"}).out, QStringLiteral("alpha words"));
    // The RTF file's text arrives as plain text, without its markup.
    QCOMPARE(runOn(folder, {"cat", "7"}).out, QStringLiteral("beta"));
}

void TestCliTransfer::importRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing found")
        << QStringList{"import", "SOURCE"} << int(CliExitFailure) << "no file of the chosen kind";
    QTest::newRow("unknown kind") << QStringList{"import", "SOURCE", "--types", "pdf"}
                                  << int(CliExitUsage)
                                  << "--types takes all, txt, rtf, html or doc";
    // The folder starts with an empty collection, so node 9 does not exist.
    QTest::newRow("no such node") << QStringList{"import", "SOURCE", "--under", "9"}
                                  << int(CliExitFailure) << "9";
    QTest::newRow("no such folder")
        << QStringList{"import", "/nonexistent-folder"} << int(CliExitFailure) << "no folder";
    QTest::newRow("types elsewhere")
        << QStringList{"tree", "--types", "txt"} << int(CliExitUsage) << "tree takes no --types";
    QTest::newRow("a value missing") << QStringList{"import", "SOURCE", "--under"}
                                     << int(CliExitUsage) << "--under needs a value";
}

void TestCliTransfer::importRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    TempProgramFolder folder;
    QTemporaryDir source;
    // The source holds only a PDF, so a default import finds no file of the chosen kind.
    WriteTestFile(source.filePath("x.pdf"), "no");
    arguments.replaceInStrings(QStringLiteral("SOURCE"), source.path());
    const CliRun run = runOn(folder, arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Every refusal leaves the collection with no node.
    QCOMPARE(CollectionDb(folder.dataFile()).nodeCount(), 0);
}

// Every file of the chosen kinds and every folder left out is counted and listed with why; a
// link out of the chosen folder brings nothing in.
void TestCliTransfer::importListsWhatItLeavesOut() {
    TempProgramFolder folder;
    QTemporaryDir source;
    QTemporaryDir outside;
    const QString root = source.filePath("Notes");
    WriteTestFile(root + "/a.txt", "alpha words");
    WriteTestFile(root + "/locked/b.txt", "beta words");
    WriteTestFile(outside.filePath("secret.txt"), "secret words");
    // A link inside the chosen folder to a file outside it.
    QVERIFY(QFile::link(outside.filePath("secret.txt"), root + "/secret.txt"));
    QVERIFY(makeFifo(root, "pipe.txt"));
    // The name holds byte 0xE9, not valid UTF-8, so it is made by the raw open call with the byte
    // name as it stands.
    const QByteArray latin1 = QFile::encodeName(root) + "/caf\xe9.txt";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0 && ::write(fd, "latin", 5) == 5 && ::close(fd) == 0);
    // Unlinked by its raw byte name when the function returns, whichever check ends it.
    const auto removeLatin1 = qScopeGuard([&latin1] { ::unlink(latin1.constData()); });
    // No permissions at all, so the folder cannot be listed.
    QVERIFY(QFile::setPermissions(root + "/locked", QFileDevice::Permissions()));
    CliRun run;
    {
        const PermissionsEnforced permissions;
        // The test requires holds(), without which the line for the locked folder would not be
        // expected; the import runs inside the guard's scope.
        QVERIFY(permissions.holds());
        run = runOn(folder, {"import", root});
    }
    // Owner rights are given back so the folder and its file can be removed afterwards.
    QFile::setPermissions(root + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(run.out, QStringLiteral("1\n"));
    // The skipped line names the link's resolved target, so the expected text uses the canonical
    // path.
    const QString real = QFileInfo(outside.filePath("secret.txt")).canonicalFilePath();
    // The invalid byte is shown escaped as backslash-x-e-9 rather than written raw.
    const QStringList lines{
        "skipped " + root + "/caf\\xe9.txt: the name is not valid UTF-8\n",
        "skipped " + root + "/locked/: the folder cannot be read: Permission denied\n",
        "skipped " + root + "/pipe.txt: not a regular file\n",
        "skipped " + root + "/secret.txt: a link to " + real + ", outside the chosen folder\n",
        QStringLiteral("imported 1 of 4 files, 4 left out as listed\n")};
    for (const QString& line : lines) QVERIFY2(run.err.contains(line), qPrintable(run.err));
    // Leaving anything out makes the run a failure even though one file came in.
    QCOMPARE(run.status, int(CliExitFailure));
    // Node 2 was the unreadable folder's, removed with nothing in it.
    QCOMPARE(runOn(folder, {"tree"}).out, QStringLiteral("1\tNotes\n  3\ta\n"));
}

void TestCliTransfer::importNamesEscapedForTerminal_data() {
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("shown");  // the names as the lines show them
    // The names in a row are joined by " | "; through a pipe they reach standard error byte for
    // byte.
    QTest::newRow("to a pipe: as they are")
        << false << "/title\x1b]0;owned\a.txt: | /two\nskipped lines.txt: ";
    // On a terminal the escape, bell and line-break characters appear as backslash-x codes, so no
    // extra line is shown.
    QTest::newRow("to a terminal: escaped, no line forged")
        << true << "/title\\x1b]0;owned\\x07.txt: | /two\\x0askipped lines.txt: ";
}

// File names reach standard error as the system gives them; a terminal must not obey their
// control characters, nor take a line break in a name for a line of its own.
void TestCliTransfer::importNamesEscapedForTerminal() {
    QFETCH(bool, terminal);
    QFETCH(QString, shown);
    TempProgramFolder folder;
    QTemporaryDir source;
    WriteTestFile(source.filePath("a.txt"), "alpha");
    // Both are FIFOs, so each is skipped and its name printed on a skipped line.
    QVERIFY(makeFifo(source.path(), "title\x1b]0;owned\a.txt"));
    QVERIFY(makeFifo(source.path(), "two\nskipped lines.txt"));
    PseudoTerminal screen;
    QProcess process;
    // The pseudo-terminal is attached to standard error only in the terminal row; screen must be
    // open in both rows.
    if (terminal)
        screen.attach(process, {STDERR_FILENO});
    process.start(QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
                  {"--folder", folder.paths().programFolder(), "import", source.path()});
    QVERIFY(screen.isOpen() && process.waitForFinished(-1));
    const QString err =
        QString::fromUtf8(terminal ? screen.readShown() : process.readAllStandardError());
    for (const QString& name : shown.split(QStringLiteral(" | ")))
        QVERIFY2(err.contains(source.path() + name), qPrintable(err));
    QCOMPARE(err.contains(QLatin1Char('\x1b')), !terminal);
    // Two skipped lines and the summary make three lines; through the pipe the line break inside a
    // name adds a fourth.
    QCOMPARE(err.count(QLatin1Char('\n')), terminal ? 3 : 4);
}

void TestCliTransfer::exportFormats_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("start");
    // Rows give the target name, extra options, config.ini contents (empty: none written) and the
    // first bytes expected.
    QTest::newRow("rtf by the name")
        << "out.rtf" << QStringList{} << QByteArray() << QByteArray("{\\rtf1");
    QTest::newRow("word by the name gets RTF")
        << "out.doc" << QStringList{} << QByteArray() << QByteArray("{\\rtf1");
    QTest::newRow("text, Unicode on")
        << "out.txt" << QStringList{} << QByteArray() << QByteArray("\xFF\xFEw\0", 4);
    // Differs from the row above only by config.ini; here é is written as the single byte 0xE9.
    QTest::newRow("text, Unicode off")
        << "out.txt" << QStringList{} << QByteArray("[Option]\nUseUnicode=0\n")
        << QByteArray("words caf\xE9");
    // --format takes precedence over an extension the program does not know.
    QTest::newRow("format over the name")
        << "out.data" << QStringList{"--format", "htm"} << QByteArray() << QByteArray("<!DOCTYPE");
    QTest::newRow("no extension appended")
        << "report.rtf" << QStringList{"--format", "rtf"} << QByteArray() << QByteArray("{\\rtf1");
    QTest::newRow("extension in capitals")
        << "REPORT.RTF" << QStringList{} << QByteArray() << QByteArray("{\\rtf1");
}

void TestCliTransfer::exportFormats() {
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, start);
    TempProgramFolder folder;
    if (!config.isEmpty())
        folder.writeFile(QStringLiteral("config.ini"), config);
    const NodeId id = nodeWithText(folder, QString::fromUtf8("words café"));
    QTemporaryDir out;
    const CliRun run =
        runOn(folder, QStringList{"export", QString::number(id), out.filePath(file)} + options);
    QCOMPARE(run.status, int(CliExitOk));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    // Exactly one file under the given name, so no extension is appended, for instance to
    // report.rtf.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{file});
    QVERIFY(ReadTestFile(out.filePath(file)).startsWith(start));
}

void TestCliTransfer::exportRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown extension")
        << QStringList{"export", "1", "OUT/x.pdf"} << int(CliExitUsage) << "give --format";
    // A name without an extension and an unknown --format is refused as a usage error.
    QTest::newRow("unknown format") << QStringList{"export", "1", "OUT/x", "--format", "pdf"}
                                    << int(CliExitUsage) << "--format takes rtf, txt, doc or htm";
    QTest::newRow("no such node") << QStringList{"export", "5", "OUT/x.rtf"} << int(CliExitFailure)
                                  << "5";
    // A folder that does not exist cannot be written.
    QTest::newRow("unwritable") << QStringList{"export", "1", "/nonexistent-folder/x.rtf"}
                                << int(CliExitFailure) << "cannot write";
    // A device every write to fails: the failure is no success.
    QTest::newRow("full device") << QStringList{"export", "1", "/dev/full", "--format", "txt"}
                                 << int(CliExitFailure) << "cannot write /dev/full";
}

void TestCliTransfer::exportRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    TempProgramFolder folder;
    nodeWithText(folder, QStringLiteral("text"));
    QTemporaryDir out;
    // OUT in the arguments becomes the temporary output folder.
    arguments.replaceInStrings(QStringLiteral("OUT"), out.path());
    const CliRun run = runOn(folder, arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // No refusal leaves any file behind in the output folder.
    QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

void TestCliTransfer::exportOfAProtectedNodeNeedsItsPassword() {
    TempProgramFolder folder;
    const NodeId id = nodeWithText(folder, QStringLiteral("secret words"));
    // The hashed password is stored directly, without sealing the body.
    CollectionDb(folder.dataFile()).setPassword(id, HashPassword(QStringLiteral("pw")));
    QTemporaryDir out;
    const QString file = out.filePath("s.txt");
    // Refused without the password, and no file is created.
    QCOMPARE(runOn(folder, {"export", QString::number(id), file}).status, int(CliExitFailure));
    QVERIFY(!QFile::exists(file));
    // The same export with --password succeeds and writes a non-empty file.
    QCOMPARE(runOn(folder, {"export", QString::number(id), file, "--password", "pw"}).status,
             int(CliExitOk));
    QVERIFY(ReadTestFile(file).size() > 0);
}

void TestCliTransfer::exportToStandardOutput_data() {
    QTest::addColumn<QStringList>("target");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("-, RTF by default") << QStringList{"-"} << QByteArray("{\\rtf1");
    QTest::newRow("-, text") << QStringList{"-", "--format", "txt"} << QByteArray("\xFF\xFEw\0", 4);
    // The name of the program's own standard output descriptor must be written to as that
    // descriptor.
    QTest::newRow("the descriptor's name")
        << QStringList{"/proc/self/fd/1"} << QByteArray("{\\rtf1");
    QTest::newRow("the descriptor's name, web page")
        << QStringList{"/proc/self/fd/1", "--format", "htm"} << QByteArray("<!DOCTYPE");
}

void TestCliTransfer::exportToStandardOutput() {
    QFETCH(QStringList, target);
    QFETCH(QByteArray, start);
    TempProgramFolder folder;
    const NodeId id = nodeWithText(folder, QString::fromUtf8("words café"));
    QTemporaryDir workingFolder;
    QProcess cli;
    // An empty working folder, so a file named - or similar created there would be seen.
    cli.setWorkingDirectory(workingFolder.path());
    cli.start(
        QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
        QStringList{"--folder", folder.paths().programFolder(), "export", QString::number(id)} +
            target);
    QVERIFY(cli.waitForFinished(-1));
    const QByteArray out = cli.readAllStandardOutput();
    // The exit code is checked before the output so a failure shows its standard error.
    QVERIFY2(cli.exitCode() == CliExitOk, cli.readAllStandardError().constData());
    QVERIFY2(out.startsWith(start), out.constData());
    // Written where the output goes, not to a file of that name.
    QVERIFY(QDir(workingFolder.path()).isEmpty());
}

void TestCliTransfer::exportToAPipe() {
    TempProgramFolder folder;
    const NodeId id = nodeWithText(folder, QStringLiteral("piped words"));
    QTemporaryDir out;
    // The pipe exists before the export, which must write into it rather than replace it.
    NamedPipe pipe(out.filePath(QStringLiteral("pipe.txt")));
    QVERIFY(pipe.isOpen());
    const CliRun run =
        runOn(folder, {"export", QString::number(id), out.filePath(QStringLiteral("pipe.txt"))});
    QCOMPARE(run.status, int(CliExitOk));
    // The path is still a pipe afterwards, so the program did not replace it with a regular file.
    QVERIFY(pipe.isStillAPipe());
    // The .txt name gives the text format's default form: 24 bytes for the 11 characters.
    QCOMPARE(pipe.readWritten(), QByteArray("\xFF\xFEp\0i\0p\0e\0d\0 \0w\0o\0r\0d\0s\0", 24));
}

QTEST_MAIN(TestCliTransfer)
#include "tst_clitransfer.moc"
