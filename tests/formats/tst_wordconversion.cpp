/*
 * Tests WordConversion::Read and DocumentFile::Read on .doc, .docx and .odt input, with the real
 * antiword and soffice when they are installed, and with shell scripts that imitate hangs,
 * crashes, failures, argument logging and unusual output. A test that needs scripts calls
 * programFolder, which writes them into a fresh QTemporaryDir and makes that folder the whole
 * PATH. After every test, cleanup restores the PATH and working folder saved by initTestCase and
 * deletes the script folder, so no test inherits another's PATH. Scripts report back through files
 * in the shared m_files folder (recorded arguments, process ids, a marker that they ran), and the
 * test then reads those files to check what the conversion passed to the converter and what it
 * removed afterwards.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "formats/DocumentFile.h"
#include "formats/RtfReader.h"
#include "formats/WordConversion.h"
#include "support/FormatFixtures.h"
#include "support/RandomBytes.h"
#include "support/TestFiles.h"
#include "support/WordSequence.h"

// Registers FileKind with the meta-type system so it can be the type of a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(FileKind)

namespace {

// Returns false if the file cannot be opened or if its permissions cannot be set, and
// programFolder turns either failure into an empty result.
bool writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The shebang lets the kernel run the file as a shell script when a process launch executes it
    // directly.
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Without ExeOwner the script could be found on PATH but could not be started, so every test
    // using it would fail for the wrong reason.
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

// Running, not merely a zombie waiting for init to reap it.
bool processRuns(qint64 pid) {
    // Polls 100 times with 20 ms waits, about 2 seconds in all, and answers true only if every
    // poll finds the process alive and not a zombie. A missing /proc entry or a 'Z' state at any
    // poll returns false at once.
    for (int i = 0; i < 100; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray fields = stat.readAll();
        // The state letter follows the last ')' and one space, because the command name in
        // parentheses may itself contain spaces or ')'. Example: in "123 (sleep) S ..." the ')' is
        // at index 10, so state is 12, which holds 'S'. With no ')' at all, lastIndexOf gives -1,
        // state becomes 1, and the state < 2 test rejects it.
        const qsizetype state = fields.lastIndexOf(')') + 2;
        if (state < 2 || state >= fields.size() || fields[state] == 'Z')
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A .docx whose picture is linked to target, not embedded: the relationship LibreOffice
// follows is an external one.
void writeLinkedWordXml(const QString& path, const QString& target) {
    // Declares the rels and xml defaults and overrides the main part's type, which is the least a
    // package needs to be taken as a Word XML document.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
        "Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
        "Extension=\"xml\" ContentType=\"application/xml\"/><Override "
        "PartName=\"/word/document.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray packageRelationships =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    // Relationship rId5 carries target with TargetMode External, so the picture bytes live outside
    // the package. Target is inserted without escaping, so it must not contain XML special
    // characters.
    const QByteArray documentRelationships =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId5\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"" +
        target.toUtf8() + "\" TargetMode=\"External\"/></Relationships>";
    // Three paragraphs: Before, an inline drawing whose blip uses r:link to rId5 rather than
    // r:embed, and After. The extent of 381000 by 285750 EMU, at 12700 EMU per point, is 30 by
    // 22.5 points.
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body><w:p><w:r>"
        "<w:t>Before</w:t></w:r></w:p><w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"381000\" "
        "cy=\"285750\"/><wp:docPr id=\"1\" name=\"Picture 1\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
        "<pic:cNvPr id=\"1\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
        "r:link=\"rId5\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
        "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"381000\" cy=\"285750\"/></a:xfrm><a:prstGeom "
        "prst=\"rect\"/></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>"
        "</w:r></w:p><w:p><w:r><w:t>After</w:t></w:r></w:p></w:body></w:document>";
    // The zip's contents alone make it a Word XML package, whatever the path's extension; this is
    // how one data row saves it under a .doc name.
    WriteZipTestFile(path, {{"[Content_Types].xml", types},
                            {"_rels/.rels", packageRelationships},
                            {"word/document.xml", document},
                            {"word/_rels/document.xml.rels", documentRelationships}});
}

// An .odt whose picture names target.
void writeLinkedOpenDocument(const QString& path, const QString& target) {
    // The manifest lists only the root and content.xml and the package holds no picture entry, so
    // the image can only come from outside the package.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/><manifest:file-entry "
        "manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>";
    // The xlink:href is target exactly as given, absolute or relative and unescaped, and
    // show="embed" asks for the image to be drawn inside the frame.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "office:version=\"1.2\"><office:body><office:text><text:p>Before</text:p><text:p>"
        "<draw:frame draw:name=\"p\" text:anchor-type=\"as-char\" svg:width=\"1cm\" "
        "svg:height=\"0.75cm\"><draw:image xlink:href=\"" +
        target.toUtf8() +
        "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>"
        "</text:p><text:p>After</text:p></office:text></office:body></office:document-content>";
    // The mimetype entry is listed first, as the OpenDocument package rules require.
    WriteZipTestFile(path, {{"mimetype", "application/vnd.oasis.opendocument.text"},
                            {"META-INF/manifest.xml", manifest},
                            {"content.xml", content}});
}

// The names of the pictures doc holds bytes for.
QStringList picturesHeld(const QTextDocument& doc) {
    // Scans every format registered in the document, including formats no text uses any longer. A
    // name is listed only when DocumentStream::PictureBytes returns non-empty bytes for it, and
    // the same name can appear more than once if several image formats carry it.
    QStringList names;
    for (const QTextFormat& format : doc.allFormats())
        if (format.isImageFormat() &&
            !DocumentStream::PictureBytes(doc, format.toImageFormat().name()).isEmpty())
            names << format.toImageFormat().name();
    return names;
}

}  // namespace

// Word, .docx and .odt files through LibreOffice or antiword: the real antiword over the
// fixtures, and stand-in converters (shell scripts on a PATH of their own) for hangs, crashes,
// failures, the arguments and antiword's CESU-8.
class TestWordConversion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void antiwordReadsTheFixtures_data();
    void antiwordReadsTheFixtures();
    void libreOfficeReadsTheFixtures_data();
    void libreOfficeReadsTheFixtures();
    void standInAntiword_data();
    void standInAntiword();
    void standInLibreOffice_data();
    void standInLibreOffice();
    void withoutConverters_data();
    void withoutConverters();
    void libreOfficeEmbedsNoLinkedFile_data();
    void libreOfficeEmbedsNoLinkedFile();
    void convertersRunWithoutThePassword();
    void wordNamesReadOnlyWordContent_data();
    void wordNamesReadOnlyWordContent();

private:
    // PATH becomes a fresh folder holding only the given programs (links to real ones or
    // scripts written there).
    QString programFolder(const QMap<QString, QByteArray>& scripts,
                          const QMap<QString, QString>& links = {});

    // PATH as it was when the test case started; cleanup puts it back after every test.
    QByteArray m_path;
    // The working folder at start. standInAntiword changes the current folder, and cleanup changes
    // it back.
    QString m_workingFolder;
    // The current script folder. Each programFolder call replaces it, and cleanup resets it, which
    // deletes the folder and its scripts.
    std::unique_ptr<QTemporaryDir> m_programs;
    // Scratch folder for input files and for the files the scripts write (pids, args, ran). It
    // lives for the whole test case, so each test removes its own leftovers before it starts.
    QTemporaryDir m_files;
};

void TestWordConversion::initTestCase() {
    // Read before any test changes PATH, so later lookups of the real converters can still search
    // the original directories.
    m_path = qgetenv("PATH");
    m_workingFolder = QDir::currentPath();
    QVERIFY(m_files.isValid());
}

void TestWordConversion::cleanup() {
    qputenv("PATH", m_path);
    QDir::setCurrent(m_workingFolder);
    // Destroying the QTemporaryDir deletes the script folder. In a test that never called
    // programFolder the pointer is null and reset does nothing.
    m_programs.reset();
}

QString TestWordConversion::programFolder(const QMap<QString, QByteArray>& scripts,
                                          const QMap<QString, QString>& links) {
    // Assigning a new pointer deletes any previous program folder first.
    m_programs = std::make_unique<QTemporaryDir>();
    const QString folder = m_programs->path();
    // If any script or link cannot be made, the function returns an empty string and leaves PATH
    // unchanged; the callers' QVERIFY turns that into a test failure.
    for (auto it = scripts.cbegin(); it != scripts.cend(); ++it)
        if (!writeScript(folder + '/' + it.key(), it.value()))
            return {};
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        if (!QFile::link(it.value(), folder + '/' + it.key()))
            return {};
    // The folder alone becomes PATH, so no system tool (a real soffice included) can be found.
    // This is why the scripts call /bin and /usr/bin tools by their full paths.
    qputenv("PATH", QFile::encodeName(folder));
    return folder;
}

void TestWordConversion::antiwordReadsTheFixtures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("contains");  // besides the words: characters compared as they are
    // One row per .doc fixture, keyed by its base name, because the test rebuilds the path as
    // doc/<name>.doc.
    for (const QString& name : FormatFixtureFiles(QStringLiteral("doc"), {"*.doc"})) {
        const QString base = QFileInfo(name).completeBaseName();
        // antiword refuses this file ("the text stream of this file is too small"); the
        // failure must be reported as one.
        const bool readable = base != QLatin1String("picture");
        // Only the unicode fixture must also contain this exact text; every other row checks the
        // word sequence alone.
        const QString contains =
            base == QLatin1String("unicode") ? QStringLiteral("Outside the BMP: 𝄞 😀") : QString();
        QTest::newRow(qPrintable(base)) << base << readable << contains;
    }
}

void TestWordConversion::antiwordReadsTheFixtures() {
    QFETCH(QString, name);
    QFETCH(bool, readable);
    QFETCH(QString, contains);
    // Searches the directories of the PATH saved at start rather than the current environment, and
    // skips the test when antiword is not there.
    const QString antiword = QStandardPaths::findExecutable(
        QStringLiteral("antiword"), {QString::fromLocal8Bit(m_path).split(':')});
    if (antiword.isEmpty())
        QSKIP("antiword is not installed");
    // antiword alone, whether LibreOffice is installed or not.
    QVERIFY(!programFolder({}, {{QStringLiteral("antiword"), antiword}}).isEmpty());
    QTextDocument doc;
    QString error;
    // Default options and FileKind::Word. With soffice absent from the one-entry PATH, Read must
    // use antiword.
    const bool read = WordConversion::Read(FormatFixturePath("doc/" + name + ".doc"),
                                           FileKind::Word, doc, {}, &error);
    // Read must succeed exactly for the readable rows. The picture fixture must fail, with an
    // error that names antiword.
    QCOMPARE(read, readable);
    if (!readable) {
        QVERIFY2(error.contains(QLatin1String("antiword failed")), qPrintable(error));
        return;
    }
    QCOMPARE(error, QString());
    // The words read must equal ReferenceWords for the fixture of the same base name.
    QCOMPARE(WordSequence(doc.toPlainText()), ReferenceWords(name));
    if (!contains.isEmpty())
        QVERIFY2(doc.toPlainText().contains(contains), qPrintable(doc.toPlainText()));
}

void TestWordConversion::libreOfficeReadsTheFixtures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<FileKind>("kind");
    // Each fixture folder is paired with the kind its files are read as, and rows are named
    // folder/file.
    const QList<QPair<QString, FileKind>> folders = {
        {QStringLiteral("doc"), FileKind::Word},
        {QStringLiteral("docx"), FileKind::WordXml},
        {QStringLiteral("odt"), FileKind::OpenDocument}};
    for (const auto& [folder, kind] : folders)
        for (const QString& name : FormatFixtureFiles(folder, {"*." + folder}))
            QTest::newRow(qPrintable(folder + '/' + name))
                << FormatFixturePath(folder + '/' + name) << kind;
}

void TestWordConversion::libreOfficeReadsTheFixtures() {
    QFETCH(QString, path);
    QFETCH(FileKind, kind);
    // Looked up in the current PATH, which cleanup has restored; this test calls no programFolder.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    // The real launcher needs the system's own tools, so PATH stays as it is.
    QTextDocument doc;
    QString error;
    QVERIFY2(WordConversion::Read(path, kind, doc, {}, &error), qPrintable(error));
    const QString name = QFileInfo(path).completeBaseName();
    QCOMPARE(WordSequence(doc.toPlainText()), ReferenceWords(name));
    // Formatting comes only through LibreOffice's RTF, never through antiword's text.
    if (name == QLatin1String("basic")) {
        const QTextCursor bold = doc.find(QStringLiteral("bold"));
        QVERIFY(!bold.isNull());
        QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
    }
}

void TestWordConversion::standInAntiword_data() {
    QTest::addColumn<QByteArray>("script");  // %PIDS%: a file for the process ids it starts
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("result");  // the text read, or a part of the reason
    // The script starts a 30 s sleep in the background, writes its pid for the test, and waits.
    // Read must give up at the 500 ms limit set in the test, and the sleep must not outlive it.
    QTest::newRow("hangs past the time limit")
        << QByteArray("/bin/sleep 30 & echo $! > %PIDS%\nwait\n") << false
        << "antiword did not finish within 0.5 seconds";
    // The shell sends SIGSEGV to itself ($$), so the converter ends by a signal rather than by an
    // exit status.
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n") << false << "antiword crashed";
    // Both the exit status 3 and the stderr text must appear in the error.
    QTest::newRow("fails with a message") << QByteArray("echo 'cannot read it' >&2\nexit 3\n")
                                          << false << "antiword failed (status 3): cannot read it";
    // The bytes are printed as CESU-8, where each UTF-16 surrogate is encoded on its own, and must
    // come back as the characters in the expected text. The two leading and two trailing newlines
    // must be gone while the inner pair stays.
    QTest::newRow("writes CESU-8")
        << QByteArray(
               "printf '\\n\\nClef \\355\\240\\264\\355\\264\\236 and "
               "\\355\\240\\275\\355\\270\\200 \\303\\274\\n\\nNext\\n\\n'\n")
        << true << "Clef 𝄞 and 😀 ü\n\nNext";
    // Never the user's file itself: a copy of its bytes in a folder of the conversion's own.
    QTest::newRow("gets its options and a private copy of the file")
        << QByteArray(
               "for a in \"$@\"; do printf '[%s]' \"$a\"; last=$a; done\n/bin/cat \"$last\"\n")
        << true << "[-m][UTF-8.txt][-w][0][%COPY%]Word bytes";
}

void TestWordConversion::standInAntiword() {
    QFETCH(QByteArray, script);
    QFETCH(bool, read);
    QFETCH(QString, result);
    // Removed first because m_files outlives each row, and a stale pid would make a row with no
    // background process look like one that has one.
    const QString pids = m_files.filePath(QStringLiteral("pids"));
    QFile::remove(pids);
    // Puts the pid file's path into the script text before the script is written.
    script.replace("%PIDS%", QFile::encodeName(pids));
    QVERIFY(!programFolder({{QStringLiteral("antiword"), script}}).isEmpty());
    // A name that would read as an option if it were passed as it stands.
    const QString file = m_files.filePath(QStringLiteral("-w.doc"));
    WriteTestFile(file, "Word bytes");

    WordConversion::Options options;
    options.timeLimitMs = 500;
    QTextDocument doc;
    QString error;
    QElapsedTimer timer;
    timer.start();
    // The file is passed by its relative name from inside m_files, so it would reach antiword as
    // the option -w if it were handed over unchanged.
    QVERIFY(QDir::setCurrent(m_files.path()));
    QCOMPARE(WordConversion::Read(QStringLiteral("-w.doc"), FileKind::Word, doc, options, &error),
             read);
    // Even the hang row must return well before its 30 s sleep could end.
    QVERIFY(timer.elapsed() < 10'000);
    if (read) {
        const QString text = doc.toPlainText();
        // Rows without %COPY% compare the whole text. Otherwise the text is split into the part
        // before the copy, the copy's path up to the next ']', and the rest.
        const qsizetype copyAt = result.indexOf(QLatin1String("%COPY%"));
        if (copyAt < 0) {
            QCOMPARE(text, result);
            return;
        }
        QCOMPARE(text.left(copyAt), result.left(copyAt));
        // Example: for "[-m][UTF-8.txt][-w][0][/t/in/document.doc]Word bytes", copyAt is 23,
        // because the expected text has 23 characters before %COPY%. The section before the first
        // ']' is then "/t/in/document.doc".
        const QString copy = text.mid(copyAt).section(QLatin1Char(']'), 0, 0);
        QVERIFY2(
            copy.startsWith(QLatin1Char('/')) && copy.endsWith(QLatin1String("/in/document.doc")),
            qPrintable(copy));
        // The +6 skips the six characters of %COPY% in the expected text, so both sides continue
        // with "]Word bytes".
        QCOMPARE(text.mid(copyAt + copy.size()), result.mid(copyAt + 6));
        // The folder holding the copy must already be deleted when Read returns.
        QVERIFY(!QFileInfo::exists(QFileInfo(copy).absolutePath()));
        return;
    }
    // Failing rows need only contain the given part of the reason.
    QVERIFY2(error.contains(result), qPrintable(error));
    // What the hanging converter started is killed with it.
    const QByteArray started = ReadTestFile(pids).trimmed();
    // Only the hang row writes a pid, and processRuns must then find that process gone or a
    // zombie.
    if (!started.isEmpty())
        QVERIFY2(!processRuns(started.toLongLong()), started.constData());
}

void TestWordConversion::standInLibreOffice_data() {
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QByteArray>("soffice");  // writes its arguments to %ARGS%
    QTest::addColumn<bool>("withAntiword");   // a stand-in antiword printing "from antiword"
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("result");  // the text read, or a part of the reason
    // This script writes each argument on its own line to %ARGS%, copies the last argument (the
    // input) to %ARGS%.in, takes the value after --outdir, and writes a one-line RTF file named
    // input.rtf there.
    const QByteArray converts =
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; last=$a; done > %ARGS%\n"
        "/bin/cp \"$last\" %ARGS%.in\n"
        "out=; prev=\n"
        "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
        "/bin/mkdir -p \"$out\" && printf '{\\\\rtf1\\\\ansi From LibreOffice\\\\par}' > "
        "\"$out/input.rtf\"\n";
    // This script logs and copies its arguments in the same way but exits with status 1 and a
    // message on stderr, so the arguments can still be checked after a failure.
    const QByteArray fails =
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; last=$a; done > %ARGS%\n"
        "/bin/cp \"$last\" %ARGS%.in\n"
        "echo 'no export filter' >&2\nexit 1\n";
    // Until RtfReader reads RTF, the converted file is refused by it, and so is the file.
    QTextDocument probe;
    // Whether RtfReader already reads this exact RTF decides the expected outcome of the converts
    // rows.
    const bool rtfRead = RtfReader::Read("{\\rtf1\\ansi From LibreOffice\\par}", probe);
    // Two rows per kind, named by the enum's integer value.
    for (const FileKind kind : {FileKind::Word, FileKind::WordXml, FileKind::OpenDocument}) {
        const QString name = QString::number(int(kind));
        QTest::newRow(qPrintable("converts, kind " + name))
            << kind << converts << false << rtfRead
            << (rtfRead ? "From LibreOffice" : "RTF cannot be read yet");
        // When soffice fails, only FileKind::Word falls back to the antiword script, which is
        // installed only in these rows. For .docx and .odt the error must carry soffice's status
        // and message.
        QTest::newRow(qPrintable("fails, kind " + name))
            << kind << fails << true << (kind == FileKind::Word)
            << (kind == FileKind::Word ? "from antiword" : "soffice failed (status 1): no export");
    }
}

void TestWordConversion::standInLibreOffice() {
    QFETCH(FileKind, kind);
    QFETCH(QByteArray, soffice);
    QFETCH(bool, withAntiword);
    QFETCH(bool, read);
    QFETCH(QString, result);
    const QString args = m_files.filePath(QStringLiteral("args"));
    // Both log files are cleared because m_files is shared by all rows.
    QFile::remove(args);
    QFile::remove(args + QStringLiteral(".in"));
    soffice.replace("%ARGS%", QFile::encodeName(args));
    QMap<QString, QByteArray> scripts = {{QStringLiteral("soffice"), soffice}};
    if (withAntiword)
        scripts.insert(QStringLiteral("antiword"), "echo 'from antiword'\n");
    QVERIFY(!programFolder(scripts).isEmpty());
    const QString file = m_files.filePath(QStringLiteral("input.doc"));
    WriteTestFile(file, "Word bytes");

    QTextDocument doc;
    QString error;
    QCOMPARE(WordConversion::Read(file, kind, doc, {}, &error), read);
    if (read)
        QCOMPARE(doc.toPlainText().trimmed(), result);
    else
        QVERIFY2(error.contains(result), qPrintable(error));

    // Exactly eight arguments are expected: the profile setting, five fixed options, the output
    // folder and the input copy.
    const QStringList given = QString::fromUtf8(ReadTestFile(args)).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(given.size() == 8, qPrintable(given.join(' ')));
    QVERIFY(given[0].startsWith(QLatin1String("-env:UserInstallation=file:///")));
    QCOMPARE(given.mid(1, 5),
             (QStringList{"--headless", "--norestore", "--convert-to", "rtf", "--outdir"}));
    // Not the user's file: a copy of it beside the private profile and output folder, all
    // removed afterwards.
    const QString profile = QUrl(given[0].section('=', 1)).toLocalFile();
    // The profile and the output folder (given[6]) must sit in the same parent folder.
    QCOMPARE(QFileInfo(profile).absolutePath(), QFileInfo(given[6]).absolutePath());
    const QString suffix = kind == FileKind::Word      ? QStringLiteral("doc")
                           : kind == FileKind::WordXml ? QStringLiteral("docx")
                                                       : QStringLiteral("odt");
    // The input is a copy named document with its kind's suffix, in an in folder of that same
    // parent, so soffice never sees the user's file name.
    QCOMPARE(given[7],
             QFileInfo(profile).absolutePath() + QStringLiteral("/in/document.") + suffix);
    // The copy held exactly the user's bytes when soffice ran.
    QCOMPARE(ReadTestFile(args + QStringLiteral(".in")), QByteArray("Word bytes"));
    // After Read returns, both the output folder and the parent holding the profile, input and
    // output must be deleted.
    QVERIFY(!QFileInfo::exists(given[6]));
    QVERIFY(!QFileInfo::exists(QFileInfo(given[6]).absolutePath()));
}

void TestWordConversion::withoutConverters_data() {
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Word") << FileKind::Word
                          << "reading Word files needs LibreOffice (soffice) or antiword";
    QTest::newRow(".docx") << FileKind::WordXml
                           << "reading this kind of file needs LibreOffice (soffice)";
    QTest::newRow(".odt") << FileKind::OpenDocument
                          << "reading this kind of file needs LibreOffice (soffice)";
}

void TestWordConversion::withoutConverters() {
    QFETCH(FileKind, kind);
    QFETCH(QString, reason);
    // A .docx does not go to antiword even when it is there.
    QVERIFY(!programFolder(kind == FileKind::Word
                               ? QMap<QString, QByteArray>()
                               : QMap<QString, QByteArray>{{"antiword", "echo text\n"}})
                 .isEmpty());
    QTextDocument doc;
    QString error;
    // Every row reads the same .docx fixture, even as FileKind::Word, and still gets the
    // missing-converter error, so Read reports missing programs before it judges the content.
    QVERIFY(!WordConversion::Read(FormatFixturePath(QStringLiteral("docx/basic.docx")), kind, doc,
                                  {}, &error));
    QCOMPARE(error, reason);
}

void TestWordConversion::libreOfficeEmbedsNoLinkedFile_data() {
    QTest::addColumn<QString>("name");  // the document, beside the picture it links to
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<bool>("openDocument");
    QTest::addColumn<QString>("target");  // %PICTURE%: the picture's absolute path
    QTest::newRow(".docx, by a file: address")
        << "linked.docx" << FileKind::WordXml << false << "file://%PICTURE%";
    // A bare relative name points into the document's own folder, where secret.png is written.
    QTest::newRow(".docx, by a name beside it")
        << "linked.docx" << FileKind::WordXml << false << "secret.png";
    // Word XML content saved under a .doc name and read as FileKind::Word.
    QTest::newRow(".docx named as a Word file")
        << "linked.doc" << FileKind::Word << false << "file://%PICTURE%";
    QTest::newRow(".odt, by a file: address")
        << "linked.odt" << FileKind::OpenDocument << true << "file://%PICTURE%";
    // %FOLDER% becomes the temporary folder's own name, so the path climbs out of that folder and
    // back into it.
    QTest::newRow(".odt, by a name above it")
        << "linked.odt" << FileKind::OpenDocument << true << "../%FOLDER%/secret.png";
    QTest::newRow(".odt named as a .docx")
        << "linked.docx" << FileKind::WordXml << true << "file://%PICTURE%";
}

// A document that links a picture instead of holding it converts without it: the converter
// reads nothing but the document.
void TestWordConversion::libreOfficeEmbedsNoLinkedFile() {
    QFETCH(QString, name);
    QFETCH(FileKind, kind);
    QFETCH(bool, openDocument);
    QFETCH(QString, target);
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    // A fresh folder per row holds both the document and the picture, so relative targets can find
    // the picture.
    const QTemporaryDir folder;
    // A 40 by 30 red image: if the converter fetched the link, the result would hold picture
    // bytes.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString secret = folder.filePath(QStringLiteral("secret.png"));
    WriteTestFile(secret, PngBytes(picture));
    // Fills in the absolute path or the folder name; targets without placeholders stay as they
    // are.
    target.replace(QLatin1String("%PICTURE%"), secret)
        .replace(QLatin1String("%FOLDER%"), QFileInfo(folder.path()).fileName());
    const QString path = folder.filePath(name);
    if (openDocument)
        writeLinkedOpenDocument(path, target);
    else
        writeLinkedWordXml(path, target);
    // Saved so the test can show afterwards that the conversion did not rewrite the document.
    const QByteArray original = ReadTestFile(path);

    // Passed to Read and to picturesHeld in place of a QTextDocument, so it derives from
    // QTextDocument.
    SelfContainedDocument doc;
    QString error;
    QVERIFY2(WordConversion::Read(path, kind, doc, {}, &error), qPrintable(error));
    QVERIFY2(doc.toPlainText().contains(QLatin1String("Before")), qPrintable(doc.toPlainText()));
    QVERIFY(doc.toPlainText().contains(QLatin1String("After")));
    // The text around the picture must convert while no picture with bytes is held.
    QCOMPARE(picturesHeld(doc), QStringList());
    // The user's file is left as it was.
    QCOMPARE(ReadTestFile(path), original);
}

void TestWordConversion::convertersRunWithoutThePassword() {
    // Set in this process, so a converter inherits it unless Read removes it from the child's
    // environment.
    qputenv("FOLIONEST_PASSWORD", "hunter2");
    // The antiword script is /usr/bin/env, so the environment it receives becomes the document
    // text.
    QVERIFY(!programFolder({{QStringLiteral("antiword"), "/usr/bin/env\n"}}).isEmpty());
    const QString file = m_files.filePath(QStringLiteral("env.doc"));
    WriteTestFile(file, "Word bytes");
    QTextDocument doc;
    QString error;
    const bool read = WordConversion::Read(file, FileKind::Word, doc, {}, &error);
    // Unset before the checks, so a failing QVERIFY cannot leave it set for later tests.
    qunsetenv("FOLIONEST_PASSWORD");
    QVERIFY2(read, qPrintable(error));
    // PATH= shows that env really ran and printed its environment, so the two absence checks below
    // test something.
    QVERIFY2(doc.toPlainText().contains(QLatin1String("PATH=")), qPrintable(doc.toPlainText()));
    QVERIFY(!doc.toPlainText().contains(QLatin1String("FOLIONEST_PASSWORD")));
    QVERIFY(!doc.toPlainText().contains(QLatin1String("hunter2")));
}

void TestWordConversion::wordNamesReadOnlyWordContent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("result");  // the text read; empty: refused
    QTest::addColumn<bool>("converted");
    // One block of 20 000 random bytes, shared by the three random rows.
    const QByteArray random = RandomBytes(20'000, 9);
    const QByteArray doc = ReadFormatFixture(QStringLiteral("doc/basic.doc"));
    const QByteArray docx = ReadFormatFixture(QStringLiteral("docx/basic.docx"));
    const QByteArray odt = ReadFormatFixture(QStringLiteral("odt/basic.odt"));
    // Refused rows expect an empty result and no converter run.
    QTest::newRow("random bytes named .doc") << "a.doc" << random << "" << false;
    QTest::newRow("random bytes named .docx") << "a.docx" << random << "" << false;
    QTest::newRow("random bytes named .odt") << "a.odt" << random << "" << false;
    QTest::newRow("text named .doc") << "a.doc" << QByteArray("just words\n") << "" << false;
    // Eight signature bytes followed by 4096 zero bytes, which the row name describes as a
    // compound file without a Word stream.
    QTest::newRow("compound file without a Word stream")
        << "a.doc" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(4096, '\0') << ""
        << false;
    // A same-length rename of the entry keeps every offset in the zip valid, so the bytes are
    // still a readable package that lacks the part.
    QTest::newRow("zip package without word/document.xml")
        << "a.docx" << QByteArray(docx).replace("word/document.xml", "word/documenX.xml") << ""
        << false;
    QTest::newRow("OpenDocument package without content.xml")
        << "a.odt" << QByteArray(odt).replace("content.xml", "contenX.xml") << "" << false;
    QTest::newRow("Word document") << "a.doc" << doc << "From LibreOffice" << true;
    QTest::newRow("Word XML document") << "a.docx" << docx << "From LibreOffice" << true;
    QTest::newRow("OpenDocument text") << "a.odt" << odt << "From LibreOffice" << true;
    // The content decides, not the name: OpenDocument bytes under a .docx name still go to the
    // converter.
    QTest::newRow("OpenDocument text named .docx") << "a.docx" << odt << "From LibreOffice" << true;
    // As this program exports Word files, and without a converter.
    QTest::newRow("Word-named RTF")
        << "a.doc" << QByteArray("{\\rtf1\\ansi Plain\\par}") << "Plain" << false;
}

// LibreOffice reads any bytes as some document (random ones as a page of mojibake), so a Word,
// Word XML or OpenDocument name goes to a converter only with content of that kind.
void TestWordConversion::wordNamesReadOnlyWordContent() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, result);
    QFETCH(bool, converted);
    // Both scripts create this file as soon as they start, which marks that a converter was
    // invoked.
    const QString ran = m_files.filePath(QStringLiteral("ran"));
    QFile::remove(ran);
    // ": >" creates or empties the file; the path is single-quoted for the shell.
    const QByteArray marks = ": > '" + QFile::encodeName(ran) + "'\n";
    // soffice writes a fixed RTF into its --outdir, while antiword prints a different text, so the
    // result shows which one ran. The converted rows expect the soffice text.
    QVERIFY(!programFolder({{QStringLiteral("soffice"),
                             marks + "out=; prev=\n"
                                     "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; "
                                     "prev=$a; done\n"
                                     "/bin/mkdir -p \"$out\" && printf '{\\\\rtf1\\\\ansi From "
                                     "LibreOffice\\\\par}' > \"$out/a.rtf\"\n"},
                            {QStringLiteral("antiword"), marks + "echo 'from antiword'\n"}})
                 .isEmpty());
    const QString path = m_files.filePath(name);
    WriteTestFile(path, bytes);

    QTextDocument doc;
    QString error;
    // DocumentFile::Read chooses the reader from the content, and it must succeed exactly when the
    // row gives a result.
    QCOMPARE(DocumentFile::Read(path, doc, {}, &error), !result.isEmpty());
    // Whether any converter ran must match the row; this is what separates the converted rows from
    // the RTF row.
    QCOMPARE(QFile::exists(ran), converted);
    if (result.isEmpty()) {
        // A refusal names the file with native separators and begins with this fixed wording.
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(path) +
                                  QStringLiteral(" could not be opened: it is no ")),
                 qPrintable(error));
        return;
    }
    QCOMPARE(doc.toPlainText().trimmed(), result);
}

// Uses QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestWordConversion)
#include "tst_wordconversion.moc"
