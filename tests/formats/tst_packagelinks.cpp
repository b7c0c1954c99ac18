/*
 * Tests PackageLinks, which takes references to outside files out of .docx and .odt packages.
 * StripRelationships edits a relationships part, StripOpenDocumentLinks edits an OpenDocument XML
 * part checked against the names of the package's parts, and StripExternal rewrites a package file
 * on disk. Parts are built from the wrapping helpers and fixed Relationship openings below, and
 * the stripped bytes are compared exactly, so whatever is kept must come back unchanged.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "formats/PackageLinks.h"
#include "support/TestFiles.h"

namespace {

// Wraps relationship elements in a Relationships root in the package relationships namespace, as a
// .rels part holds them.
QByteArray relationshipsPart(const QByteArray& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           inside + "</Relationships>";
}

// Wraps content in office:text inside an OpenDocument content root that declares the office, text,
// draw and xlink prefixes.
QByteArray contentPart(const QByteArray& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><office:body><office:text>" +
           inside + "</office:text></office:body></office:document-content>";
}

// Opening of an image Relationship without Target: each row adds its own Target, TargetMode and
// end.
const QByteArray kImage =
    "<Relationship Id=\"rId5\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" ";
// The same opening for a hyperlink, which stays even when it points outside.
const QByteArray kLink =
    "<Relationship Id=\"rId6\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" ";

}  // namespace

// The links to outside files that come out of a .docx or .odt before LibreOffice sees it.
class TestPackageLinks : public QObject {
    Q_OBJECT
private slots:
    void relationships_data();
    void relationships();
    void openDocumentLinks_data();
    void openDocumentLinks();
    void packageIsChangedOnlyWhereItLinksOut();
    void fileThatIsNoPackageIsLeftAlone();
};

void TestPackageLinks::relationships_data() {
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<QByteArray>("stripped");
    // A picture inside the package: without TargetMode it is internal.
    const QByteArray internal = kImage + "Target=\"media/image1.png\"/>";
    // The external picture goes and the internal one after it is kept as it was.
    QTest::newRow("an external picture goes")
        << relationshipsPart(kImage + "Target=\"file:///etc/passwd\" TargetMode=\"External\"/>" +
                             internal)
        << relationshipsPart(internal);
    // "external" in lower case and a closing tag instead of a self-closing one still count; the
    // part is left with an empty root.
    QTest::newRow("whatever the letter case")
        << relationshipsPart(kImage +
                             "Target=\"/etc/passwd\" TargetMode=\"external\"></Relationship>")
        << relationshipsPart("");
    // An external hyperlink to a file is kept byte for byte.
    QTest::newRow("a hyperlink stays")
        << relationshipsPart(kLink +
                             "Target=\"file:///home/me/notes.pdf\" TargetMode=\"External\"/>")
        << relationshipsPart(kLink +
                             "Target=\"file:///home/me/notes.pdf\" TargetMode=\"External\"/>");
    QTest::newRow("parts of the package stay")
        << relationshipsPart(internal) << relationshipsPart(internal);
}

void TestPackageLinks::relationships() {
    QFETCH(QByteArray, part);
    QFETCH(QByteArray, stripped);
    // The result is an optional; a part that was read must come back as a value equal to the
    // expected bytes.
    QCOMPARE(PackageLinks::StripRelationships(part), std::optional<QByteArray>(stripped));
}

void TestPackageLinks::openDocumentLinks_data() {
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<QByteArray>("stripped");
    // Only the xlink:href attribute goes; the element and its other attributes stay.
    QTest::newRow("a file: address goes")
        << contentPart("<draw:image xlink:href=\"file:///etc/passwd\" xlink:type=\"simple\"/>")
        << contentPart("<draw:image xlink:type=\"simple\"/>");
    // A relative name leading above the package root.
    QTest::newRow("a name above the package goes")
        << contentPart("<draw:image xlink:href=\"../secret.png\"/>")
        << contentPart("<draw:image/>");
    // Single quotes are read as well; a relative name not among the parts goes.
    QTest::newRow("a name beside it that is no part goes")
        << contentPart("<draw:image xlink:href='secret.png'/>") << contentPart("<draw:image/>");
    QTest::newRow("a part stays") << contentPart("<draw:image xlink:href=\"Pictures/a.png\"/>")
                                  << contentPart("<draw:image xlink:href=\"Pictures/a.png\"/>");
    // "./Object 1" stays; the parts hold "Object 1/content.xml" under that name.
    QTest::newRow("an embedded object stays")
        << contentPart("<draw:object xlink:href=\"./Object 1\"/>")
        << contentPart("<draw:object xlink:href=\"./Object 1\"/>");
    // A text:a hyperlink keeps its file: address.
    QTest::newRow("a hyperlink stays")
        << contentPart("<text:p><text:a xlink:href=\"file:///home/me/a.pdf\">a</text:a></text:p>")
        << contentPart("<text:p><text:a xlink:href=\"file:///home/me/a.pdf\">a</text:a></text:p>");
    // The look-alike text lies inside draw:name's value, so it is no attribute and stays; the real
    // href after it goes.
    QTest::newRow("a look-alike inside another value is not taken for it")
        << contentPart(
               "<draw:image draw:name=\" xlink:href='Pictures/a.png'\" "
               "xlink:href=\"file:///etc/passwd\"/>")
        << contentPart("<draw:image draw:name=\" xlink:href='Pictures/a.png'\"/>");
    // The prefix l is bound to the xlink namespace, so attributes are matched by namespace and not
    // by prefix text.
    QTest::newRow("any prefix of the namespace")
        << contentPart(
               "<draw:image xmlns:l=\"http://www.w3.org/1999/xlink\" "
               "l:href=\"/etc/passwd\"/>")
        << contentPart("<draw:image xmlns:l=\"http://www.w3.org/1999/xlink\"/>");
}

void TestPackageLinks::openDocumentLinks() {
    QFETCH(QByteArray, part);
    QFETCH(QByteArray, stripped);
    // The names of the package's parts that each href is checked against.
    const QSet<QString> parts{"content.xml", "Pictures/a.png", "Object 1/content.xml"};
    QCOMPARE(PackageLinks::StripOpenDocumentLinks(part, parts),
             std::optional<QByteArray>(stripped));
    // Cutting off the last five bytes breaks the root's closing tag, so the part is not
    // well-formed and no value comes back.
    QVERIFY(!PackageLinks::StripOpenDocumentLinks(part.left(part.size() - 5), parts));
}

void TestPackageLinks::packageIsChangedOnlyWhereItLinksOut() {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.odt"));
    // The manifest declares xlink but holds no href, so it must come back unchanged.
    const QByteArray manifest = "<?xml version=\"1.0\"?><m xmlns:xlink=\"x\"/>";
    // Four entries: the OpenDocument mimetype, the manifest, a content part with an absolute href,
    // and a relationships part with an external picture.
    WriteZipTestFile(path,
                     {{"mimetype", "application/vnd.oasis.opendocument.text"},
                      {"META-INF/manifest.xml", manifest},
                      {"content.xml", contentPart("<draw:image xlink:href=\"/etc/passwd\"/>")},
                      {"word/_rels/document.xml.rels",
                       relationshipsPart(kImage + "Target=\"/x\" TargetMode=\"External\"/>")}});
    QString error;
    QVERIFY2(PackageLinks::StripExternal(path, &error), qPrintable(error));
    const auto entries = ReadZipTestFile(path);
    // The entries keep their count and order, and the mimetype its name and bytes in first place.
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0],
             (QPair<QString, QByteArray>("mimetype", "application/vnd.oasis.opendocument.text")));
    QCOMPARE(entries[1].second, manifest);
    QCOMPARE(entries[2].second, contentPart("<draw:image/>"));
    // The relationships part is stripped by its name, even inside an .odt package.
    QCOMPARE(entries[3].second, relationshipsPart(""));
}

void TestPackageLinks::fileThatIsNoPackageIsLeftAlone() {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.doc"));
    // Bytes that are not a zip package: StripExternal still succeeds and leaves the file byte for
    // byte.
    WriteTestFile(path, "\xD0\xCF\x11\xE0 a Word 97 file");
    QVERIFY(PackageLinks::StripExternal(path));
    QCOMPARE(ReadTestFile(path), QByteArray("\xD0\xCF\x11\xE0 a Word 97 file"));
}

QTEST_GUILESS_MAIN(TestPackageLinks)
#include "tst_packagelinks.moc"
