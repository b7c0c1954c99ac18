/*
 * Tests DocumentFile::Read and DocumentFile::Write against real files, each row in a QTemporaryDir
 * of its own, so rows share no state. Read rows write the row's bytes under the row's name, or
 * make a folder, a FIFO or a link to /dev/zero in their place. They then check the success flag,
 * the text and a bold word, or that the error holds the reason and the native path. Write rows
 * render one sample document and compare the file's bytes with the writer for that kind. Further
 * tests cover written files read back, named pipes as targets, targets that refuse or fail, and a
 * pipe reader that leaves early.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <thread>

#include "config/Windows1252.h"
#include "documents/DocumentStream.h"
#include "formats/DocumentFile.h"
#include "formats/PlainTextFormat.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "support/NamedPipe.h"

// Needed so FileKind can be a QTest column type and a QFETCH target.
Q_DECLARE_METATYPE(FileKind)

namespace {

// Puts the FF FE byte order mark first, then each UTF-16 code unit low byte first, so 'h' (0x0068)
// becomes 68 00; a character outside the BMP, such as the emoji below, comes out as two code
// units.
QByteArray utf16le(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Encodes a solid picture as BMP bytes in memory, so a read picture's stored bytes can be compared
// with the file's exact content.
QByteArray bmp(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An unopenable file yields empty bytes, which fail any comparison with non-empty expected
    // output.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Looks only at the first match; a missing word counts as not bold, and any weight at or above
// QFont::Bold counts as bold.
bool isBold(const QTextDocument& doc, const QString& word) {
    const QTextCursor found = doc.find(word);
    return !found.isNull() && found.charFormat().fontWeight() >= QFont::Bold;
}

// "Plain bold" with "bold" in bold, and a second paragraph.
void sample(QTextDocument& doc) {
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Plain "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("bold"), bold);
    cursor.insertBlock();
    // The explicit empty format keeps the second paragraph free of bold weight, so only "bold" is
    // bold in the sample.
    cursor.insertText(QStringLiteral("Grüße €"), QTextCharFormat());
}

}  // namespace

// The one entry point for reading and writing document files of every kind.
class TestDocumentFile : public QObject {
    Q_OBJECT
private slots:
    void readsEveryKind_data();
    void readsEveryKind();
    void writesEveryKind_data();
    void writesEveryKind();
    void writtenFilesReadBack_data();
    void writtenFilesReadBack();
    void pipesAreWrittenAsStreams_data();
    void pipesAreWrittenAsStreams();
    void targetsRefusedOrFailing_data();
    void targetsRefusedOrFailing();
    void aReaderThatLeavesMakesTheWriteFail();
};

void TestDocumentFile::readsEveryKind_data() {
    // "dir": a folder; "fifo": a FIFO; "zero": a link to /dev/zero; empty: no such file
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("result");  // the text read, or a part of the reason
    QTest::addColumn<QString>("bold");    // a word read in bold; empty: none
    // The CR LF pair must come back as a single line break, and the emoji as a surrogate pair.
    QTest::newRow("UTF-16 text") << "a.txt" << utf16le(QStringLiteral("Grüße\r\nΩ 😀")) << true
                                 << "Grüße\nΩ 😀"
                                 << "";
    // Seven bytes: the two-byte mark, "h\0i\0" as two code units, then a lone "x" that makes the
    // size odd and is dropped.
    QTest::newRow("UTF-16 mark, odd size: UTF-16, the odd byte dropped")
        << "a.txt" << QByteArray("\xFF\xFEh\0i\0x", 7) << true << "hi"
        << "";
    // Five bytes, with the mark followed by bytes that do not form UTF-16 units: the mark alone
    // does not make the file UTF-16, and it is read as single-byte text with the mark showing as
    // "ÿþ".
    QTest::newRow("UTF-16 mark, odd size, single bytes after it")
        << "a.txt" << QByteArray("\xFF\xFEhi!") << true << "ÿþhi!"
        << "";
    // The euro sign and curly quotes have Windows-1252 codes in the 0x80–0x9F range, so this row
    // checks that code page rather than Latin-1; the capital extension must still select text.
    QTest::newRow("Windows-1252 text, extension in capitals")
        << "a.TXT" << Windows1252::Encode(u"café € “q”") << true << "café € “q”"
        << "";
    QTest::newRow("UTF-8 text") << "a.txt" << QStringLiteral("Grüße 中文").toUtf8() << true
                                << "Grüße 中文"
                                << "";
    QTest::newRow("HTML") << "page.htm" << QByteArray("<p>one <b>two</b></p>") << true << "one two"
                          << "two";
    // The doctype at the start makes a .txt file read as HTML, keeping the bold word.
    QTest::newRow("HTML named as text")
        << "page.txt" << QByteArray("<!DOCTYPE html><p>one <b>two</b></p>") << true << "one two"
        << "two";
    QTest::newRow("Markdown") << "notes.md" << QByteArray("# Title\n\nSome **bold** words\n")
                              << true << "Title\nSome bold words"
                              << "bold";
    // A picture of a kind the reader does not name becomes one object replacement character; the
    // test method also checks the stored picture bytes.
    QTest::newRow("picture of an unknown kind")
        << "pic.bmp" << bmp(5, 4) << true << QString(QChar::ObjectReplacementCharacter) << "";
    // The tab must survive and CR LF must become LF.
    QTest::newRow("text of an unknown kind")
        << "archive.tar.gz" << QByteArray("just\ttext\r\n") << true << "just\ttext\n"
        << "";
    QTest::newRow("UTF-16 text of an unknown kind")
        << "notes" << utf16le(QStringLiteral("wide")) << true << "wide"
        << "";
    // The NUL byte among control bytes makes the content count as binary, so it is refused.
    QTest::newRow("binary of an unknown kind")
        << "blob.bin" << QByteArray("\x01\x02\x03\0\x05\x06", 6) << false
        << "is neither text, HTML nor a document file"
        << "";
    // Eighty tables, each nested in the cell of the one before.
    QTest::newRow("HTML with tables nested too deep")
        << "deep.html" << QByteArray("<table><tr><td>").repeated(80) + "deep" << false
        << "cannot be kept as a document"
        << "";
    // A document-file extension with other content is refused rather than read as text.
    QTest::newRow("garbage named as a document file")
        << "a.fdoc" << QByteArray("just text") << false << "is not a readable document"
        << "";
    QTest::newRow("no such file") << "" << QByteArray() << false << ": no such file"
                                  << "";
    QTest::newRow("a folder") << "dir" << QByteArray() << false << ": not a file"
                              << "";
    // Reading either would block or never end.
    QTest::newRow("a FIFO") << "fifo" << QByteArray() << false << ": not a regular file"
                            << "";
    QTest::newRow("a link to /dev/zero")
        << "zero" << QByteArray() << false << ": not a regular file"
        << "";
    // The size is dropped; the picture (its file missing here) and the text stay.
    QTest::newRow("HTML, a picture of absurd size")
        << "wide.html"
        << QByteArray("<p>wide<img src=\"p.png\" width=\"99999999\" height=\"-99999999\"></p>")
        << true << QStringLiteral("wide") + QChar::ObjectReplacementCharacter << "";
    // Until RtfReader reads RTF, an RTF file is refused with its reason.
    QTextDocument probe;
    // The probe reads the same bytes as the row, and the RTF row's flag, text and bold word all
    // follow its result.
    const bool rtfRead = RtfReader::Read("{\\rtf1\\ansi Plain {\\b bold}\\par}", probe);
    QTest::newRow("RTF") << "a.rtf" << QByteArray("{\\rtf1\\ansi Plain {\\b bold}\\par}") << rtfRead
                         << (rtfRead ? "Plain bold" : "is not readable RTF")
                         << (rtfRead ? "bold" : "");
}

// Creates the row's target, reads it with default options, and on failure checks that the error
// holds both the reason and the path in native form. On success the error must stay empty; trimmed
// texts must match and the bold word must be bold. A .bmp row must also keep the file's exact
// bytes as its picture.
void TestDocumentFile::readsEveryKind() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(QString, result);
    QFETCH(QString, bold);
    QTemporaryDir dir;
    // An empty name leaves missing.txt uncreated, which gives the "no such file" case.
    QString path = dir.filePath(name.isEmpty() ? QStringLiteral("missing.txt") : name);
    if (name == QLatin1String("dir"))
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (name == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (name == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (!name.isEmpty())
        QVERIFY(writeFile(path, bytes));

    QTextDocument doc;
    QString error;
    QCOMPARE(DocumentFile::Read(path, doc, {}, &error), read);
    if (!read) {
        QVERIFY2(error.contains(result), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        return;
    }
    QCOMPARE(error, QString());
    // Both sides are trimmed, so trailing line breaks added or dropped by a reader do not matter.
    QCOMPARE(doc.toPlainText().trimmed(), result.trimmed());
    if (!bold.isEmpty())
        QVERIFY(isBold(doc, bold));
    if (name.endsWith(QLatin1String(".bmp"))) {
        const QTextCursor picture = doc.find(QString(QChar::ObjectReplacementCharacter));
        QVERIFY(picture.charFormat().isImageFormat());
        const QString pictureName = picture.charFormat().toImageFormat().name();
        // The picture is looked up by the name in its image format, so the bytes kept in the
        // document must equal the file.
        QCOMPARE(DocumentStream::PictureBytes(doc, pictureName), bytes);
    }
}

// Word is written as RTF content; .docx, an unknown kind and a path in a missing folder must all
// fail.
void TestDocumentFile::writesEveryKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<bool>("useUnicode");
    QTest::addColumn<bool>("written");
    QTest::newRow("RTF") << "a.rtf" << FileKind::Rtf << false << true;
    QTest::newRow("Word: RTF content") << "a.doc" << FileKind::Word << false << true;
    QTest::newRow("text, single byte") << "a.txt" << FileKind::Text << false << true;
    QTest::newRow("text, UTF-16") << "a.txt" << FileKind::Text << true << true;
    // The dots and blank in the name check that only the last extension is taken off for the
    // title.
    QTest::newRow("HTML") << "Plan 1.2.htm" << FileKind::Html << false << true;
    QTest::newRow("Markdown") << "a.md" << FileKind::Markdown << false << true;
    QTest::newRow("document file") << "a.fdoc" << FileKind::Document << false << true;
    QTest::newRow(".docx cannot be written") << "a.docx" << FileKind::WordXml << false << false;
    QTest::newRow("unknown kind") << "a.xyz" << FileKind::Unknown << false << false;
    QTest::newRow("folder missing") << "missing/a.txt" << FileKind::Text << false << false;
}

// A failed write must leave an error and no file at the path. A successful one must hold exactly
// what the writer for that kind produces; HTML is checked only for its title.
void TestDocumentFile::writesEveryKind() {
    QFETCH(QString, name);
    QFETCH(FileKind, kind);
    QFETCH(bool, useUnicode);
    QFETCH(bool, written);
    QTextDocument doc;
    sample(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    DocumentFile::WriteOptions options;
    // Only the Text rows are affected by useUnicode: it selects UTF-16 output with the FF FE mark.
    options.useUnicode = useUnicode;

    QString error;
    QCOMPARE(DocumentFile::Write(doc, path, kind, options, &error), written);
    if (!written) {
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
        return;
    }
    const QByteArray bytes = readFile(path);
    switch (kind) {
        case FileKind::Rtf:
        case FileKind::Word:
            // RTF and Word files both hold exactly the RtfWriter output.
            QCOMPARE(bytes, RtfWriter::Write(doc));
            break;
        case FileKind::Text:
            QCOMPARE(bytes,
                     PlainTextFormat::Write(doc, useUnicode ? PlainTextFormat::Output::Utf16
                                                            : PlainTextFormat::Output::SingleByte));
            QCOMPARE(bytes.startsWith("\xFF\xFE"), useUnicode);
            break;
        case FileKind::Html:
            // The title is the file's name without folder and extension.
            QVERIFY2(bytes.contains("<title>Plan 1.2</title>"), bytes.constData());
            break;
        case FileKind::Markdown:
            // Markdown is Qt's own toMarkdown output as UTF-8.
            QCOMPARE(bytes, doc.toMarkdown().toUtf8());
            break;
        case FileKind::Document:
            QCOMPARE(bytes, DocumentStream::Save(doc));
            break;
        default:
            // Only the written rows reach the switch, and every written kind has a case, so this
            // fails only for a new row that has no check.
            QFAIL("no such row");
    }
}

// Plain text keeps the words but no formatting, so only the text rows lose the bold.
void TestDocumentFile::writtenFilesReadBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<bool>("useUnicode");
    QTest::addColumn<bool>("keepsBold");
    QTest::newRow("text, UTF-16") << "a.txt" << FileKind::Text << true << false;
    QTest::newRow("text, single byte") << "a.txt" << FileKind::Text << false << false;
    QTest::newRow("HTML") << "a.html" << FileKind::Html << false << true;
    QTest::newRow("Markdown") << "a.md" << FileKind::Markdown << false << true;
    QTest::newRow("document file") << "a.fdoc" << FileKind::Document << false << true;
}

void TestDocumentFile::writtenFilesReadBack() {
    QFETCH(QString, name);
    QFETCH(FileKind, kind);
    QFETCH(bool, useUnicode);
    QFETCH(bool, keepsBold);
    QTextDocument doc;
    sample(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    DocumentFile::WriteOptions options;
    options.useUnicode = useUnicode;
    QVERIFY(DocumentFile::Write(doc, path, kind, options));

    QTextDocument back;
    QString error;
    QVERIFY2(DocumentFile::Read(path, back, {}, &error), qPrintable(error));
    // Only the read-back side is trimmed, so the round trip may add leading or trailing whitespace
    // but nothing else.
    QCOMPARE(back.toPlainText().trimmed(), doc.toPlainText());
    QCOMPARE(isBold(back, QStringLiteral("bold")), keepsBold);
}

void TestDocumentFile::pipesAreWrittenAsStreams_data() {
    QTest::addColumn<FileKind>("kind");
    QTest::newRow("RTF") << FileKind::Rtf;
    QTest::newRow("text") << FileKind::Text;
}

// With a NamedPipe open at the path, Write must stream into the pipe and not replace it with a
// regular file. The pipe must receive exactly the writer's bytes, with default options and so
// single-byte text. The folder must end up holding nothing but the pipe, so no temporary file is
// left beside it.
void TestDocumentFile::pipesAreWrittenAsStreams() {
    QFETCH(FileKind, kind);
    QTextDocument doc;
    sample(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe"));
    NamedPipe pipe(path);
    QVERIFY(pipe.isOpen());

    QString error;
    QVERIFY2(DocumentFile::Write(doc, path, kind, {}, &error), qPrintable(error));
    QVERIFY(pipe.isStillAPipe());
    QCOMPARE(pipe.readWritten(),
             kind == FileKind::Rtf
                 ? RtfWriter::Write(doc)
                 : PlainTextFormat::Write(doc, PlainTextFormat::Output::SingleByte));
    // QDir::System is needed for entryList to list the FIFO at all; without it the expected list
    // would be empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{"pipe"});
}

void TestDocumentFile::targetsRefusedOrFailing_data() {
    // "FOLDER" is replaced by the temporary folder's path in the test method.
    QTest::addColumn<QString>("path");  // FOLDER: a folder of the test's own
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "FOLDER"
                              << "a folder";
    // A device whose every write fails for want of space: never reported as written.
    QTest::newRow("a full device") << "/dev/full"
                                   << "cannot write /dev/full";
}

void TestDocumentFile::targetsRefusedOrFailing() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    path.replace(QStringLiteral("FOLDER"), dir.path());
    // The folder row always exists; only a system without /dev/full is skipped.
    if (!QFileInfo::exists(path))
        QSKIP("no such device here");
    QTextDocument doc;
    sample(doc);
    QString error;
    QVERIFY(!DocumentFile::Write(doc, path, FileKind::Rtf, {}, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // After the failure the target is still a folder or still not a regular file, so Write did not
    // put a file in its place.
    QVERIFY(QFileInfo(path).isDir() || !QFileInfo(path).isFile());
}

// Opening a FIFO for reading waits for a writer, so the reader thread and Write meet at the pipe.
// The reader then takes one byte and closes, while Write still has about four million to send. The
// remaining writes have no reader, and Write must report failure with an error starting "cannot
// write ".
void TestDocumentFile::aReaderThatLeavesMakesTheWriteFail() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    QCOMPARE(mkfifo(path.constData(), 0600), 0);
    // Reads one byte of far more than the pipe holds, then goes away.
    std::thread reader([&path] {
        const int fd = open(path.constData(), O_RDONLY);
        char first = 0;
        if (fd >= 0 && read(fd, &first, 1) >= 0)
            close(fd);
    });
    QTextDocument doc;
    // 4 << 20 is 4,194,304 characters, far more than the pipe holds, so Write is still writing
    // when the reader leaves.
    doc.setPlainText(QString(4 << 20, QLatin1Char('x')));
    QString error;
    const bool written =
        DocumentFile::Write(doc, QFile::decodeName(path), FileKind::Text, {}, &error);
    // Joined before the checks, since a failing QVERIFY returns at once and the thread must not
    // outlive the test.
    reader.join();
    QVERIFY(!written);
    QVERIFY2(error.startsWith(QLatin1String("cannot write ")), qPrintable(error));
}

QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
