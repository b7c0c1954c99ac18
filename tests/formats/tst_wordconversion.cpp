#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "formats/DocumentFile.h"
#include "formats/RtfReader.h"
#include "formats/WordConversion.h"
#include "support/FormatFixtures.h"
#include "support/RandomBytes.h"
#include "support/TestFiles.h"
#include "support/WordSequence.h"

Q_DECLARE_METATYPE(FileKind)

namespace {

bool writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

// Running, not merely a zombie waiting for init to reap it.
bool processRuns(qint64 pid) {
    for (int i = 0; i < 100; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray fields = stat.readAll();
        const qsizetype state = fields.lastIndexOf(')') + 2;
        if (state < 2 || state >= fields.size() || fields[state] == 'Z')
            return false;
        QTest::qWait(20);
    }
    return true;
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
    void wordNamesReadOnlyWordContent_data();
    void wordNamesReadOnlyWordContent();

private:
    // PATH becomes a fresh folder holding only the given programs (links to real ones or
    // scripts written there).
    QString programFolder(const QMap<QString, QByteArray>& scripts,
                          const QMap<QString, QString>& links = {});

    QByteArray m_path;
    QString m_workingFolder;
    std::unique_ptr<QTemporaryDir> m_programs;
    QTemporaryDir m_files;
};

void TestWordConversion::initTestCase() {
    m_path = qgetenv("PATH");
    m_workingFolder = QDir::currentPath();
    QVERIFY(m_files.isValid());
}

void TestWordConversion::cleanup() {
    qputenv("PATH", m_path);
    QDir::setCurrent(m_workingFolder);
    m_programs.reset();
}

QString TestWordConversion::programFolder(const QMap<QString, QByteArray>& scripts,
                                          const QMap<QString, QString>& links) {
    m_programs = std::make_unique<QTemporaryDir>();
    const QString folder = m_programs->path();
    for (auto it = scripts.cbegin(); it != scripts.cend(); ++it)
        if (!writeScript(folder + '/' + it.key(), it.value()))
            return {};
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        if (!QFile::link(it.value(), folder + '/' + it.key()))
            return {};
    qputenv("PATH", QFile::encodeName(folder));
    return folder;
}

void TestWordConversion::antiwordReadsTheFixtures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("contains");  // besides the words: characters compared as they are
    for (const QString& name : FormatFixtureFiles(QStringLiteral("doc"), {"*.doc"})) {
        const QString base = QFileInfo(name).completeBaseName();
        // antiword refuses this file ("the text stream of this file is too small"); the
        // failure must be reported as one.
        const bool readable = base != QLatin1String("picture");
        const QString contains =
            base == QLatin1String("unicode") ? QStringLiteral("Outside the BMP: 𝄞 😀") : QString();
        QTest::newRow(qPrintable(base)) << base << readable << contains;
    }
}

void TestWordConversion::antiwordReadsTheFixtures() {
    QFETCH(QString, name);
    QFETCH(bool, readable);
    QFETCH(QString, contains);
    const QString antiword = QStandardPaths::findExecutable(
        QStringLiteral("antiword"), {QString::fromLocal8Bit(m_path).split(':')});
    if (antiword.isEmpty())
        QSKIP("antiword is not installed");
    // antiword alone, whether LibreOffice is installed or not.
    QVERIFY(!programFolder({}, {{QStringLiteral("antiword"), antiword}}).isEmpty());
    QTextDocument doc;
    QString error;
    const bool read = WordConversion::Read(FormatFixturePath("doc/" + name + ".doc"),
                                           FileKind::Word, doc, {}, &error);
    QCOMPARE(read, readable);
    if (!readable) {
        QVERIFY2(error.contains(QLatin1String("antiword failed")), qPrintable(error));
        return;
    }
    QCOMPARE(error, QString());
    QCOMPARE(WordSequence(doc.toPlainText()), ReferenceWords(name));
    if (!contains.isEmpty())
        QVERIFY2(doc.toPlainText().contains(contains), qPrintable(doc.toPlainText()));
}

void TestWordConversion::libreOfficeReadsTheFixtures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<FileKind>("kind");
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
    QTest::newRow("hangs past the time limit")
        << QByteArray("/bin/sleep 30 & echo $! > %PIDS%\nwait\n") << false
        << "antiword did not finish within 0.5 seconds";
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n") << false << "antiword crashed";
    QTest::newRow("fails with a message") << QByteArray("echo 'cannot read it' >&2\nexit 3\n")
                                          << false << "antiword failed (status 3): cannot read it";
    QTest::newRow("writes CESU-8")
        << QByteArray(
               "printf '\\n\\nClef \\355\\240\\264\\355\\264\\236 and "
               "\\355\\240\\275\\355\\270\\200 \\303\\274\\n\\nNext\\n\\n'\n")
        << true << "Clef 𝄞 and 😀 ü\n\nNext";
    QTest::newRow("gets its options and the absolute file name")
        << QByteArray("for a in \"$@\"; do printf '[%s]' \"$a\"; done\n") << true
        << "[-m][UTF-8.txt][-w][0][%FILE%]";
}

