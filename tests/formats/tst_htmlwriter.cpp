/*
 * Tests HtmlWriter::Write, which saves a QTextDocument as an HTML page with its pictures in a
 * folder named after the page's stem, together with PageReader::ReadHtml, which turns such a page
 * back into a document. Documents are built by storing picture bytes with
 * DocumentStream::AddPicture and inserting image formats that name them. Each test writes into a
 * QTemporaryDir, then checks the files left there, the page's text, or what reading the page back
 * gives. The helpers in the anonymous namespace pull picture bytes and anchors out of any
 * document, so a written document and its read-back copy are compared the same way.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "documents/DocumentStream.h"
#include "formats/HtmlWriter.h"
#include "formats/PageReader.h"
#include "support/FormatFixtures.h"
#include "support/NamedPipe.h"
#include "support/TestFiles.h"

namespace {

QByteArray fixture(const QString& name) {
    return ReadFormatFixture(name);
}

// Encodes the image into memory in the given format, so tests can later compare written picture
// files byte for byte with what went into the document.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Files of the folder sorted by name; QDir::System adds pipes, sockets and similar entries, so
// nothing the export leaves behind slips past a comparison. Subfolders are not listed.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
}

// A 6 by 4 PNG of one colour; pictures of different colours have different bytes, so a page
// showing another page's picture is caught.
QByteArray pngOf(const QColor& colour) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, "PNG");
}

QByteArray jpegOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    return encoded(image, "JPEG");
}

// Stores the bytes under the name in the document, then inserts an image that refers to them only
// by that name; a later image format with the same name shows the same stored picture.
void insertPicture(QTextCursor& cursor, QTextDocument& doc, const QString& name,
                   const QByteArray& bytes) {
    DocumentStream::AddPicture(doc, name, bytes);
    QTextImageFormat format;
    format.setName(name);
    cursor.insertImage(format);
}

// Picture names in document order with their bytes as the document keeps them.
QList<QPair<QString, QByteArray>> picturesOf(const QTextDocument& doc) {
    QList<QPair<QString, QByteArray>> pictures;
    // Walks every fragment of every block in order, so pictures come out in document order and a
    // picture used twice is listed twice.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                pictures.append({name, DocumentStream::PictureBytes(doc, name)});
            }
    return pictures;
}

// Gives hyperlink targets when targets is true, otherwise bookmark names; a link split over
// several fragments repeats its target, hence the duplicate removal, which keeps each first
// occurrence.
QStringList anchorsOf(const QTextDocument& doc, bool targets) {
    QStringList found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (targets && !format.anchorHref().isEmpty())
                found << format.anchorHref();
            else if (!targets)
                found << format.anchorNames();
        }
    found.removeDuplicates();
    return found;
}

// A document with a bookmark, a hyperlink and two pictures: pic1.png of the fixtures and a
// JPEG made here.
void sampleDocument(QTextDocument& doc, const QByteArray& png, const QByteArray& jpeg) {
    QTextCursor cursor(&doc);
    QTextCharFormat bookmark;
    bookmark.setAnchor(true);
    bookmark.setAnchorNames({QStringLiteral("top")});
    cursor.insertText(QStringLiteral("Top"), bookmark);
    cursor.insertText(QStringLiteral(" plain "), QTextCharFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    // The query holds '&', so the page has to escape it and the reader has to turn it back.
    link.setAnchorHref(QStringLiteral("https://example.org/garden?x=1&y=2"));
    cursor.insertText(QStringLiteral("garden"), link);
    cursor.insertText(QStringLiteral(" "), QTextCharFormat());
    // The pictures go in a second paragraph, so the read-back text only matches if the page keeps
    // the paragraph break and the pictures' places.
    cursor.insertBlock();
    insertPicture(cursor, doc, QStringLiteral("first picture"), png);
    cursor.insertText(QStringLiteral(" between "));
    insertPicture(cursor, doc, QStringLiteral("second"), jpeg);
}

// A document holding one picture with the bytes given.
void pictureDocument(QTextDocument& doc, const QByteArray& bytes) {
    QTextCursor cursor(&doc);
    insertPicture(cursor, doc, QStringLiteral("picture"), bytes);
}

// The bytes of the pictures the page shows, read back as an import reads it.
QList<QByteArray> picturesOfPage(const QString& page) {
    QTextDocument back;
    PageReader::ReadHtml(page, ReadTestFile(page), back);
    QList<QByteArray> bytes;
    // Picture names are dropped: the tests compare bytes only.
    for (const auto& picture : picturesOf(back)) bytes << picture.second;
    return bytes;
}

}  // namespace

// HTML pages written from a document, pictures beside them, and read back.
class TestHtmlWriter : public QObject {
    Q_OBJECT
private slots:
    void pageWithTwoPictures();
    void pictureUsedTwiceIsWrittenOnce();
    void twoPagesInOneFolderKeepTheirOwnPictures();
    // Qt Test runs each slot whose name ends in _data first to fill a table of rows, then runs the
    // slot of the same name without the suffix once per row, which reads the columns with QFETCH.
    void filesTheExportDidNotMakeAreKept_data();
    void filesTheExportDidNotMakeAreKept();
    void exportedAgainOverItself();
    void pictureAddressesReadBack_data();
    void pictureAddressesReadBack();
    void pageToAPipeHoldsItsPictures();
    void failureToWriteIsReported_data();
    void failureToWriteIsReported();
    void hyperlinkTargetsReadClean_data();
    void hyperlinkTargetsReadClean();
    void fixturePages();
};

void TestHtmlWriter::pageWithTwoPictures() {
    const QByteArray png = fixture(QStringLiteral("html/pic1.png"));
    const QByteArray jpeg = jpegOf(20, 10);
    // With an empty fixture the byte comparisons below would prove nothing.
    QVERIFY(!png.isEmpty());
    QTextDocument doc;
    sampleDocument(doc, png, jpeg);
    QTemporaryDir dir;
    // The stem "Minutes" gives the pictures' folder its name, Minutes_files.
    const QString page = dir.filePath(QStringLiteral("Minutes.htm"));

    QString error;
    QVERIFY2(HtmlWriter::Write(doc, page, QStringLiteral("Minutes & more"), &error),
             qPrintable(error));
    // A successful write must also leave the error text empty.
    QCOMPARE(error, QString());
    // QDir::Files lists no folders, so this shows the page is the only file beside the pictures'
    // folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList{"Minutes.htm"});
    // Pictures are numbered from 1 in document order, with an extension by format: the PNG fixture
    // becomes bullet1.png and the JPEG bullet2.jpg.
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("Minutes_files"))),
             (QStringList{"bullet1.png", "bullet2.jpg"}));
    // The original bytes, not a re-encoding.
    QCOMPARE(ReadTestFile(dir.filePath(QStringLiteral("Minutes_files/bullet1.png"))), png);
    QCOMPARE(ReadTestFile(dir.filePath(QStringLiteral("Minutes_files/bullet2.jpg"))), jpeg);

    const QString html = QString::fromUtf8(ReadTestFile(page));
    // "Minutes & more" must appear escaped as "Minutes &amp; more"; on failure the whole page is
    // printed.
    QVERIFY2(html.contains(QLatin1String("<title>Minutes &amp; more</title>")), qPrintable(html));
    QVERIFY(html.contains(QLatin1String("src=\"Minutes_files/bullet1.png\"")));
    QVERIFY(html.contains(QLatin1String("src=\"Minutes_files/bullet2.jpg\"")));
    QVERIFY(!html.contains(QLatin1String("<link")));
    QVERIFY(html.contains(QLatin1String("<a name=\"top\"")));
    // Inside the attribute the query's '&' is escaped too.
    QVERIFY(html.contains(QLatin1String("href=\"https://example.org/garden?x=1&amp;y=2\"")));
    // The document itself keeps its own picture names.
    QCOMPARE(picturesOf(doc).first().first, QStringLiteral("first picture"));

    // Reading the page back must give both pictures in order and byte for byte, the same text, the
    // same link target and bookmark, and the title unescaped.
    QTextDocument back;
    PageReader::ReadHtml(page, ReadTestFile(page), back);
    const auto pictures = picturesOf(back);
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures[0].second, png);
    QCOMPARE(pictures[1].second, jpeg);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QCOMPARE(anchorsOf(back, true), QStringList{"https://example.org/garden?x=1&y=2"});
    QCOMPARE(anchorsOf(back, false), QStringList{"top"});
    QCOMPARE(back.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Minutes & more"));
}

void TestHtmlWriter::pictureUsedTwiceIsWrittenOnce() {
    const QByteArray png = fixture(QStringLiteral("html/pic2.png"));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    insertPicture(cursor, doc, QStringLiteral("dot"), png);
    cursor.insertText(QStringLiteral(" and again "));
    QTextImageFormat again;
    again.setName(QStringLiteral("dot"));
    // A second image with the name "dot": no new bytes are stored, it refers to the first
    // picture's.
    cursor.insertImage(again);
    // A picture kept as a decoded image only (no bytes) is written as PNG.
    QImage bitmap(4, 3, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    // A QImage resource has no encoded bytes, so the writer has to encode this one itself.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bmp")), bitmap);
    QTextImageFormat third;
    third.setName(QStringLiteral("bmp"));
    cursor.insertImage(third);
    QTemporaryDir dir;

    QVERIFY(HtmlWriter::Write(doc, dir.filePath(QStringLiteral("p.html")), QStringLiteral("p")));
    // "dot" gets bullet1.png once for both of its uses and the decoded image takes the next
    // number, as a PNG.
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("p_files"))),
             (QStringList{"bullet1.png", "bullet2.png"}));
    // The size 4 by 3 shows bullet2.png is the blue bitmap and not a second copy of "dot".
    QCOMPARE(QImage(dir.filePath(QStringLiteral("p_files/bullet2.png"))).size(), QSize(4, 3));
    const QString html = QString::fromUtf8(ReadTestFile(dir.filePath(QStringLiteral("p.html"))));
    // Both uses of "dot" point at the one file.
    QCOMPARE(html.count(QLatin1String("src=\"p_files/bullet1.png\"")), 2);
}

void TestHtmlWriter::twoPagesInOneFolderKeepTheirOwnPictures() {
    const QByteArray red = pngOf(Qt::red);
    const QByteArray blue = pngOf(Qt::blue);
    QTemporaryDir dir;
    QTextDocument first;
    pictureDocument(first, red);
    // Both pages lie in one folder and each holds one picture, so both would be numbered
    // bullet1.png; the second write must not change what the first page shows.
    QVERIFY(HtmlWriter::Write(first, dir.filePath(QStringLiteral("first.htm")), QString()));
    QTextDocument second;
    pictureDocument(second, blue);
    QVERIFY(HtmlWriter::Write(second, dir.filePath(QStringLiteral("second.htm")), QString()));
    QCOMPARE(picturesOfPage(dir.filePath(QStringLiteral("first.htm"))), QList<QByteArray>{red});
    QCOMPARE(picturesOfPage(dir.filePath(QStringLiteral("second.htm"))), QList<QByteArray>{blue});
}

void TestHtmlWriter::filesTheExportDidNotMakeAreKept_data() {
    QTest::addColumn<QString>("taken");
    QTest::addColumn<bool>("asLink");  // a link to a file that does not exist yet
    // The first three rows put a file of the user's in the page's folder, at the name the first
    // picture would take and at the name the second would take.
    QTest::newRow("the user's bullet1.png") << "bullet1.png" << false;
    QTest::newRow("a file of the picture's name") << "Minutes_files/bullet1.png" << false;
    QTest::newRow("a file of the next name") << "Minutes_files/bullet2.jpg" << false;
    // A symbolic link at the first picture's name, leading to a file that does not exist; writing
    // through it would create that file.
    QTest::newRow("a link of the picture's name") << "Minutes_files/bullet1.png" << true;
}

void TestHtmlWriter::filesTheExportDidNotMakeAreKept() {
    QFETCH(QString, taken);
    QFETCH(bool, asLink);
    const QByteArray png = fixture(QStringLiteral("html/pic1.png"));
    const QByteArray jpeg = jpegOf(20, 10);
    QTextDocument doc;
    sampleDocument(doc, png, jpeg);
    QTemporaryDir dir;
    const QString takenPath = dir.filePath(taken);
    const QString linkTarget = dir.filePath(QStringLiteral("elsewhere.png"));
    const QByteArray own = pngOf(Qt::green);
    if (asLink) {
        // QFile::link makes no folders, so the pictures' folder is made first.
        QVERIFY(QDir().mkpath(QFileInfo(takenPath).absolutePath()));
        QVERIFY(QFile::link(linkTarget, takenPath));
    } else {
        WriteTestFile(takenPath, own);
    }

    QString error;
    const QString page = dir.filePath(QStringLiteral("Minutes.htm"));
    QVERIFY2(HtmlWriter::Write(doc, page, QString(), &error), qPrintable(error));
    // The link's target must still not exist, and a real file must keep the user's bytes.
    if (asLink)
        QVERIFY(!QFile::exists(linkTarget));
    else
        QCOMPARE(ReadTestFile(takenPath), own);
    // The page still shows the document's pictures, wherever the writer had to put them.
    QCOMPARE(picturesOfPage(page), (QList<QByteArray>{png, jpeg}));
}

void TestHtmlWriter::exportedAgainOverItself() {
    const QByteArray png = fixture(QStringLiteral("html/pic1.png"));
    const QByteArray jpeg = jpegOf(20, 10);
    QTextDocument doc;
    sampleDocument(doc, png, jpeg);
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("Minutes.htm"));
    QVERIFY(HtmlWriter::Write(doc, page, QString()));
    const QStringList first = filesIn(dir.filePath(QStringLiteral("Minutes_files")));
    // Writes the same document to the same page again while the folder holds the pictures of the
    // first write.
    QVERIFY(HtmlWriter::Write(doc, page, QString()));
    // The pictures written the first time serve again: nothing piles up.
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("Minutes_files"))), first);
    // The page of the second write still shows the right bytes.
    QCOMPARE(picturesOfPage(page), (QList<QByteArray>{png, jpeg}));
}

void TestHtmlWriter::pictureAddressesReadBack_data() {
    QTest::addColumn<QString>("page");
    // Page names whose characters need escaping in a src address, or with no extension; the reader
    // must find each picture file again from the address written.
    QTest::newRow("blanks and dots") << "Plan 1.2.htm";
    QTest::newRow("hash, percent and question mark") << "No #1 at 100% ?.htm";
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Grüße.html");
    QTest::newRow("no extension") << "Notes";
}

void TestHtmlWriter::pictureAddressesReadBack() {
    QFETCH(QString, page);
    const QByteArray png = fixture(QStringLiteral("html/pic1.png"));
    const QByteArray jpeg = jpegOf(20, 10);
    QTextDocument doc;
    sampleDocument(doc, png, jpeg);
    QTemporaryDir dir;
    QVERIFY(HtmlWriter::Write(doc, dir.filePath(page), QString()));
    QCOMPARE(picturesOfPage(dir.filePath(page)), (QList<QByteArray>{png, jpeg}));
}

void TestHtmlWriter::pageToAPipeHoldsItsPictures() {
    const QByteArray png = fixture(QStringLiteral("html/pic1.png"));
    const QByteArray jpeg = jpegOf(20, 10);
    QTextDocument doc;
    sampleDocument(doc, png, jpeg);
    QTemporaryDir dir;
    // The page's path is a named pipe, so the page can only be streamed into it.
    NamedPipe pipe(dir.filePath(QStringLiteral("page.htm")));
    QVERIFY(pipe.isOpen());

    QString error;
    QVERIFY2(HtmlWriter::Write(doc, dir.filePath(QStringLiteral("page.htm")),
                               QStringLiteral("Minutes"), &error),
             qPrintable(error));
    // The write must have gone into the pipe, which still stands at the page's path.
    QVERIFY(pipe.isStillAPipe());
    const QByteArray html = pipe.readWritten();
    QVERIFY2(html.contains("<title>Minutes</title>"), html.constData());
    // Nothing can lie beside a stream: the pictures travel inside the page.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{"page.htm"});
    // With their original bytes.
    for (const auto& [type, bytes] : {std::pair{"png", png}, {"jpeg", jpeg}}) {
        // Each picture is a data address with its own type, png or jpeg, holding the base64 of the
        // whole of its bytes and closed by the attribute's quote.
        const QByteArray address =
            "src=\"data:image/" + QByteArray(type) + ";base64," + bytes.toBase64() + '"';
        QVERIFY2(html.contains(address), type);
    }
}

void TestHtmlWriter::failureToWriteIsReported_data() {
    QTest::addColumn<QString>("folder");  // made a folder, so no file can take its name
    QTest::addColumn<QString>("file");    // made a file, so no folder can take its name
    QTest::addColumn<QString>("page");
    // The temporary folder has no "missing" subfolder, so the page's folder does not exist.
    QTest::newRow("page's folder missing") << QString() << QString() << "missing/page.htm";
    // A folder named page.htm stands where the page file should go.
    QTest::newRow("page name taken by a folder") << "page.htm" << QString() << "page.htm";
    // A file named page_files stands where the pictures' folder should go, so the page could be
    // written but its pictures could not.
    QTest::newRow("pictures' folder name taken by a file") << QString() << "page_files"
                                                           << "page.htm";
}

void TestHtmlWriter::failureToWriteIsReported() {
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, page);
    QTextDocument doc;
    // The document holds pictures, so the pictures' folder is needed in every row.
    sampleDocument(doc, fixture(QStringLiteral("html/pic1.png")), jpegOf(8, 8));
    QTemporaryDir dir;
    // An empty column means nothing is made for it.
    if (!folder.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir(folder));
    if (!file.isEmpty())
        WriteTestFile(dir.filePath(file), "not a folder");

    QString error;
    // Each failure, of the page or of the pictures' folder, gives false and a message with the
    // same opening.
    QVERIFY(!HtmlWriter::Write(doc, dir.filePath(page), QStringLiteral("t"), &error));
    QVERIFY2(error.startsWith(QLatin1String("cannot write ")), qPrintable(error));
}

void TestHtmlWriter::hyperlinkTargetsReadClean_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("target");
    // A raw line feed inside the attribute is dropped from the target, neither kept nor turned
    // into a blank: "a\nb" gives "ab".
    QTest::newRow("line feed") << QByteArray("<a href=\"https://example.org/a\nb\">x</a>")
                               << "https://example.org/ab";
    // Both bytes of CR LF are dropped.
    QTest::newRow("CR LF") << QByteArray("<a href=\"https://example.org/a\r\nb\">x</a>")
                           << "https://example.org/ab";
    // "&#10;" is a line feed as a character reference; it is dropped once decoded.
    QTest::newRow("character references")
        << QByteArray("<a href=\"mailto:a@b.org&#10;\">x</a>") << "mailto:a@b.org";
    // Blanks are not line breaks and stay in the target.
    QTest::newRow("blanks stay") << QByteArray("<a href=\"notes file.txt\">x</a>")
                                 << "notes file.txt";
}

void TestHtmlWriter::hyperlinkTargetsReadClean() {
    QFETCH(QByteArray, html);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QTextDocument doc;
    // The page exists only as these bytes; its path lies in an empty temporary folder.
    PageReader::ReadHtml(dir.filePath(QStringLiteral("p.html")), html, doc);
    QCOMPARE(anchorsOf(doc, true), QStringList{target});
}

void TestHtmlWriter::fixturePages() {
    // Pages from the html fixture folder, not ones HtmlWriter wrote here.
    const QString html = FormatFixturePath(QStringLiteral("html")) + QLatin1Char('/');
    QTextDocument links;
    PageReader::ReadHtml(html + "links.html", ReadTestFile(html + "links.html"), links);
    const QStringList targets = anchorsOf(links, true);
    // Only these targets and names are required; the fixture may hold more anchors.
    QVERIFY2(targets.contains(QStringLiteral("https://example.org/garden?x=1&y=2")),
             qPrintable(targets.join(' ')));
    QVERIFY(targets.contains(QStringLiteral("mailto:someone@example.org")));
    const QStringList bookmarks = anchorsOf(links, false);
    QVERIFY2(bookmarks.contains(QStringLiteral("top")), qPrintable(bookmarks.join(' ')));
    QVERIFY(bookmarks.contains(QStringLiteral("middle")));

    QTextDocument picture;
    PageReader::ReadHtml(html + "picture.html", ReadTestFile(html + "picture.html"), picture);
    const auto pictures = picturesOf(picture);
    QCOMPARE(pictures.size(), 2);
    // The bytes must decode as images, 64 by 48 and then 32 by 32, in document order.
    QCOMPARE(QImage::fromData(pictures[0].second).size(), QSize(64, 48));
    QCOMPARE(QImage::fromData(pictures[1].second).size(), QSize(32, 32));
}

QTEST_MAIN(TestHtmlWriter)
#include "tst_htmlwriter.moc"
