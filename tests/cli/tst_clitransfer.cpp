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
#include "support/TempProgramFolder.h"
#include "support/TestFiles.h"

namespace {

// A node holding the text, with the body stored as the program stores it.
NodeId nodeWithText(const TempProgramFolder& folder, const QString& text) {
    CollectionDb db(folder.dataFile());
    QTextDocument doc;
    doc.setPlainText(text);
    return db.insertNodeWithBody(0, QStringLiteral("Doc"),
                                 BodyCodec::CompressStream(DocumentStream::Save(doc), 2));
}

}  // namespace

// folionest-cli import and export.
class TestCliTransfer : public QObject {
    Q_OBJECT
private slots:
    void importMakesTheBranch();
    void importRefusals_data();
    void importRefusals();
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
    WriteTestFile(source.filePath("Notes/sub/c.pdf"), "no");
    const CliRun all = runOn(folder, {"import", source.filePath("Notes")});
    QCOMPARE(all.status, int(CliExitOk));
    QCOMPARE(all.out, QStringLiteral("1\n"));
    QVERIFY2(all.err.contains(QLatin1String("imported 2 of 2 files")), qPrintable(all.err));
    const CliRun rtfOnly =
        runOn(folder, {"import", source.filePath("Notes"), "--types", "rtf", "--under", "1"});
    QCOMPARE(rtfOnly.status, int(CliExitOk));
    const CliRun tree = runOn(folder, {"tree"});
    QCOMPARE(tree.out, QStringLiteral("1\tNotes\n"
                                      "  5\tNotes\n"
                                      "    6\tsub\n"
                                      "      7\tb\n"
                                      "  3\ta\n"
                                      "  2\tsub\n"
                                      "    4\tb\n"));
    QCOMPARE(runOn(folder, {"cat", "3"}).out, QStringLiteral("alpha words"));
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
    WriteTestFile(source.filePath("x.pdf"), "no");
    arguments.replaceInStrings(QStringLiteral("SOURCE"), source.path());
    const CliRun run = runOn(folder, arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(CollectionDb(folder.dataFile()).nodeCount(), 0);
}

void TestCliTransfer::exportFormats_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("rtf by the name")
        << "out.rtf" << QStringList{} << QByteArray() << QByteArray("{\\rtf1");
    QTest::newRow("word by the name gets RTF")
        << "out.doc" << QStringList{} << QByteArray() << QByteArray("{\\rtf1");
    QTest::newRow("text, Unicode on")
        << "out.txt" << QStringList{} << QByteArray() << QByteArray("\xFF\xFEw\0", 4);
    QTest::newRow("text, Unicode off")
        << "out.txt" << QStringList{} << QByteArray("[Option]\nUseUnicode=0\n")
        << QByteArray("words caf\xE9");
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
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{file});
    QVERIFY(ReadTestFile(out.filePath(file)).startsWith(start));
}

void TestCliTransfer::exportRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown extension")
        << QStringList{"export", "1", "OUT/x.pdf"} << int(CliExitUsage) << "give --format";
    QTest::newRow("unknown format") << QStringList{"export", "1", "OUT/x", "--format", "pdf"}
                                    << int(CliExitUsage) << "--format takes rtf, txt, doc or htm";
    QTest::newRow("no such node") << QStringList{"export", "5", "OUT/x.rtf"} << int(CliExitFailure)
                                  << "5";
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
    arguments.replaceInStrings(QStringLiteral("OUT"), out.path());
    const CliRun run = runOn(folder, arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

void TestCliTransfer::exportOfAProtectedNodeNeedsItsPassword() {
    TempProgramFolder folder;
    const NodeId id = nodeWithText(folder, QStringLiteral("secret words"));
    CollectionDb(folder.dataFile()).setPassword(id, HashPassword(QStringLiteral("pw")));
    QTemporaryDir out;
    const QString file = out.filePath("s.txt");
    QCOMPARE(runOn(folder, {"export", QString::number(id), file}).status, int(CliExitFailure));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(runOn(folder, {"export", QString::number(id), file, "--password", "pw"}).status,
             int(CliExitOk));
    QVERIFY(ReadTestFile(file).size() > 0);
}

void TestCliTransfer::exportToStandardOutput_data() {
    QTest::addColumn<QStringList>("target");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("-, RTF by default") << QStringList{"-"} << QByteArray("{\\rtf1");
    QTest::newRow("-, text") << QStringList{"-", "--format", "txt"} << QByteArray("\xFF\xFEw\0", 4);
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
    cli.setWorkingDirectory(workingFolder.path());
    cli.start(
        QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
        QStringList{"--folder", folder.paths().programFolder(), "export", QString::number(id)} +
            target);
    QVERIFY(cli.waitForFinished(-1));
    const QByteArray out = cli.readAllStandardOutput();
    QVERIFY2(cli.exitCode() == CliExitOk, cli.readAllStandardError().constData());
    QVERIFY2(out.startsWith(start), out.constData());
    // Written where the output goes, not to a file of that name.
    QVERIFY(QDir(workingFolder.path()).isEmpty());
}

void TestCliTransfer::exportToAPipe() {
    TempProgramFolder folder;
    const NodeId id = nodeWithText(folder, QStringLiteral("piped words"));
    QTemporaryDir out;
    NamedPipe pipe(out.filePath(QStringLiteral("pipe.txt")));
    QVERIFY(pipe.isOpen());
    const CliRun run =
        runOn(folder, {"export", QString::number(id), out.filePath(QStringLiteral("pipe.txt"))});
    QCOMPARE(run.status, int(CliExitOk));
    QVERIFY(pipe.isStillAPipe());
    QCOMPARE(pipe.readWritten(), QByteArray("\xFF\xFEp\0i\0p\0e\0d\0 \0w\0o\0r\0d\0s\0", 24));
}

QTEST_MAIN(TestCliTransfer)
#include "tst_clitransfer.moc"
