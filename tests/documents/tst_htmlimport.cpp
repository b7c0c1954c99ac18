/*
 * Checks that saving an imported HTML page embeds a picture only when its src names a real picture
 * file inside the page's own folder. Each run builds a temporary tree: page/ holds the page, two
 * copies of one small PNG, a non-picture file and a link, and a different PNG sits one level
 * above. The document is saved through DocumentStream and loaded again into a plain QTextDocument.
 * The outside picture's bytes must never be in the stream, and the inside picture must be there
 * exactly when the row expects it.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "documents/DocumentStream.h"
#include "documents/HtmlImportDocument.h"
#include "support/TestFiles.h"

namespace {

// Encodes a square RGB32 image of one colour as PNG; the colours and sizes used below keep the
// inside and outside pictures' bytes different, so a byte search in the stream tells which one was
// stored.
QByteArray pngOf(QRgb colour, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return PngBytes(image);
}

}  // namespace

// Pictures of an imported HTML page: only picture files inside the page's own folder.
class TestHtmlImport : public QObject {
    Q_OBJECT
private slots:
    void picturesComeOnlyFromThePagesFolder_data();
    void picturesComeOnlyFromThePagesFolder();
};

void TestHtmlImport::picturesComeOnlyFromThePagesFolder_data() {
    QTest::addColumn<QString>("source");  // %1: the temporary folder, which holds page/
    QTest::addColumn<bool>("loaded");
    QTest::newRow("beside the page") << "inside.png" << true;
    QTest::newRow("saved page's folder") << "page_files/inside.png" << true;
    QTest::newRow("dot segment inside") << "./page_files/inside.png" << true;
    QTest::newRow("up and out") << "../secret.png" << false;
    QTest::newRow("up and back in") << "page_files/../../secret.png" << false;
    QTest::newRow("absolute path") << "%1/secret.png" << false;
    QTest::newRow("file address") << "file://%1/secret.png" << false;
    QTest::newRow("remote address") << "http://127.0.0.1:9/secret.png" << false;
    QTest::newRow("host-relative address") << "//127.0.0.1/secret.png" << false;
    QTest::newRow("link inside pointing out") << "link.png" << false;
    QTest::newRow("not a picture") << "notes.png" << false;
    QTest::newRow("missing") << "nowhere.png" << false;
}

void TestHtmlImport::picturesComeOnlyFromThePagesFolder() {
    QFETCH(QString, source);
    QFETCH(bool, loaded);
    QTemporaryDir root;
    const QByteArray inside = pngOf(qRgb(10, 200, 30), 3);
    const QByteArray secret = pngOf(qRgb(250, 0, 0), 5);
    WriteTestFile(root.filePath("page/inside.png"), inside);
    WriteTestFile(root.filePath("page/page_files/inside.png"), inside);
    WriteTestFile(root.filePath("page/notes.png"), "root:x:0:0:not a picture\n");
    WriteTestFile(root.filePath("secret.png"), secret);
    QVERIFY(QFile::link(root.filePath("secret.png"), root.filePath("page/link.png")));
    const QString page = root.filePath("page/page.html");
    // Only the absolute-path and file-address rows carry %1; the temporary root is put in here
    // because its path is not known when the rows are built.
    const QString src = source.contains(QLatin1String("%1")) ? source.arg(root.path()) : source;

    HtmlImportDocument document(page);
    document.setHtml(QStringLiteral("<p>picture: <img src=\"%1\"></p>").arg(src));
    const QByteArray stream = DocumentStream::Save(document);
    QVERIFY(!stream.contains(secret));
    QCOMPARE(stream.contains(inside), loaded);
    // What was stored loads again as the same picture.
    QTextDocument reloaded;
    DocumentStream::Load(stream, reloaded);
    const QVariant picture = reloaded.resource(QTextDocument::ImageResource, QUrl(src));
    QCOMPARE(picture.toByteArray() == inside, loaded);
}

QTEST_MAIN(TestHtmlImport)
#include "tst_htmlimport.moc"