void TestWordConversion::standInAntiword() {
    QFETCH(QByteArray, script);
    QFETCH(bool, read);
    QFETCH(QString, result);
    const QString pids = m_files.filePath(QStringLiteral("pids"));
    QFile::remove(pids);
    script.replace("%PIDS%", QFile::encodeName(pids));
    QVERIFY(!programFolder({{QStringLiteral("antiword"), script}}).isEmpty());
    // A name that would read as an option if it were passed as it stands.
    const QString file = m_files.filePath(QStringLiteral("-w.doc"));
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    result.replace(QLatin1String("%FILE%"), file);

    WordConversion::Options options;
    options.timeLimitMs = 500;
    QTextDocument doc;
    QString error;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(QDir::setCurrent(m_files.path()));
    QCOMPARE(WordConversion::Read(QStringLiteral("-w.doc"), FileKind::Word, doc, options, &error),
             read);
    QVERIFY(timer.elapsed() < 10'000);
    if (read) {
        QCOMPARE(doc.toPlainText(), result);
        return;
    }
    QVERIFY2(error.contains(result), qPrintable(error));
    // What the hanging converter started is killed with it.
    const QByteArray started = ReadTestFile(pids).trimmed();
    if (!started.isEmpty())
        QVERIFY2(!processRuns(started.toLongLong()), started.constData());
}

void TestWordConversion::standInLibreOffice_data() {
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QByteArray>("soffice");  // writes its arguments to %ARGS%
    QTest::addColumn<bool>("withAntiword");   // a stand-in antiword printing "from antiword"
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("result");  // the text read, or a part of the reason
    const QByteArray converts =
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > %ARGS%\n"
        "out=; prev=\n"
        "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
        "/bin/mkdir -p \"$out\" && printf '{\\\\rtf1\\\\ansi From LibreOffice\\\\par}' > "
        "\"$out/input.rtf\"\n";
    const QByteArray fails =
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > %ARGS%\n"
        "echo 'no export filter' >&2\nexit 1\n";
    // Until RtfReader reads RTF, the converted file is refused by it, and so is the file.
    QTextDocument probe;
    const bool rtfRead = RtfReader::Read("{\\rtf1\\ansi From LibreOffice\\par}", probe);
    for (const FileKind kind : {FileKind::Word, FileKind::WordXml, FileKind::OpenDocument}) {
        const QString name = QString::number(int(kind));
        QTest::newRow(qPrintable("converts, kind " + name))
            << kind << converts << false << rtfRead
            << (rtfRead ? "From LibreOffice" : "RTF cannot be read yet");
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
    QFile::remove(args);
    soffice.replace("%ARGS%", QFile::encodeName(args));
    QMap<QString, QByteArray> scripts = {{QStringLiteral("soffice"), soffice}};
    if (withAntiword)
        scripts.insert(QStringLiteral("antiword"), "echo 'from antiword'\n");
    QVERIFY(!programFolder(scripts).isEmpty());
    const QString file = m_files.filePath(QStringLiteral("input.doc"));
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));

    QTextDocument doc;
    QString error;
    QCOMPARE(WordConversion::Read(file, kind, doc, {}, &error), read);
    if (read)
        QCOMPARE(doc.toPlainText().trimmed(), result);
    else
        QVERIFY2(error.contains(result), qPrintable(error));

    const QStringList given = QString::fromUtf8(ReadTestFile(args)).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(given.size() == 8, qPrintable(given.join(' ')));
    QVERIFY(given[0].startsWith(QLatin1String("-env:UserInstallation=file:///")));
    QCOMPARE(given.mid(1, 5),
             (QStringList{"--headless", "--norestore", "--convert-to", "rtf", "--outdir"}));
    QCOMPARE(given[7], file);
    // A private profile and output folder, both removed afterwards.
    const QString profile = QUrl(given[0].section('=', 1)).toLocalFile();
    QCOMPARE(QFileInfo(profile).absolutePath(), QFileInfo(given[6]).absolutePath());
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
    QVERIFY(!WordConversion::Read(FormatFixturePath(QStringLiteral("docx/basic.docx")), kind, doc,
                                  {}, &error));
    QCOMPARE(error, reason);
}

void TestWordConversion::wordNamesReadOnlyWordContent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("result");  // the text read; empty: refused
    QTest::addColumn<bool>("converted");
    const QByteArray random = RandomBytes(20'000, 9);
    const QByteArray doc = ReadFormatFixture(QStringLiteral("doc/basic.doc"));
    const QByteArray docx = ReadFormatFixture(QStringLiteral("docx/basic.docx"));
    const QByteArray odt = ReadFormatFixture(QStringLiteral("odt/basic.odt"));
    QTest::newRow("random bytes named .doc") << "a.doc" << random << "" << false;
    QTest::newRow("random bytes named .docx") << "a.docx" << random << "" << false;
    QTest::newRow("random bytes named .odt") << "a.odt" << random << "" << false;
    QTest::newRow("text named .doc") << "a.doc" << QByteArray("just words\n") << "" << false;
    QTest::newRow("compound file without a Word stream")
        << "a.doc" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(4096, '\0') << ""
        << false;
    QTest::newRow("zip package without word/document.xml")
        << "a.docx" << QByteArray(docx).replace("word/document.xml", "word/documenX.xml") << ""
        << false;
    QTest::newRow("OpenDocument package without content.xml")
        << "a.odt" << QByteArray(odt).replace("content.xml", "contenX.xml") << "" << false;
    QTest::newRow("Word document") << "a.doc" << doc << "From LibreOffice" << true;
    QTest::newRow("Word XML document") << "a.docx" << docx << "From LibreOffice" << true;
    QTest::newRow("OpenDocument text") << "a.odt" << odt << "From LibreOffice" << true;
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
    const QString ran = m_files.filePath(QStringLiteral("ran"));
    QFile::remove(ran);
    const QByteArray marks = ": > '" + QFile::encodeName(ran) + "'\n";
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
    QCOMPARE(DocumentFile::Read(path, doc, {}, &error), !result.isEmpty());
    QCOMPARE(QFile::exists(ran), converted);
    if (result.isEmpty()) {
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(path) +
                                  QStringLiteral(" could not be opened: it is no ")),
                 qPrintable(error));
        return;
    }
    QCOMPARE(doc.toPlainText().trimmed(), result);
}

QTEST_GUILESS_MAIN(TestWordConversion)
#include "tst_wordconversion.moc"
