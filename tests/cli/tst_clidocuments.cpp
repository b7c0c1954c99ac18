/*
 * Tests the document commands of folionest-cli (new, put, cat, tree, passwd and search) both in
 * process through CliCommands and through the built executable. runOn passes a command line,
 * standard input and terminal flags to a CliCommands that writes into strings, with a zero lock
 * wait. runExecutable and runExecutableShowing start the real program, with its display variables
 * removed or with a pseudo-terminal attached. Collections are prepared directly through
 * CollectionDb, and bodies are built with DocumentStream and BodyCodec, so each test checks the
 * printed output and the stored bytes alike. Passwords arrive by --password, --password-fd,
 * FOLIONEST_PASSWORD or a typed line, and matches checks any stored form.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "cli/CliCommands.h"
#include "config/Windows1252.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/PasswordHash.h"
#include "documents/PasswordScrambler.h"
#include "documents/SealedContent.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "support/FormatFixtures.h"
#include "support/MemoryLimit.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/PseudoTerminal.h"
#include "support/RandomBytes.h"
#include "support/RepeatedBody.h"
#include "support/TempProgramFolder.h"
#include "support/WordSequence.h"

namespace {

// The same key is written into config.ini by the tests and used by matches and openedBodyOf, so
// scrambled passwords are made and checked with one key.
const QString kScrambleKey = QStringLiteral("Test Lattice");
// The exact refusal for a protected node given no password; every test protects node 1.
const QString kProtected = QStringLiteral(
    "folionest-cli: node 1 is protected by a password; give it by --password-fd N or "
    "FOLIONEST_PASSWORD\n");
// Printed before anything else whenever --password carries the password on the command line.
const QString kPasswordWarning = QStringLiteral(
    "folionest-cli: --password shows the password to every user of this machine (ps, /proc); "
    "give it by --password-fd N or FOLIONEST_PASSWORD instead\n");

// The warning a command line that gives --password earns.
QString warningFor(const QStringList& arguments) {
    // Matches --password or --password=value but not --password-fd, so only the option that
    // exposes the password earns the warning.
    static const QRegularExpression onCommandLine(QStringLiteral("^--password(=|$)"));
    return arguments.filter(onCommandLine).isEmpty() ? QString() : kPasswordWarning;
}

// status stays -1 when no normal exit was seen, so any comparison with a real exit code fails.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// input: what standard input holds; terminal: as if a person typed it; outputTerminal: as if
// standard output were a terminal.
CliRun runOn(const TempProgramFolder& folder, const QStringList& arguments,
             QString input = QString(), bool terminal = false, bool outputTerminal = false) {
    CliRun run;
    // The stream reads a local copy of input, so each run starts at its beginning.
    QTextStream in(&input, QIODevice::ReadOnly);
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    CliCommands cli(out, err);
    cli.setInput(in, terminal);
    cli.setOutputTerminal(outputTerminal);
    // With a zero wait, a collection lock held elsewhere fails a writing command at once instead
    // of stalling the test.
    cli.setLockWait(std::chrono::milliseconds(0));
    // The folder given by --folder comes first, ahead of the test's own arguments.
    run.status =
        cli.run(QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments,
                QStringLiteral("/nonexistent-program-folder"));
    return run;
}

// The real executable on the folder, with no display and no platform chosen.
CliRun runExecutable(const TempProgramFolder& folder, const QStringList& arguments,
                     const QByteArray& input = QByteArray()) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables are removed so the executable must run with no display and no chosen
    // platform.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(
        QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
        QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments);
    // Input is written and the write channel closed before waiting, so a command that reads
    // standard input sees its end instead of blocking.
    process.write(input);
    process.closeWriteChannel();
    CliRun run;
    // A crash or a failed wait returns status -1 with empty output.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The file goes under in/ of the program folder; the full path is returned for use as a command
// argument.
QString inputFile(const TempProgramFolder& folder, const QString& name, const QByteArray& bytes) {
    folder.writeFile(QStringLiteral("in/") + name, bytes);
    return folder.path(QStringLiteral("in/") + name);
}

// Inserts a node captioned node under pid, where 0 means top level, and returns its ID.
int addNode(const TempProgramFolder& folder, int pid = 0) {
    return CollectionDb(folder.dataFile()).insertNode(pid, QStringLiteral("node"));
}

// The body as stored, neither decompressed nor unsealed.
std::optional<QByteArray> bodyOf(const TempProgramFolder& folder, int id) {
    return CollectionDb(folder.dataFile()).readBody(id);
}

// The stored password field: empty when there is none, otherwise a hash, a scrambled form or a
// key-wrapped form.
QString passwordOf(const TempProgramFolder& folder, int id) {
    return CollectionDb(folder.dataFile()).readNode(id)->password;
}

void setPassword(const TempProgramFolder& folder, int id, const QString& stored) {
    CollectionDb(folder.dataFile()).setPassword(id, stored);
}

// The result holds two paragraphs: plain followed by bold text in the first, then next. For
// example ("kept ", "text") reads back as kept text\nnext, with text in bold.
QByteArray documentStream(const QString& plain, const QString& bold) {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(plain);
    QTextCharFormat strong;
    strong.setFontWeight(QFont::Bold);
    cursor.insertText(bold, strong);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("next"));
    return DocumentStream::Save(document);
}

// The start of a document stream up to the text of its plain-text record of length bytes.
QByteArray textRecordHead(quint32 length) {
    // After the 8 magic bytes come 12 little-endian bytes: the major and minor version as 16-bit
    // values, then the record type and the length as 32-bit values. That makes 20 bytes before the
    // text begins.
    QByteArray numbers(12, '\0');
    qToLittleEndian<quint16>(DocumentStream::MajorVersion, numbers.data());
    qToLittleEndian<quint16>(DocumentStream::MinorVersion, numbers.data() + 2);
    qToLittleEndian<quint32>(DocumentStream::PlainTextRecord, numbers.data() + 4);
    qToLittleEndian<quint32>(length, numbers.data() + 8);
    return QByteArray(DocumentStream::Magic, 8) + numbers;
}

// A document stream of the header and the plain-text record only, as cat reads it.
QByteArray textOnlyStream(const QByteArray& text) {
    return textRecordHead(quint32(text.size())) + text;
}

// The body with its declared length replaced.
QByteArray withDeclaredLength(QByteArray body, qint32 length) {
    // The first four bytes of a compressed body hold its declared length as a little-endian 32-bit
    // integer; overwriting them leaves the compressed data that follows untouched.
    qToLittleEndian<qint32>(length, body.data());
    return body;
}

bool isBold(QTextDocument& document, const QString& word) {
    // Only the first occurrence of word is checked; an absent word counts as not bold.
    const QTextCursor found = document.find(word);
    return !found.isNull() && found.charFormat().fontWeight() == QFont::Bold;
}

bool matches(const QString& stored, const QString& typed) {
    // A key-wrapped form is checked by unwrapping it with the typed password. Any other form goes
    // through VerifyPassword with the test scramble key, which covers both plain hashes and
    // scrambled passwords.
    if (NodeKeyWrap::IsKeyForm(stored))
        return NodeKeyWrap::Unwrap(stored, typed).check == PasswordCheck::Match;
    return VerifyPassword(stored, typed, kScrambleKey).check == PasswordCheck::Match;
}

// The node's body as the program reads it, opened with password when the node has one.
std::optional<QByteArray> openedBodyOf(const TempProgramFolder& folder, int id,
                                       const QString& password = QString()) {
    CollectionDb collection(folder.dataFile());
    NodeKeys keys;
    // Writing is refused, so this open only reads and never seals an older form. Any result other
    // than Match yields nullopt.
    NodeContent content(collection, keys, kScrambleKey, NodeContent::Writing::Refused);
    if (content.open(id, password) != PasswordCheck::Match)
        return std::nullopt;
    return content.readBody(id);
}

// A collection with node 1 protected by "s3cret" and holding the text "secret words".
void protectedNode(const TempProgramFolder& folder, bool withPassword = true) {
    // The body is the bare text record at compression level 2. With withPassword false, the node
    // is open but holds the same text.
    const int id = addNode(folder);
    if (withPassword)
        setPassword(folder, id, HashPassword(QStringLiteral("s3cret")));
    CollectionDb(folder.dataFile())
        .writeBody(id, BodyCodec::CompressStream(textOnlyStream("secret words"), 2));
}

// The real executable's standard output and error; stdoutOnTerminal: a terminal receives the
// output instead of a pipe.
CliRun runExecutableShowing(const TempProgramFolder& folder, const QStringList& arguments,
                            bool stdoutOnTerminal) {
    // The pseudo-terminal replaces the pipe on standard output only, so the program has to detect
    // a terminal by itself. Its output is then read from what the terminal shows.
    PseudoTerminal terminal;
    QProcess process;
    if (stdoutOnTerminal)
        terminal.attach(process, {STDOUT_FILENO});
    process.start(
        QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
        QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments);
    CliRun run;
    // A pseudo-terminal that failed to open leaves status at -1.
    if (!terminal.isOpen() || !process.waitForFinished(-1))
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(stdoutOnTerminal ? terminal.readShown()
                                                 : process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace

class TestCliDocuments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void newAddsNode_data();
    void newAddsNode();
    void putThenCat_data();
    void putThenCat();
    void putWordDocument();
    void putCompressesAtConfiguredLevel_data();
    void putCompressesAtConfiguredLevel();
    void putRefusalLeavesCollectionUntouched_data();
    void putRefusalLeavesCollectionUntouched();
    void catOfStoredBody_data();
    void catOfStoredBody();
    void passwordGuardsCatAndPut_data();
    void passwordGuardsCatAndPut();
    void passwdSetsChangesAndRemoves_data();
    void passwdSetsChangesAndRemoves();
    void passwdOnTerminalAsksTwice_data();
    void passwdOnTerminalAsksTwice();
    void writingRefusedWhileTheCollectionIsLocked_data();
    void writingRefusedWhileTheCollectionIsLocked();
    void builtExecutableWithoutDisplay();
    void passwordSources_data();
    void passwordSources();
    void passwordAskedOnTerminalWhenNeeded_data();
    void passwordAskedOnTerminalWhenNeeded();
    void builtExecutableAsksWithoutEcho();
    void builtExecutableTakesBothPasswordsFromOneInput();
    void searchPrintsTheNodesFound_data();
    void searchPrintsTheNodesFound();
    void controlCharactersEscapedForTerminal_data();
    void controlCharactersEscapedForTerminal();
    void builtExecutableEscapesOnlyForTerminal();
    void catHoldsOnePieceOfTheTextAtATime();

private:
    // use() runs once in initTestCase and must succeed before any test starts.
    PrivateRuntimeFolder m_runtime;
};

void TestCliDocuments::initTestCase() {
    QVERIFY(m_runtime.use());
}

// tree prints the ID, a tab and the caption, indented two spaces per level. A new child goes first
// among its parent's children, so sub appears before child. Refused rows leave the tree unchanged:
// status 1 is a failure about the collection, and status 2 is a usage error in the arguments.
void TestCliDocuments::newAddsNode_data() {
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("tree");  // the tree afterwards; node 3 is the new one
    const QString before = QStringLiteral("1\ttop\n  2\tchild\n");
    QTest::newRow("top level") << "0"
                               << "Neu ü" << 0 << "" << before + "3\tNeu ü\n";
    QTest::newRow("under a parent, first among its children") << "1"
                                                              << "sub" << 0 << ""
                                                              << "1\ttop\n  3\tsub\n  2\tchild\n";
    QTest::newRow("under a child") << "2"
                                   << "deep" << 0 << "" << before + "    3\tdeep\n";
    QTest::newRow("parent that does not exist") << "7"
                                                << "x" << 1 << "folionest-cli: there is no node 7\n"
                                                << before;
    QTest::newRow("parent not a number") << "one"
                                         << "x" << 2 << "one is not a node ID" << before;
    QTest::newRow("negative parent") << "-1"
                                     << "x" << 2 << "-1 is not a node ID" << before;
    QTest::newRow("empty caption") << "0"
                                   << "" << 2 << "the caption is empty" << before;
}

void TestCliDocuments::newAddsNode() {
    QFETCH(QString, pid);
    QFETCH(QString, caption);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, tree);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    // Fixed IDs 1 and 2 make the new node always 3, which the expected output and trees rely on.
    InsertRowWithId(folder.dataFile(), 1, 0, QStringLiteral("top"));
    InsertRowWithId(folder.dataFile(), 2, 1, QStringLiteral("child"));

    // -- ends the options, so a parent such as -1 reaches the ID check instead of being read as an
    // option.
    const CliRun run = runOn(folder, {QStringLiteral("new"), QStringLiteral("--"), pid, caption});
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, status == 0 ? QStringLiteral("3\n") : QString());
    // An error row matches by substring; a successful row requires standard error to be empty.
    QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
    QCOMPARE(runOn(folder, {QStringLiteral("tree")}).out, tree);
}

// Each input is recognised by its content or its extension and stored as a document. text is both
// what cat prints and the plain text the loaded document must hold.
void TestCliDocuments::putThenCat_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");  // what cat prints and the stored document holds
    QTest::addColumn<QString>("bold");  // a word stored in bold; empty: none
    const QString umlauts = QStringLiteral("Grüße € “quoted”\nzweite Zeile\n");
    QTest::newRow("UTF-8 text") << "a.txt" << umlauts.toUtf8() << umlauts << "";
    QTest::newRow("UTF-8 text with byte order mark")
        << "a.txt" << QByteArray("\xEF\xBB\xBF") + umlauts.toUtf8() << umlauts << "";
    QTest::newRow("Windows-1252 text") << "a.txt" << Windows1252::Encode(umlauts) << umlauts << "";
    // Builds little-endian UTF-16 by hand, low byte then high byte for each code unit, after
    // turning line ends into CR LF. The expected text keeps bare LF, so put must undo both the
    // encoding and the line ends.
    QByteArray utf16("\xFF\xFE");
    const QString crlf = QString(umlauts).replace('\n', QLatin1String("\r\n"));
    for (const QChar c : crlf)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("UTF-16 text") << "a.txt" << utf16 << umlauts << "";
    // Markdown is rendered, not kept literally: the heading loses its # and the blank line
    // disappears, while strong turns bold.
    QTest::newRow("Markdown") << "notes.md" << QByteArray("# Plan\n\nSome **strong** words\n")
                              << "Plan\nSome strong words"
                              << "strong";
    QTest::newRow("line ends CR LF") << "a" << QByteArray("one\r\ntwo\r\n") << "one\ntwo\n"
                                     << "";
    QTest::newRow("empty text") << "empty.txt" << QByteArray() << ""
                                << "";
    // A .txt holding a tag stays literal text. HTML is recognised by .html or .htm, or by a
    // doctype after leading whitespace, as the rows below show.
    QTest::newRow("text that mentions a tag stays text")
        << "tag.txt" << QByteArray("<b>not bold</b>") << "<b>not bold</b>"
        << "";
    QTest::newRow("HTML by its extension")
        << "page.html" << QByteArray("<html><body><p>Hello <b>strong</b> world</p><p>two</p>")
        << "Hello strong world\ntwo"
        << "strong";
    // The page declares no charset and its bytes are not UTF-8; the expected text shows them read
    // as Windows-1252.
    QTest::newRow("HTML in Windows-1252")
        << "page.htm" << QByteArray("<p>caf\xE9 \x80</p>") << "café €"
        << "";
    QTest::newRow("HTML by its first tag")
        << "page.txt" << QByteArray("\n <!DOCTYPE html><html><body><p>found <b>here</b></p>")
        << "found here"
        << "here";
    // The same stream is given under its own extension and under .bin, so put must also recognise
    // it by its header.
    const QByteArray stream = documentStream(QStringLiteral("plain "), QStringLiteral("strong"));
    QTest::newRow("document stream file") << "doc.fdoc" << stream << "plain strong\nnext"
                                          << "strong";
    QTest::newRow("document stream file by its header")
        << "doc.bin" << stream << "plain strong\nnext"
        << "strong";
}

void TestCliDocuments::putThenCat() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, bold);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const int id = addNode(folder);
    const QString file = inputFile(folder, fileName, bytes);

    const CliRun put = runOn(folder, {QStringLiteral("put"), QString::number(id), file});
    QCOMPARE(put.err, QString());
    QCOMPARE(put.out, QString());
    QCOMPARE(put.status, 0);
    const CliRun cat = runOn(folder, {QStringLiteral("cat"), QString::number(id)});
    QCOMPARE(cat.err, QString());
    QCOMPARE(cat.out, text);
    QCOMPARE(cat.status, 0);

    // The formatted part holds the same document the plain-text record describes.
    const QByteArray stored = BodyCodec::DecompressStream(bodyOf(folder, id).value());
    QTextDocument document;
    DocumentStream::Load(stored, document);
    QCOMPARE(document.toPlainText(), text);
    if (!bold.isEmpty())
        QVERIFY(isBold(document, bold));
    // Document stream files are stored byte for byte, not encoded afresh.
    if (fileName.startsWith(QLatin1String("doc.")))
        QCOMPARE(stored, bytes);
}

// A Word file through whichever converter is installed: its words as the reference has them.
void TestCliDocuments::putWordDocument() {
    // Skipped unless at least one of the two converter programs is on PATH.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() &&
        QStandardPaths::findExecutable(QStringLiteral("antiword")).isEmpty())
        QSKIP("neither LibreOffice (soffice) nor antiword is installed");
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const int id = addNode(folder);
    const QString file = inputFile(folder, QStringLiteral("basic.doc"),
                                   ReadFormatFixture(QStringLiteral("doc/basic.doc")));

    const CliRun put = runOn(folder, {QStringLiteral("put"), QString::number(id), file});
    QCOMPARE(put.err, QString());
    QCOMPARE(put.status, 0);
    const CliRun cat = runOn(folder, {QStringLiteral("cat"), QString::number(id)});
    QCOMPARE(cat.status, 0);
    // Only the sequence of words is compared with the fixture's reference, not the layout.
    QCOMPARE(WordSequence(cat.out), ReferenceWords(QStringLiteral("basic")));
}

// CompressLevel under [Option] selects a level from 0 to 3; a missing, out-of-range or non-numeric
// value falls back to 2. Section and key match in any case, as the 3 maximum row shows. zlibFlags
// is the standard zlib FLG byte: 0x01 for the fastest levels, 0x9C for default and 0xDA for best.
void TestCliDocuments::putCompressesAtConfiguredLevel_data() {
    QTest::addColumn<QByteArray>("config");  // config.ini; empty: none
    QTest::addColumn<int>("level");
    QTest::addColumn<quint8>("zlibFlags");  // second byte of the zlib stream
    QTest::newRow("no config.ini") << QByteArray() << 2 << quint8(0x9C);
    QTest::newRow("no key") << QByteArray("[Option]\nUseUnicode=1\n") << 2 << quint8(0x9C);
    QTest::newRow("0 none") << QByteArray("[Option]\nCompressLevel=0\n") << 0 << quint8(0x01);
    QTest::newRow("1 fastest") << QByteArray("[Option]\nCompressLevel=1\n") << 1 << quint8(0x01);
    QTest::newRow("2 default") << QByteArray("[Option]\nCompressLevel=2\n") << 2 << quint8(0x9C);
    QTest::newRow("3 maximum") << QByteArray("[option]\ncompresslevel=3\n") << 3 << quint8(0xDA);
    QTest::newRow("7 reads as 2") << QByteArray("[Option]\nCompressLevel=7\n") << 2 << quint8(0x9C);
    QTest::newRow("-1 reads as 2")
        << QByteArray("[Option]\nCompressLevel=-1\n") << 2 << quint8(0x9C);
    QTest::newRow("no number reads as 2")
        << QByteArray("[Option]\nCompressLevel=max\n") << 2 << quint8(0x9C);
}

void TestCliDocuments::putCompressesAtConfiguredLevel() {
    QFETCH(QByteArray, config);
    QFETCH(int, level);
    QFETCH(quint8, zlibFlags);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    if (!config.isEmpty())
        folder.writeFile(QStringLiteral("config.ini"), config);
    const int id = addNode(folder);
    // 23 bytes repeated 3000 times make 69000 bytes of repetitive text, which compression shrinks
    // a lot.
    const QString file = inputFile(folder, QStringLiteral("a.txt"),
                                   QByteArray("Levels of compression. ", 23).repeated(3000));

    QCOMPARE(runOn(folder, {QStringLiteral("put"), QString::number(id), file}).status, 0);
    const QByteArray body = bodyOf(folder, id).value();
    const QByteArray stream = BodyCodec::DecompressStream(body);
    // Compressing the decompressed stream again at the expected level must reproduce the body
    // exactly, which pins the level that put used.
    QCOMPARE(body, BodyCodec::CompressStream(stream, level));
    // Index 5 is the zlib stream's second byte, because the stream starts after the four-byte
    // declared length.
    QCOMPARE(quint8(body[5]), zlibFlags);
    // Level 0 stores without compressing, so the framing makes the body larger than the stream.
    if (level == 0)
        QVERIFY(body.size() > stream.size());
    // Storing a document never writes the settings.
    QCOMPARE(folder.readFile(QStringLiteral("config.ini")), config);
    // When there was no config.ini, put must not create one.
    QCOMPARE(QFile::exists(folder.path(QStringLiteral("config.ini"))), !config.isEmpty());
}

// Each row is a put the program must refuse with the given status and message fragment, while
// leaving the collection file byte-identical. 1000000 line ends make 1000001 paragraphs, one over
// the limit; 513 nested div elements are one level deeper than 512.
void TestCliDocuments::putRefusalLeavesCollectionUntouched_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("fileName");  // under in/; empty: the file does not exist
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QByteArray stream = documentStream(QStringLiteral("a "), QStringLiteral("b"));
    QTest::newRow("no such node") << "9"
                                  << "a.txt" << QByteArray("text") << 1 << "there is no node 9";
    QTest::newRow("ID not a number") << "x1"
                                     << "a.txt" << QByteArray("text") << 2 << "x1 is not a node ID";
    // 0 is refused as a node ID here, although new accepts 0 as the top-level parent.
    QTest::newRow("ID 0") << "0"
                          << "a.txt" << QByteArray("text") << 2 << "0 is not a node ID";
    QTest::newRow("missing file") << "1"
                                  << "" << QByteArray() << 1 << "no such file";
    // This marker makes the test create a folder named in/dir.txt, so a text extension alone must
    // not make it a file.
    QTest::newRow("folder instead of a file") << "1"
                                              << "dir/x" << QByteArray() << 1 << "not a file";
    QTest::newRow("binary file") << "1"
                                 << "a.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 1
                                 << "is neither text, HTML nor a document file";
    // Three bytes cut off a valid stream, and plain text under .fdoc, both fail as unreadable: a
    // document extension makes put parse the content as a document.
    QTest::newRow("document file cut off")
        << "1"
        << "a.fdoc" << stream.left(stream.size() - 3) << 1 << "is not a readable document";
    QTest::newRow("document file of garbage")
        << "1"
        << "a.fdoc" << QByteArray("FNDOC\r\n\x1a\x07\x00\x00\x00garbage", 18) << 1
        << "is not a readable document";
    QTest::newRow("text named as a document file")
        << "1"
        << "a.fdoc" << QByteArray("just text") << 1 << "is not a readable document";
    QTest::newRow("Word file of garbage") << "1"
                                          << "a.doc" << QByteArray("not a Word file") << 1
                                          << "a.doc could not be opened: it is no Word document";
    QTest::newRow("Word XML file of garbage")
        << "1"
        << "a.docx" << QByteArray("PK\x03\x04 not a package") << 1
        << "a.docx could not be opened: it is no Word XML (.docx) document";
    QTest::newRow("OpenDocument file of garbage")
        << "1"
        << "a.odt" << QByteArray("not a document") << 1
        << "a.odt could not be opened: it is no OpenDocument text (.odt)";
    // 1000000 line ends are 1000001 paragraphs, one more than the limit the message names.
    QTest::newRow("text of more lines than any document")
        << "1"
        << "lines.txt" << QByteArray(1'000'000, '\n') << 1
        << "lines.txt holds more than any document does: more than 1000000 paragraphs";
    QTest::newRow("page nested deeper than any document")
        << "1"
        << "deep.html" << QByteArray("<div>").repeated(513) << 1
        << "deep.html holds more than any document does: elements nested more than 512 deep";
}

void TestCliDocuments::putRefusalLeavesCollectionUntouched() {
    QFETCH(QString, id);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, message);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const int node = addNode(folder);
    // A body is written first, so an unchanged collection file proves that put overwrote nothing.
    CollectionDb(folder.dataFile())
        .writeBody(node, BodyCodec::CompressStream(documentStream("old ", "body"), 2));
    // An empty fileName leaves this path, which is never created.
    QString file = folder.path(QStringLiteral("in/missing.txt"));
    if (fileName == QLatin1String("dir/x"))
        QVERIFY(QDir().mkpath(file = folder.path(QStringLiteral("in/dir.txt"))));
    else if (!fileName.isEmpty())
        file = inputFile(folder, fileName, bytes);
    const QByteArray before = folder.readFile(QStringLiteral("data/data.fnd"));

    // Converters are kept out of reach: LibreOffice would take any bytes as text.
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir noPrograms;
    // PATH points at an empty temporary folder only around the run and is restored before any
    // comparison, so a failing check cannot leave it changed.
    qputenv("PATH", QFile::encodeName(noPrograms.path()));
    const CliRun run = runOn(folder, {QStringLiteral("put"), id, file});
    qputenv("PATH", path);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QLatin1String("folionest-cli: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(folder.readFile(QStringLiteral("data/data.fnd")), before);
}

void TestCliDocuments::catOfStoredBody_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("body");  // stored as node 1's body; empty: NULL
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QByteArray good = BodyCodec::CompressStream(documentStream("kept ", "text"), 2);
    QByteArray negative = good;
    // Setting the top bit of the fourth byte, the most significant byte of the little-endian
    // declared length, makes that length negative.
    negative[3] = char(0x80);
    // The empty body column means nothing is written: with no body, cat prints nothing and
    // succeeds.
    QTest::newRow("no body prints nothing") << "1" << QByteArray() << 0 << ""
                                            << "";
    QTest::newRow("document") << "1" << good << 0 << "kept text\nnext"
                              << "";
    // Text that does not compress: half the body ends inside the text.
    const QString noise = QString::fromLatin1(RandomBytes(30000, 3).toBase64());
    // Base64 of 30000 random bytes is 40000 characters that barely compress, so halving the
    // compressed body cuts into the text record.
    const QByteArray noisy = BodyCodec::CompressStream(documentStream(noise, "!"), 2);
    QTest::newRow("body cut off in the text")
        << "1" << noisy.left(noisy.size() / 2) << 1 << ""
        << "folionest-cli: node 1 has a damaged body: the body holds less data than its header "
           "says\n";
    const QByteArray textOnly = BodyCodec::CompressStream(textOnlyStream("only the text"), 2);
    // A declared length of 2000000000 far exceeds the real data, yet cat succeeds, because it
    // stops after the text record.
    QTest::newRow("what follows the text is not read")
        << "1" << withDeclaredLength(textOnly, 2000000000) << 0 << "only the text"
        << "";
    // 20 bytes is exactly the magic and numbers of textRecordHead, so the declared body ends where
    // the text begins and the record runs past it.
    QTest::newRow("text beyond the declared length")
        << "1" << withDeclaredLength(textOnly, 20) << 1 << ""
        << "folionest-cli: node 1 has a damaged body: The document is damaged: a record runs "
           "beyond the end.\n";
    // Pieces of the text are decoded apart: characters of two, three and four bytes cross
    // their boundaries.
    const QString wide = QStringLiteral("aü€\U0001D11E").repeated(20000);
    // Each repetition takes 1 + 2 + 3 + 4 = 10 UTF-8 bytes, so 20000 of them make 200000 bytes of
    // text.
    QTest::newRow("long text of wide characters")
        << "1" << BodyCodec::CompressStream(documentStream(wide, "!"), 2) << 0 << wide + "!\nnext"
        << "";
    QTest::newRow("negative length") << "1" << negative << 1 << ""
                                     << "folionest-cli: node 1 has a damaged body: the body's "
                                        "length is negative\n";
    // The container is compressed correctly but holds no stream header; only the start of the
    // error is fixed.
    QTest::newRow("sound container, no document")
        << "1" << BodyCodec::CompressStream("plain bytes, no stream header", 2) << 1 << ""
        << "folionest-cli: node 1 has a damaged body: ";
    QTest::newRow("no such node") << "2" << good << 1 << ""
                                  << "folionest-cli: there is no node 2\n";
}

void TestCliDocuments::catOfStoredBody() {
    QFETCH(QString, id);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    addNode(folder);
    if (!body.isEmpty())
        CollectionDb(folder.dataFile()).writeBody(1, body);

    const CliRun run = runOn(folder, {QStringLiteral("cat"), id});
    QCOMPARE(run.out, out);
    // err is matched as a prefix, so a row can fix only the start of a message.
    QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.startsWith(err), qPrintable(run.err));
    QCOMPARE(run.status, status);
}

// stored picks the form of s3cret: a hash from HashPassword, scrambled with kScrambleKey, a hash
// whose cost parameters are raised, or zz, which is neither form. Both damaged forms must be
// refused, not checked.
void TestCliDocuments::passwordGuardsCatAndPut_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("stored");  // hash, scrambled or damaged; the password is "s3cret"
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    const QStringList none;
    const QStringList wrong{"--password", "S3cret"};
    const QStringList right{"--password=s3cret"};
    const QString isProtected = kProtected;
    const QString wrongOne = "folionest-cli: wrong password for node 1\n";
    const QString damaged =
        "folionest-cli: the stored password of node 1 is damaged; it cannot be checked\n";
    // cat and put share every password row.
    for (const char* command : {"cat", "put"}) {
        QTest::addRow("%s hash, none given", command)
            << command << "hash" << none << 1 << isProtected;
        QTest::addRow("%s hash, wrong", command) << command << "hash" << wrong << 1 << wrongOne;
        QTest::addRow("%s hash, right", command) << command << "hash" << right << 0 << "";
        QTest::addRow("%s scrambled, wrong", command)
            << command << "scrambled" << wrong << 1 << wrongOne;
        QTest::addRow("%s scrambled, right", command) << command << "scrambled" << right << 0 << "";
        QTest::addRow("%s damaged", command) << command << "damaged" << right << 1 << damaged;
        QTest::addRow("%s hash costlier than the program's own", command)
            << command << "costly" << right << 1 << damaged;
    }
    // tree with --password is a usage error (2), so no password warning comes before its message.
    QTest::newRow("tree takes none")
        << "tree"
        << "hash" << right << 2
        << "folionest-cli: tree takes no --password\nTry 'folionest-cli --help'.\n";
}

void TestCliDocuments::passwordGuardsCatAndPut() {
    QFETCH(QString, command);
    QFETCH(QString, stored);
    QFETCH(QStringList, given);
    QFETCH(int, status);
    QFETCH(QString, err);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    folder.writeFile(QStringLiteral("config.ini"),
                     "[Option]\nScrambleKey=" + kScrambleKey.toUtf8());
    const int id = addNode(folder);
    // The costly form edits the parameters of a real hash in place, so only its cost differs from
    // a sound one.
    const QString password =
        stored == QLatin1String("hash")        ? HashPassword("s3cret")
        : stored == QLatin1String("scrambled") ? ScramblePassword("s3cret", kScrambleKey)
        // 4 GiB and four billion passes: checking it would never end.
        : stored == QLatin1String("costly")
            ? HashPassword("s3cret").replace(QRegularExpression("m=\\d+,t=\\d+,p=1"),
                                             "m=4194304,t=4000000000,p=1")
            : QStringLiteral("zz");
    setPassword(folder, id, password);
    CollectionDb(folder.dataFile())
        .writeBody(id, BodyCodec::CompressStream(documentStream("secret ", "words"), 2));
    // The file's bytes from before the run let refused runs be checked for leaving the collection
    // unchanged.
    const QByteArray before = folder.readFile(QStringLiteral("data/data.fnd"));
    const QString file = inputFile(folder, QStringLiteral("new.txt"), "replaced");

    QStringList arguments{command};
    // given goes before the command name, so the options must be accepted in front of it.
    if (command != QLatin1String("tree"))
        arguments << QString::number(id);
    if (command == QLatin1String("put"))
        arguments << file;
    const CliRun run = runOn(folder, given + arguments);
    // A command line the command cannot use is refused before anything else.
    QCOMPARE(run.err, (status == CliExitUsage ? QString() : warningFor(given)) + err);
    QCOMPARE(run.status, status);
    const bool catDone = command == QLatin1String("cat") && status == 0;
    QCOMPARE(run.out, catDone ? QStringLiteral("secret words\nnext") : QString());
    // Every refused command and every cat must leave the collection byte-identical.
    if (command != QLatin1String("put") || status != 0) {
        QCOMPARE(folder.readFile(QStringLiteral("data/data.fnd")), before);
        return;
    }
    // A write with the right password seals a node protected in an older form.
    const QString now = passwordOf(folder, id);
    // After a put with the right password, the stored password is in key-wrapped form, still
    // matches s3cret, and the body is sealed and readable only with the password.
    QVERIFY2(NodeKeyWrap::IsKeyForm(now), qPrintable(now));
    QVERIFY(matches(now, QStringLiteral("s3cret")));
    QVERIFY(SealedContent::LooksSealed(bodyOf(folder, id).value()));
    QCOMPARE(DocumentStream::PlainTextOfBody(openedBodyOf(folder, id, "s3cret").value()),
             QStringLiteral("replaced"));
}

// Standard input is not a terminal here, so passwd reads the new password as one line with no
// prompts. Only the first line counts, without its LF or CR LF, and blanks and non-ASCII letters
// are kept. An empty line removes the password; more than 16 characters is refused.
void TestCliDocuments::passwdSetsChangesAndRemoves_data() {
    QTest::addColumn<bool>("protectedBefore");  // the password is "old pass"
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("after");  // the password afterwards; empty: none
    const QStringList none;
    const QStringList old{"--password", "old pass"};
    const QString sixteen = QStringLiteral("0123456789abcdef");
    QTest::newRow("set") << false << none << "fresh\n"
                         << 0 << ""
                         << "fresh";
    QTest::newRow("set, last line without line end") << false << none << "fresh" << 0 << ""
                                                     << "fresh";
    QTest::newRow("set, CR LF line end") << false << none << "fresh\r\nrest\n"
                                         << 0 << ""
                                         << "fresh";
    QTest::newRow("set, blanks and letters beyond ASCII") << false << none << " pässwört ✓ \n"
                                                          << 0 << ""
                                                          << " pässwört ✓ ";
    QTest::newRow("set, 16 characters") << false << none << sixteen + "\n" << 0 << "" << sixteen;
    QTest::newRow("17 characters refused")
        << false << none << sixteen + "g\n"
        << 1 << "folionest-cli: the password is longer than 16 characters\n"
        << "";
    // Empty input is refused even with the right old password, and the old password stays.
    QTest::newRow("no input at all")
        << true << old << "" << 1 << "folionest-cli: no password line on standard input\n"
        << "old pass";
    QTest::newRow("change with the old one") << true << old << "new one\n"
                                             << 0 << ""
                                             << "new one";
    QTest::newRow("change without the old one") << true << none << "new one\n"
                                                << 1 << kProtected << "old pass";
    QTest::newRow("change with a wrong old one")
        << true << QStringList{"--password", "old"} << "new one\n"
        << 1 << "folionest-cli: wrong password for node 1\n"
        << "old pass";
    QTest::newRow("remove with the old one") << true << old << "\n"
                                             << 0 << ""
                                             << "";
    QTest::newRow("remove without the old one") << true << none << "\n"
                                                << 1 << kProtected << "old pass";
}

void TestCliDocuments::passwdSetsChangesAndRemoves() {
    QFETCH(bool, protectedBefore);
    QFETCH(QStringList, given);
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, after);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const int id = addNode(folder);
    if (protectedBefore)
        setPassword(folder, id, HashPassword(QStringLiteral("old pass")));

    const CliRun run = runOn(folder, QStringList{"passwd", QString::number(id)} + given, input);
    // Only rows that give --password on the command line expect the warning before the error.
    QCOMPARE(run.err, warningFor(given) + err);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.status, status);
    const QString stored = passwordOf(folder, id);
    // An empty expected password means nothing may be stored, whether the password was removed or
    // never set.
    if (after.isEmpty()) {
        QCOMPARE(stored, QString());
        return;
    }
    // Setting or changing it seals the node's content.
    if (status == CliExitOk)
        QVERIFY2(NodeKeyWrap::IsKeyForm(stored), qPrintable(stored));
    QVERIFY(matches(stored, after));
    // A near miss must fail, so matches cannot pass on everything.
    QVERIFY(!matches(stored, after + QLatin1Char('x')));
}

// On a terminal passwd asks twice and needs equal entries; a missing second line fails like
// missing input and leaves no password.
void TestCliDocuments::passwdOnTerminalAsksTwice_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("failure");  // the last line of standard error
    QTest::addColumn<QString>("after");    // the password afterwards; empty: none
    QTest::newRow("same twice") << "typed\ntyped\n"
                                << 0 << ""
                                << "typed";
    QTest::newRow("two different entries")
        << "typed\ntpyed\n"
        << 1 << "folionest-cli: the two entries differ; the password is unchanged"
        << "";
    QTest::newRow("input ends after the first")
        << "typed\n"
        << 1 << "folionest-cli: no password line on standard input"
        << "";
}

void TestCliDocuments::passwdOnTerminalAsksTwice() {
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(QString, failure);
    QFETCH(QString, after);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const int id = addNode(folder);

    // The fourth argument marks the input as typed on a terminal, which makes passwd prompt and
    // ask twice.
    const CliRun run = runOn(folder, {"passwd", QString::number(id)}, input, true);
    QCOMPARE(run.status, status);
    const QString prompts =
        QStringLiteral("New password for node 1 (empty: none): \nOnce more: \n");
    // Both prompts appear even when the second entry is missing; a failure adds its message as the
    // last line.
    QCOMPARE(run.err, failure.isEmpty() ? prompts : prompts + failure + QLatin1Char('\n'));
    const QString stored = passwordOf(folder, id);
    QCOMPARE(stored.isEmpty(), after.isEmpty());
    if (!after.isEmpty())
        QVERIFY(matches(stored, after));
}

// writes marks the commands that need the collection lock; cat only reads, so it succeeds while
// the lock is held.
void TestCliDocuments::writingRefusedWhileTheCollectionIsLocked_data() {
    QTest::addColumn<QStringList>("arguments");  // node 1 exists; in/a.txt is a text file
    QTest::addColumn<bool>("writes");
    QTest::newRow("new") << QStringList{"new", "0", "x"} << true;
    QTest::newRow("put") << QStringList{"put", "1", "in/a.txt"} << true;
    QTest::newRow("passwd") << QStringList{"passwd", "1"} << true;
    QTest::newRow("cat reads") << QStringList{"cat", "1"} << false;
}

void TestCliDocuments::writingRefusedWhileTheCollectionIsLocked() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, writes);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    addNode(folder);
    CollectionDb(folder.dataFile())
        .writeBody(1, BodyCodec::CompressStream(documentStream("was ", "here"), 2));
    // The in/a.txt placeholder becomes the real input file's path.
    arguments.replaceInStrings(QStringLiteral("in/a.txt"), inputFile(folder, "a.txt", "text"));
    const QByteArray before = folder.readFile(QStringLiteral("data/data.fnd"));

    const QString lockPath = CollectionLock::PathFor(folder.dataFile());
    QLockFile holder(lockPath);
    // The test process holds the lock itself, so the message names this test executable and its
    // process ID as the holder.
    QVERIFY(holder.tryLock(0));
    // passwd reads pw as the new password line.
    const CliRun run = runOn(folder, arguments, QStringLiteral("pw\n"));
    QCOMPARE(run.status, writes ? 1 : 0);
    QCOMPARE(run.err, writes
                          ? QStringLiteral("folionest-cli: %1 (process %2) holds the lock %3 of "
                                           "the collection; try again when it has finished.\n")
                                .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                .arg(QCoreApplication::applicationPid())
                                .arg(lockPath)
                          : QString());
    QCOMPARE(folder.readFile(QStringLiteral("data/data.fnd")), before);
    // Once the lock is released, the same command succeeds, so the lock alone caused the refusal.
    holder.unlock();
    QCOMPARE(runOn(folder, arguments, QStringLiteral("pw\n")).status, 0);
}

void TestCliDocuments::builtExecutableWithoutDisplay() {
    // The executable takes every argument as its own, also those Qt would read as its options.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const QString text = QStringLiteral("über den Wolken\n");
    const QString file = inputFile(folder, QStringLiteral("a.txt"), text.toUtf8());
    // -reverse looks like a Qt option; after -- it must become the caption of node 1, which tree
    // confirms at the end.
    const CliRun added = runExecutable(folder, {"new", "0", "--", "-reverse"});
    QCOMPARE(added.err, QString());
    QCOMPARE(added.out, QStringLiteral("1\n"));
    QCOMPARE(added.status, 0);

    // passwd on a pipe reads one line, prints no prompt and writes nothing to standard error.
    const CliRun passwd = runExecutable(folder, {"passwd", "1"}, "piped pw\n");
    QCOMPARE(passwd.err, QString());
    QCOMPARE(passwd.status, 0);
    const CliRun put = runExecutable(folder, {"put", "1", file, "--password", "piped pw"});
    QCOMPARE(put.err, kPasswordWarning);
    QCOMPARE(put.status, 0);
    // --password before the command name works too and still earns the warning.
    const CliRun cat = runExecutable(folder, {"--password", "piped pw", "cat", "1"});
    QCOMPARE(cat.err, kPasswordWarning);
    QCOMPARE(cat.out, text);
    QCOMPARE(cat.status, 0);
    QCOMPARE(runExecutable(folder, {"tree"}).out, QStringLiteral("1\t-reverse\n"));
    // Without the password, cat of the now protected node fails with status 1.
    QCOMPARE(runExecutable(folder, {"cat", "1"}).status, 1);
}

void TestCliDocuments::catHoldsOnePieceOfTheTextAtATime() {
    FOLIONEST_SKIP_UNDER_MEMORY_LIMIT();
    // 64 MiB of text: held whole, with its UTF-16 copy, it needs three times the memory the
    // executable is allowed here.
    constexpr qsizetype kText = 64 * 1024 * 1024;
    constexpr rlim_t kMemory = 128 * 1024 * 1024;
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const int id = addNode(folder);
    // The stream's text record declares kText bytes, and the body holds that many 'a' bytes of
    // text.
    CollectionDb(folder.dataFile()).writeBody(id, RepeatedBody(textRecordHead(kText), 'a', kText));
    const QString printed = folder.path(QStringLiteral("printed.txt"));

    QProcess process;
    // The modifier runs in the child before it executes the program, so only the child gets the
    // memory limit.
    process.setChildProcessModifier([] { LimitDataMemory(kMemory); });
    // Output goes to a file, so the test process does not hold 64 MiB either.
    process.setStandardOutputFile(printed);
    process.start(QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
                  {"--folder", folder.paths().programFolder(), "cat", QString::number(id)});
    QVERIFY(process.waitForFinished(-1));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QFile file(printed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), kText);
    // 4096 bytes at the start, the middle and the end are sampled instead of reading all 64 MiB.
    for (qint64 at : {qint64(0), kText / 2, kText - 4096}) {
        file.seek(at);
        QCOMPARE(file.read(4096), QByteArray(4096, 'a'));
    }
}

// FD in arguments and err becomes the read end of a pipe that already holds descriptorHolds.
// --password-fd and --password rank above FOLIONEST_PASSWORD, and an empty variable counts as no
// password. Giving both options, or a descriptor that is not a number, is a usage error.
void TestCliDocuments::passwordSources_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");  // FD: a pipe holding descriptorHolds
    QTest::addColumn<QByteArray>("descriptorHolds");
    QTest::addColumn<bool>("environmentSet");
    QTest::addColumn<QString>("environment");  // FOLIONEST_PASSWORD
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");  // FD: the pipe's descriptor number
    const QString wrong = QStringLiteral("folionest-cli: wrong password for node 1\n");
    QTest::newRow("descriptor") << "cat" << QStringList{"--password-fd", "FD"}
                                << QByteArray("s3cret\n") << false << "" << 0 << "";
    QTest::newRow("descriptor, last line without line end")
        << "cat" << QStringList{"--password-fd=FD"} << QByteArray("s3cret") << false << "" << 0
        << "";
    QTest::newRow("descriptor, CR LF and more lines")
        << "cat" << QStringList{"--password-fd", "FD"} << QByteArray("s3cret\r\nmore\n") << false
        << "" << 0 << "";
    QTest::newRow("descriptor, wrong") << "cat" << QStringList{"--password-fd", "FD"}
                                       << QByteArray("S3cret\n") << false << "" << 1 << wrong;
    QTest::newRow("descriptor, nothing on it")
        << "cat" << QStringList{"--password-fd", "FD"} << QByteArray() << false << "" << 1
        << "folionest-cli: no password line on descriptor FD\n";
    // Descriptor 999 is taken to be unopened, so reading it fails with the system's text for a bad
    // descriptor.
    QTest::newRow("descriptor not open")
        << "cat" << QStringList{"--password-fd", "999"} << QByteArray() << false << "" << 1
        << "folionest-cli: the password cannot be read from descriptor 999: Bad file "
           "descriptor\n";
    QTest::newRow("environment") << "cat" << QStringList() << QByteArray() << true << "s3cret" << 0
                                 << "";
    QTest::newRow("environment, wrong")
        << "cat" << QStringList() << QByteArray() << true << "nope" << 1 << wrong;
    QTest::newRow("empty environment gives none")
        << "cat" << QStringList() << QByteArray() << true << "" << 1 << kProtected;
    QTest::newRow("descriptor before the environment")
        << "put" << QStringList{"--password-fd", "FD"} << QByteArray("s3cret\n") << true << "nope"
        << 0 << "";
    QTest::newRow("--password before the environment")
        << "put" << QStringList{"--password", "s3cret"} << QByteArray() << true << "nope" << 0
        << kPasswordWarning;
    QTest::newRow("both options")
        << "cat" << QStringList{"--password", "s3cret", "--password-fd", "FD"}
        << QByteArray("s3cret\n") << false << "" << 2
        << "folionest-cli: give the password by --password-fd or by --password, not both\n"
           "Try 'folionest-cli --help'.\n";
    QTest::newRow("descriptor not a number")
        << "cat" << QStringList{"--password-fd", "3x"} << QByteArray() << false << "" << 2
        << "folionest-cli: --password-fd needs a descriptor number\n"
           "Try 'folionest-cli --help'.\n";
    QTest::newRow("tree takes no descriptor")
        << "tree" << QStringList{"--password-fd", "FD"} << QByteArray("s3cret\n") << false << ""
        << 2 << "folionest-cli: tree takes no --password-fd\nTry 'folionest-cli --help'.\n";
}

void TestCliDocuments::passwordSources() {
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, descriptorHolds);
    QFETCH(bool, environmentSet);
    QFETCH(QString, environment);
    QFETCH(int, status);
    QFETCH(QString, err);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    protectedNode(folder);
    const QString file = inputFile(folder, QStringLiteral("new.txt"), "replaced");
    int pipeEnds[2] = {-1, -1};
    QCOMPARE(pipe(pipeEnds), 0);
    // The bytes are written and the write end closed before the run, so the program reads up to
    // end of file instead of waiting for more.
    QCOMPARE(write(pipeEnds[1], descriptorHolds.constData(), descriptorHolds.size()),
             ssize_t(descriptorHolds.size()));
    close(pipeEnds[1]);
    const QString fd = QString::number(pipeEnds[0]);
    arguments.replaceInStrings(QStringLiteral("FD"), fd);
    if (environmentSet)
        qputenv("FOLIONEST_PASSWORD", environment.toUtf8());

    QStringList commandLine{command};
    if (command != QLatin1String("tree"))
        commandLine << QStringLiteral("1");
    if (command == QLatin1String("put"))
        commandLine << file;
    const CliRun run = runOn(folder, commandLine + arguments);
    // The variable is cleared right after the run, so later rows start without it.
    qunsetenv("FOLIONEST_PASSWORD");
    close(pipeEnds[0]);
    QCOMPARE(run.err, QString(err).replace(QStringLiteral("FD"), fd));
    QCOMPARE(run.status, status);
    if (command == QLatin1String("cat"))
        QCOMPARE(run.out, status == 0 ? QStringLiteral("secret words") : QString());
    // The text is replaced only when put succeeds; otherwise the node still opens to secret words
    // with the right password.
    if (command == QLatin1String("put"))
        QCOMPARE(DocumentStream::PlainTextOfBody(openedBodyOf(folder, 1, "s3cret").value()),
                 status == 0 ? QStringLiteral("replaced") : QStringLiteral("secret words"));
}

// On a terminal a protected node asks for its password on standard error; an open node or a given
// --password asks nothing. passwd on a protected node first asks for the current password, then
// twice for the new one.
void TestCliDocuments::passwordAskedOnTerminalWhenNeeded_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("protectedNode");  // by "s3cret"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    const QString ask = QStringLiteral("Password of node 1: \n");
    QTest::newRow("cat asks") << QStringList{"cat", "1"} << true << "s3cret\n" << 0 << ask;
    QTest::newRow("cat, wrong") << QStringList{"cat", "1"} << true << "nope\n"
                                << 1 << ask + "folionest-cli: wrong password for node 1\n";
    QTest::newRow("cat, nothing typed")
        << QStringList{"cat", "1"} << true << "" << 1
        << ask + "folionest-cli: no password line on standard input\n";
    QTest::newRow("cat of an open node asks nothing")
        << QStringList{"cat", "1"} << false << "" << 0 << "";
    QTest::newRow("cat with --password asks nothing")
        << QStringList{"cat", "1", "--password", "s3cret"} << true << "" << 0 << kPasswordWarning;
    QTest::newRow("put asks") << QStringList{"put", "1", "IN"} << true << "s3cret\n" << 0 << ask;
    QTest::newRow("passwd asks for the current one, then twice for the new one")
        << QStringList{"passwd", "1"} << true << "s3cret\nfresh\nfresh\n"
        << 0 << ask + "New password for node 1 (empty: none): \nOnce more: \n";
}

void TestCliDocuments::passwordAskedOnTerminalWhenNeeded() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, protectedNode);
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QString, err);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    ::protectedNode(folder, protectedNode);
    arguments.replaceInStrings(QStringLiteral("IN"), inputFile(folder, "new.txt", "replaced"));

    const CliRun run = runOn(folder, arguments, typed, true);
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, status);
    const bool cat = arguments[0] == QLatin1String("cat");
    QCOMPARE(run.out, cat && status == 0 ? QStringLiteral("secret words") : QString());
    if (arguments[0] == QLatin1String("passwd"))
        QVERIFY(matches(passwordOf(folder, 1), QStringLiteral("fresh")));
}

void TestCliDocuments::builtExecutableAsksWithoutEcho() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    protectedNode(folder);
    PseudoTerminal terminal;
    QVERIFY(terminal.isOpen());
    QProcess process;
    // Only standard input is the pseudo-terminal. Standard error stays a pipe and is made the read
    // channel, so waitForReadyRead reports the prompt.
    terminal.attach(process, {STDIN_FILENO});
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
                  {"--folder", folder.paths().programFolder(), "cat", "1"});
    // Typed once the prompt shows: echo is off by then.
    QByteArray err;
    // Standard error is read until the whole prompt has come, since it may arrive in pieces.
    while (!err.contains("Password of node 1: ") && process.waitForReadyRead(-1))
        err += process.readAllStandardError();
    QCOMPARE(err, QByteArray("Password of node 1: "));
    terminal.type("s3cret\n");
    QVERIFY(process.waitForFinished(-1));
    // The line end after the prompt comes only after the entry, so all of standard error is the
    // prompt plus one line end.
    QCOMPARE(err + process.readAllStandardError(), QByteArray("Password of node 1: \n"));
    QCOMPARE(process.readAllStandardOutput(), QByteArray("secret words"));
    QCOMPARE(process.exitCode(), 0);
    // The terminal echoes again afterwards; its echo comes in order, after any of the password.
    terminal.type("after\n");
    QByteArray shown;
    // The test waits up to 30 seconds for after to show; nothing shown up to then may contain the
    // password.
    QVERIFY(
        QTest::qWaitFor([&] { return (shown += terminal.readShown()).contains("after"); }, 30000));
    QVERIFY2(!shown.contains("s3cret"), shown.constData());
}

void TestCliDocuments::builtExecutableTakesBothPasswordsFromOneInput() {
    // The current password read from descriptor 0 leaves the rest of standard input to passwd.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    protectedNode(folder);
    // Both lines arrive on one pipe as standard input: descriptor 0 yields s3cret, and passwd then
    // reads fresh one. The first read must therefore take no more than its own line.
    const CliRun run =
        runExecutable(folder, {"passwd", "1", "--password-fd", "0"}, "s3cret\nfresh one\n");
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QVERIFY(matches(passwordOf(folder, 1), QStringLiteral("fresh one")));
}

// stored becomes the caption for tree or the text for cat. On a terminal, C0 controls, DEL and C1
// controls print as \xNN, and cat keeps line feeds and tabs but escapes CR and NUL. Backslashes
// are not escaped, so text that already reads \x1b passes unchanged.
void TestCliDocuments::controlCharactersEscapedForTerminal_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("stored");  // the caption for tree, the text for cat
    QTest::addColumn<QString>("out");
    const QString colour = QStringLiteral("\x1b[31mred\x1b[0m\a");
    QTest::newRow("tree to a pipe: as stored")
        << "tree" << false << colour << "1\t" + colour + "\n";
    QTest::newRow("tree to a terminal: escaped")
        << "tree" << true << colour << "1\t\\x1b[31mred\\x1b[0m\\x07\n";
    QTest::newRow("tree to a terminal: C1 controls and DEL")
        << "tree" << true << QStringLiteral("a\u009b2Jb\x7f\u0085") << "1\ta\\x9b2Jb\\x7f\\x85\n";
    // The literal is split after \x00 because e is a hex digit and would otherwise extend the
    // escape.
    const QString title = QStringLiteral(
        "title\x1b]0;owned\a\ttab\nline\rcr\x00"
        "end");
    QTest::newRow("cat to a pipe: as stored") << "cat" << false << title << title;
    QTest::newRow("cat to a terminal: escaped, line breaks and tabs kept")
        << "cat" << true << title << "title\\x1b]0;owned\\x07\ttab\nline\\x0dcr\\x00end";
    QTest::newRow("cat to a terminal: other text unchanged")
        << "cat" << true << QStringLiteral("C:\\Temp\\x1b ü €\n") << "C:\\Temp\\x1b ü €\n";
}

void TestCliDocuments::controlCharactersEscapedForTerminal() {
    QFETCH(QString, command);
    QFETCH(bool, terminal);
    QFETCH(QString, stored);
    QFETCH(QString, out);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    CollectionDb collection(folder.dataFile());
    const bool tree = command == QLatin1String("tree");
    const int id = collection.insertNode(0, tree ? stored : QStringLiteral("node"));
    // Every node gets a text-only body, also for tree, so both commands read the same stored
    // string.
    collection.writeBody(id, BodyCodec::CompressStream(textOnlyStream(stored.toUtf8()), 2));
    QStringList arguments{command};
    if (!tree)
        arguments << QStringLiteral("1");
    // The last argument sets whether standard output counts as a terminal; input is empty and not
    // typed.
    const CliRun run = runOn(folder, arguments, QString(), false, terminal);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, 0);
}

void TestCliDocuments::builtExecutableEscapesOnlyForTerminal() {
    // The executable asks its own standard output whether it is a terminal.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    CollectionDb collection(folder.dataFile());
    collection.insertNode(0, QStringLiteral("\x1b[2J"));
    collection.writeBody(1, BodyCodec::CompressStream(textOnlyStream("\x1b[2Jgone\n"), 2));
    // Each command runs once into a pipe and once into a pseudo-terminal; only the terminal run
    // shows ESC as \x1b.
    for (const bool onTerminal : {false, true}) {
        const CliRun tree = runExecutableShowing(folder, {"tree"}, onTerminal);
        QCOMPARE(tree.err, QString());
        QCOMPARE(tree.out,
                 onTerminal ? QStringLiteral("1\t\\x1b[2J\n") : QStringLiteral("1\t\x1b[2J\n"));
        const CliRun cat = runExecutableShowing(folder, {"cat", "1"}, onTerminal);
        QCOMPARE(cat.err, QString());
        QCOMPARE(cat.out,
                 onTerminal ? QStringLiteral("\\x1b[2Jgone\n") : QStringLiteral("\x1b[2Jgone\n"));
    }
}

// By default only captions are searched, with case counted and the key trimmed. --full searches
// document texts instead, case-folded. The test builds three nodes: node 1 holds secret words
// behind a password, node 2, captioned Other, holds Secret plans, and node 3, captioned Secret
// box, has no document.
void TestCliDocuments::searchPrintsTheNodesFound_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("sealed");  // node 1's content sealed, not only guarded
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    const QString search = QStringLiteral("search");
    const QString full = QStringLiteral("--full");
    QTest::newRow("captions, case counts")
        << QStringList{search, "Secret"} << false << 0 << "3\tSecret box\n";
    QTest::newRow("trimmed key") << QStringList{search, " box\t"} << false << 0
                                 << "3\tSecret box\n";
    for (const bool sealed : {false, true}) {
        const char* form = sealed ? "sealed" : "older form";
        // Node 1's words stay unread without its password; node 3 has no document.
        QTest::addRow("texts, folded, %s", form)
            << QStringList{search, "SECRET", full} << sealed << 0 << "2\tOther\n";
        QTest::addRow("texts, with the password, %s", form)
            << QStringList{search, "SECRET", full, "--password", "s3cret"} << sealed << 0
            << "1\tnode\n2\tOther\n";
        // A wrong password is no error for search: the node is left out and the status stays 0.
        QTest::addRow("texts, wrong password, %s", form)
            << QStringList{search, "SECRET", full, "--password", "guess"} << sealed << 0
            << "2\tOther\n";
    }
    QTest::newRow("nothing found") << QStringList{search, "plans"} << false << 0 << "";
    // A key that trims to nothing is a usage error.
    QTest::newRow("blank key") << QStringList{search, " "} << false << 2 << "";
    QTest::newRow("--full elsewhere") << QStringList{"tree", full} << false << 2 << "";
}

void TestCliDocuments::searchPrintsTheNodesFound() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, sealed);
    QFETCH(int, status);
    QFETCH(QString, out);
    TempProgramFolder folder;
    protectedNode(folder);
    CollectionDb collection(folder.dataFile());
    if (sealed) {
        // Given with writing allowed, the password seals the node's older form.
        NodeKeys keys;
        NodeContent content(collection, keys, kScrambleKey);
        // The scramble key passed here must match the one the program reads, or the key-wrapped
        // form could not be opened later.
        QCOMPARE(content.open(1, QStringLiteral("s3cret")), PasswordCheck::Match);
        QVERIFY(SealedContent::LooksSealed(collection.readBody(1).value()));
    }
    const NodeId other = collection.insertNode(0, QStringLiteral("Other"));
    collection.writeBody(other, BodyCodec::CompressStream(textOnlyStream("Secret plans"), 2));
    // Node 3 sits under node 2, and its caption matches only a caption search.
    collection.insertNode(other, QStringLiteral("Secret box"));
    const CliRun run = runOn(folder, arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
}

QTEST_MAIN(TestCliDocuments)
#include "tst_clidocuments.moc"
