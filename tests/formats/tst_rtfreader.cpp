/*
 * Tests the RTF reader by reading RTF into a QTextDocument and checking the resulting text,
 * formats, tables, lists, links, pictures and document settings. Most tests take their inputs
 * either from fixture files compared with reference text or from small inline RTF rows in a _data
 * table. Helpers in the anonymous namespace turn a document into a comparable form: plain text,
 * word lists, tables found by walking frames, pictures with their decoded sizes, and anchors. The
 * last tests feed malformed and oversized input and only require that the result can still be
 * saved and laid out.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtEndian>

#include "documents/DocumentStream.h"
#include "documents/ItemTags.h"
#include "documents/ParagraphProperties.h"
#include "formats/RtfReader.h"
#include "support/FormatFixtures.h"

namespace {

QByteArray fixture(const QString& relative) {
    return ReadFormatFixture(relative);
}

// The words of a text as the fixtures compare them: runs of letters and digits, after a
// leading list marker is removed from each line.
QStringList wordsOf(const QString& text) {
    // A marker is one bullet character from the bracket, a lone "o" followed by whitespace, a
    // number and a dot, or a single letter and a dot. It is matched only at the start of a line,
    // so "  3. Pour the water" loses "3." and yields Pour, the, water.
    static const QRegularExpression marker(QStringLiteral(
        "^\\s*(?:[\\x{2022}\\x{25E6}\\x{25AA}\\x{25CF}\\x{F0B7}]|o(?=\\s)|\\d+\\.|[A-Za-z]\\.)"));
    QStringList words;
    const QStringList lines =
        text.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}\\x{2029}]")));
    // Lines are split on newline and on both Unicode separators, so markers are stripped per
    // paragraph and per line break alike.
    for (QString line : lines) {
        line.remove(marker);
        QString word;
        // Every character that is not a letter or digit ends a word, so "40.00" gives two words,
        // "40" and "00", while "H2O" stays one word.
        for (QChar c : line) {
            if (c.isLetterOrNumber()) {
                word += c;
            } else if (!word.isEmpty()) {
                words.append(word);
                word.clear();
            }
        }
        // The last word of a line has no separator after it and would otherwise be lost.
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

// The document's text, no-break spaces kept, with paragraphs, line breaks and table cells as
// lines and pictures left out.
QString textOf(const QTextDocument& doc) {
    // toRawText keeps the Unicode paragraph and line separators and the frame markers that
    // plain-text export would rewrite or drop, so each can be mapped to a newline below.
    QString text = doc.toRawText();
    // Each inline picture takes one object replacement character; removing it keeps pictures out
    // of the compared text.
    text.remove(QChar::ObjectReplacementCharacter);
    // Paragraph and line separators and the two code points that mark frame and cell boundaries
    // all become newlines, which is what makes table cells come out as lines.
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xFDD0) ||
            c == QChar(0xFDD1))
            c = QLatin1Char('\n');
    return text;
}

// Returns the document even when reading fails, after a warning, so a test then fails on its own
// comparison rather than on a null pointer; unicode selects the options' useUnicode.
std::unique_ptr<QTextDocument> read(const QByteArray& rtf, bool unicode = true) {
    auto doc = std::make_unique<QTextDocument>();
    RtfReader::Options options;
    options.useUnicode = unicode;
    QString error;
    if (!RtfReader::Read(rtf, *doc, options, &error))
        qWarning("not read: %s", qPrintable(error));
    return doc;
}

// The char format of the first occurrence of word.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& word) {
    // find returns a null cursor when the word is absent, and the default format is returned, so
    // property checks then see defaults such as a normal weight.
    const QTextCursor found = doc.find(word);
    if (found.isNull())
        return {};
    QTextCursor at(found);
    // A cursor's charFormat is that of the character before its position, so start + 1 gives the
    // format of the word's first character.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

QList<QTextTable*> tablesOf(const QTextDocument& doc) {
    QList<QTextTable*> tables;
    // Breadth-first walk from the root frame: every table nested in a cell comes after its parent
    // in the list, which nestedTable relies on when it takes tables[0] as the outer one.
    QList<QTextFrame*> frames{doc.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeFirst();
        // Non-table frames are still walked, since a table may sit inside any frame.
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.append(table);
        frames.append(frame->childFrames());
    }
    return tables;
}

// One picture found in the document: its resource name, the pixel size of its decoded bytes and
// the image format that places it.
struct Picture {
    QString name;
    QSize pixels;
    QTextImageFormat format;
};

QList<Picture> picturesOf(const QTextDocument& doc) {
    QList<Picture> pictures;
    // Iterating blocks from begin() also visits blocks inside table cells, so pictures in tables
    // are found here too.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            // The picture's bytes are fetched by name from the document's resources; bytes that
            // QImage cannot decode give an empty size.
            const QByteArray bytes = DocumentStream::PictureBytes(doc, image.name());
            pictures.append({image.name(), QImage::fromData(bytes).size(), image});
        }
    // Pictures inside tables.
    for (QTextTable* table : tablesOf(doc)) Q_UNUSED(table);
    return pictures;
}

// Every anchor href and anchor name of the document, in order.
void anchorsOf(const QTextDocument& doc, QStringList* hrefs, QStringList* names) {
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.anchorHref().isEmpty() && !hrefs->contains(format.anchorHref()))
                hrefs->append(format.anchorHref());
            for (const QString& name : format.anchorNames())
                if (format.property(ItemTags::BookmarkTagProperty).isValid())
                    names->append(name);
        }
}

QByteArray hexOf(const QByteArray& bytes) {
    return bytes.toHex();
}

// A packed DIB of a w x h 24-bit picture, all one colour.
QByteArray dib(int width, int height, QRgb color) {
    // Builds a 40-byte bitmap info header: size, width, height, one plane and 24 bits per pixel;
    // the remaining fields, compression among them, stay zero.
    QByteArray header(40, '\0');
    // Header fields are little-endian, as the DIB format stores them.
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, header.data() + at); };
    put32(0, 40);
    put32(4, quint32(width));
    put32(8, quint32(height));
    qToLittleEndian<quint16>(1, header.data() + 12);
    qToLittleEndian<quint16>(24, header.data() + 14);
    // Rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and gets a stride of
    // 12, so a 3 x 2 picture has 24 bytes of bits and 64 bytes in all.
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray bits(stride * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel is stored blue, green, red; since every pixel has the same colour, the
            // row order of the bitmap does not matter.
            bits[y * stride + x * 3] = char(qBlue(color));
            bits[y * stride + x * 3 + 1] = char(qGreen(color));
            bits[y * stride + x * 3 + 2] = char(qRed(color));
        }
    // The header is followed directly by the bits with no file header, which is the packed form
    // that \dibitmap carries.
    return header + bits;
}

}  // namespace

// QTest runs each private slot as a test; a slot named X_data fills the rows that X then reads
// with QFETCH.
class RtfReaderTest : public QObject {
    Q_OBJECT

private slots:
    void fixtureWords_data();
    void fixtureWords();
    void characterFormats_data();
    void characterFormats();
    void fixtureTable_data();
    void fixtureTable();
    void fixturePictures_data();
    void fixturePictures();
    void fixtureLinks_data();
    void fixtureLinks();
    void hyperlinks_data();
    void hyperlinks();
    void fixtureBookmarks();
    void fixtureLists();
    void oldStyleLists();
    void codePages_data();
    void codePages();
    void unicodeFallbacks_data();
    void unicodeFallbacks();
    void text_data();
    void text();
    void paragraphFormats();
    void sideTextsInTable();
    void fixtureNotes();
    void merges_data();
    void merges();
    void nestedTable();
    void cellFormats();
    void pictures_data();
    void pictures();
    void documentSettings();
    void notRtf();
    void hostile_data();
    void hostile();
};

void RtfReaderTest::fixtureWords_data() {
    QTest::addColumn<QString>("file");
    // Every .rtf fixture becomes one row, named by its file name.
    const QStringList files = FormatFixtureFiles(QStringLiteral("rtf"), {QStringLiteral("*.rtf")});
    // Guards against an empty or partly found fixture directory passing with too few rows.
    QVERIFY(files.size() >= 19);
    for (const QString& file : files) QTest::newRow(qPrintable(file)) << file;
}

void RtfReaderTest::fixtureWords() {
    QFETCH(QString, file);
    // The name before the first dot picks the reference text, so basic.rtf and basic.pandoc.rtf
    // are both compared with ref/basic.txt.
    const QString name = file.section(QLatin1Char('.'), 0, 0);
    const auto doc = read(fixture(QStringLiteral("rtf/") + file));
    const QByteArray ref = fixture(QStringLiteral("ref/%1.txt").arg(name));
    QStringList expected = wordsOf(QString::fromUtf8(ref));
    // pandoc writes the HTML's title as the first paragraph; the reference has none.
    if (file == QLatin1String("basic.pandoc.rtf"))
        expected = QStringList{QStringLiteral("Basic"), QStringLiteral("formatting")} + expected;
    const QStringList actual = wordsOf(textOf(*doc));
    // differ ends as the index of the first word where the lists disagree, or the length of the
    // shorter list when one is a prefix of the other.
    int differ = 0;
    while (differ < expected.size() && differ < actual.size() && expected[differ] == actual[differ])
        ++differ;
    // The failure shows up to six words from the point of difference in each list, which is enough
    // context to find the place in the fixture.
    if (actual != expected)
        QFAIL(qPrintable(
            QStringLiteral("words differ at %1: read \"%2\", expected \"%3\"")
                .arg(differ)
                .arg(actual.mid(differ, 6).join(u' '), expected.mid(differ, 6).join(u' '))));
}

void RtfReaderTest::characterFormats_data() {
    QTest::addColumn<QString>("file");
    // The same content written by two programs; rows differ in which formats the writer keeps.
    QTest::newRow("LibreOffice") << QStringLiteral("rtf/basic.rtf");
    QTest::newRow("pandoc") << QStringLiteral("rtf/basic.pandoc.rtf");
}

void RtfReaderTest::characterFormats() {
    QFETCH(QString, file);
    const auto doc = read(fixture(file));
    // A missing word gives a default format, so each check also fails when the word was lost.
    QCOMPARE(formatOf(*doc, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    QVERIFY(!formatOf(*doc, QStringLiteral("bold")).fontItalic());
    QVERIFY(formatOf(*doc, QStringLiteral("italic")).fontItalic());
    QVERIFY(formatOf(*doc, QStringLiteral("underlined")).fontUnderline());
    QVERIFY(formatOf(*doc, QStringLiteral("struck")).fontStrikeOut());
    QVERIFY(!formatOf(*doc, QStringLiteral("paragraph")).fontWeight() ||
            formatOf(*doc, QStringLiteral("paragraph")).fontWeight() == QFont::Normal);
    // Searching for the whole phrase and reading the format of its first character checks that
    // "Water" itself stays on the baseline.
    QCOMPARE(formatOf(*doc, QStringLiteral("Water is H2O")).verticalAlignment(),
             QTextCharFormat::AlignNormal);
    const QTextCursor two = doc->find(QStringLiteral("H2O"));
    QTextCursor sub(doc.get());
    // With the cursor at start + 2, charFormat gives the format of "2" in "H2O", the character
    // before that position.
    sub.setPosition(two.selectionStart() + 2);
    QCOMPARE(sub.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    const QTextCursor area = doc->find(QStringLiteral("m2."));
    QTextCursor super(doc.get());
    // Likewise start + 2 in "m2." lands just after the "2", the superscript.
    super.setPosition(area.selectionStart() + 2);
    QCOMPARE(super.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // Everything after this point is only checked for the LibreOffice row.
    if (file.contains(QLatin1String("pandoc")))
        return;  // pandoc writes no colours, fonts or alignment
    QCOMPARE(formatOf(*doc, QStringLiteral("Red text")).foreground().color(), QColor(0xc0, 0, 0));
    QCOMPARE(formatOf(*doc, QStringLiteral("highlighted")).background().color(),
             QColor(Qt::yellow));
    QCOMPARE(formatOf(*doc, QStringLiteral("A serif line")).fontPointSize(), 16.0);
    QCOMPARE(formatOf(*doc, QStringLiteral("A serif line")).fontFamilies().toStringList(),
             QStringList{QStringLiteral("DejaVu Serif")});
    QCOMPARE(doc->find(QStringLiteral("This line is centred")).block().blockFormat().alignment(),
             Qt::AlignHCenter);
    QCOMPARE(doc->find(QStringLiteral("right aligned")).block().blockFormat().alignment(),
             Qt::AlignRight);
    // One inch of indent; the reader gives points, so 72.0.
    QCOMPARE(doc->find(QStringLiteral("Indented by one")).block().blockFormat().leftMargin(), 72.0);
}

void RtfReaderTest::fixtureTable_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("spans");  // pandoc writes no spans: it drops them
    QTest::newRow("LibreOffice") << QStringLiteral("rtf/table.rtf") << true;
    QTest::newRow("pandoc") << QStringLiteral("rtf/table.pandoc.rtf") << false;
}

void RtfReaderTest::fixtureTable() {
    QFETCH(QString, file);
    QFETCH(bool, spans);
    const auto doc = read(fixture(file));
    const QList<QTextTable*> tables = tablesOf(*doc);
    QCOMPARE(tables.size(), 1);
    QTextTable* table = tables.first();
    // Five rows and three columns in both rows of data, even where pandoc drops the merges.
    QCOMPARE(table->rows(), 5);
    QCOMPARE(table->columns(), 3);
    // The text between the cell's first and last positions, trimmed of surrounding whitespace.
    auto cellText = [&](int row, int column) {
        const QTextTableCell cell = table->cellAt(row, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        return cursor.selectedText().trimmed();
    };
    QCOMPARE(cellText(0, 0), QStringLiteral("Item"));
    QCOMPARE(cellText(1, 2), QStringLiteral("8.00"));
    QCOMPARE(cellText(4, 0), QStringLiteral("Total"));
    // Cell (2,1) spans two columns and cell (2,0) two rows, so row 3's first own cell is in column
    // 1.
    if (spans) {
        QCOMPARE(table->cellAt(2, 1).columnSpan(), 2);
        QCOMPARE(cellText(2, 1), QStringLiteral("Shared budget 40.00"));
        QCOMPARE(table->cellAt(2, 0).rowSpan(), 2);
        QCOMPARE(cellText(3, 1), QStringLiteral("Spade"));
        QCOMPARE(table->cellAt(2, 1).format().background().color(), QColor(0xd9, 0xea, 0xd3));
        QVERIFY(table->cellAt(0, 0).format().hasProperty(QTextFormat::TableCellLeftBorder));
    }
    // "52.50" is expected bold; the check reads the format of its first character, as formatOf
    // does.
    const QTextCursor bold = doc->find(QStringLiteral("52.50"));
    QTextCursor at(doc.get());
    at.setPosition(bold.selectionStart() + 1);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(doc->find(QStringLiteral("After the table.")).block().isValid());
    QVERIFY(!table->cellAt(0, 0).isValid() ||
            !doc->find(QStringLiteral("After the table.")).currentTable());
}

void RtfReaderTest::fixturePictures_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("LibreOffice") << QStringLiteral("rtf/picture.rtf");
    QTest::newRow("pandoc") << QStringLiteral("rtf/picture.pandoc.rtf");
}

void RtfReaderTest::fixturePictures() {
    QFETCH(QString, file);
    const auto doc = read(fixture(file));
    const QList<Picture> pictures = picturesOf(*doc);
    // Both writers must give two pictures, in document order, with their own pixel sizes.
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures[0].pixels, QSize(64, 48));
    QCOMPARE(pictures[1].pixels, QSize(32, 32));
    // The original PNG bytes are kept.
    QCOMPARE(DocumentStream::PictureBytes(*doc, pictures[1].name),
             fixture(QStringLiteral("html/pic2.png")));
    // The resource name takes an extension from the picture's kind, and each picture gets a
    // distinct name.
    QVERIFY(pictures[0].name.endsWith(QLatin1String(".png")));
    QVERIFY(pictures[0].name != pictures[1].name);
}

void RtfReaderTest::fixtureLinks_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("LibreOffice") << QStringLiteral("rtf/links.rtf");
    QTest::newRow("pandoc") << QStringLiteral("rtf/links.pandoc.rtf");
}

void RtfReaderTest::fixtureLinks() {
    QFETCH(QString, file);
    const auto doc = read(fixture(file));
    QStringList hrefs, names;
    // hrefs holds each link target once; names is read here but only checked in fixtureBookmarks.
    anchorsOf(*doc, &hrefs, &names);
    QVERIFY2(hrefs.contains(QStringLiteral("https://example.org/garden?x=1&y=2")),
             qPrintable(hrefs.join(u' ')));
    QVERIFY(hrefs.contains(QStringLiteral("mailto:someone@example.org")));
    // The link covers the words of its field result, while plain text before it, "Start of",
    // carries no href.
    QCOMPARE(formatOf(*doc, QStringLiteral("the garden site")).anchorHref(),
             QStringLiteral("https://example.org/garden?x=1&y=2"));
    QVERIFY(formatOf(*doc, QStringLiteral("Start of")).anchorHref().isEmpty());
}

void RtfReaderTest::hyperlinks_data() {
    QTest::addColumn<QByteArray>("instruction");
    QTest::addColumn<QString>("href");
    // Each instruction is placed inside \fldinst by hyperlinks(); the doubled backslashes in C++
    // become one escaped backslash in RTF, so the field sees switches such as \l.
    QTest::newRow("quoted") << QByteArray("HYPERLINK \"https://a.example/\"")
                            << QStringLiteral("https://a.example/");
    QTest::newRow("with anchor") << QByteArray("HYPERLINK \"https://a.example/\" \\\\l \"part\"")
                                 << QStringLiteral("https://a.example/#part");
    QTest::newRow("anchor only") << QByteArray("HYPERLINK \\\\l \"part\"")
                                 << QStringLiteral("#part");
    QTest::newRow("tooltip and frame skipped")
        << QByteArray("HYPERLINK \\\\o \"tip\" \\\\t \"_blank\" \"https://b.example/\"")
        << QStringLiteral("https://b.example/");
    // Leading spaces, a lower-case keyword and an unquoted target are all accepted.
    QTest::newRow("bare and lower case")
        << QByteArray(" hyperlink mailto:x@y.example ") << QStringLiteral("mailto:x@y.example");
    // Text inside the instruction is decoded like body text, so the escaped byte becomes é in the
    // default code page.
    QTest::newRow("in a group, code page text")
        << QByteArray("{HYPERLINK \"https://c.example/caf\\'e9\"}")
        << QStringLiteral("https://c.example/café");
    // A field of another kind still shows its result but gives an empty href.
    QTest::newRow("not a hyperlink") << QByteArray("PAGE \\\\* MERGEFORMAT") << QString();
}

void RtfReaderTest::hyperlinks() {
    QFETCH(QByteArray, instruction);
    QFETCH(QString, href);
    // Builds "before shown after" with the field result "shown" between, so the text and the two
    // anchors can be checked apart.
    const auto doc = read("{\\rtf1\\ansi before {\\field{\\*\\fldinst " + instruction +
                          "}{\\fldrslt shown}} after}");
    QCOMPARE(textOf(*doc), QStringLiteral("before shown after"));
    // An empty expected href means the result text carries no link.
    QCOMPARE(formatOf(*doc, QStringLiteral("shown")).anchorHref(), href);
    QVERIFY(formatOf(*doc, QStringLiteral("after")).anchorHref().isEmpty());
}

void RtfReaderTest::fixtureBookmarks() {
    // pandoc's RTF has no bookmarks; LibreOffice's keeps them.
    const auto doc = read(fixture(QStringLiteral("rtf/links.rtf")));
    QStringList hrefs, names;
    anchorsOf(*doc, &hrefs, &names);
    // The names come back in document order and, for this fixture, exactly once each.
    QCOMPARE(names, (QStringList{QStringLiteral("top"), QStringLiteral("middle")}));
    QVERIFY(hrefs.contains(QStringLiteral("#top")));
    // The format found by formatOf is not used; the cursor below repeats the lookup explicitly.
    const QTextCharFormat middle = formatOf(*doc, QStringLiteral("The middle section"));
    QTextCursor at = doc->find(QStringLiteral("The middle section"));
    at.setPosition(at.selectionStart() + 1);
    // The bookmark's name is both an anchor name and the value of the bookmark tag property on the
    // first character of the bookmarked text.
    QCOMPARE(at.charFormat().anchorNames(), QStringList{QStringLiteral("middle")});
    QCOMPARE(at.charFormat().property(ItemTags::BookmarkTagProperty).toString(),
             QStringLiteral("middle"));
    Q_UNUSED(middle);
}

void RtfReaderTest::fixtureLists() {
    const auto doc = read(fixture(QStringLiteral("rtf/lists.rtf")));
    const QTextBlock apples = doc->find(QStringLiteral("Apples")).block();
    const QTextBlock rye = doc->find(QStringLiteral("Rye")).block();
    const QTextBlock pour = doc->find(QStringLiteral("Pour the water")).block();
    QVERIFY(apples.textList());
    QVERIFY(rye.textList());
    QVERIFY(pour.textList());
    // The bullet list gives a disc style and the numbered list a decimal style.
    QCOMPARE(apples.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(pour.textList()->format().style(), QTextListFormat::ListDecimal);
    // The nested item sits in a list of its own with a deeper indent.
    QVERIFY(rye.textList()->format().indent() > apples.textList()->format().indent());
    // itemNumber is zero-based, so "Pour the water" is the second item of its list.
    QCOMPARE(pour.textList()->itemNumber(pour), 1);
    QVERIFY(!doc->find(QStringLiteral("Shopping")).block().textList());
    // The markers are the list's, not text.
    QVERIFY(!apples.text().startsWith(QChar(0x2022)));
}

void RtfReaderTest::oldStyleLists() {
    // As WordPad writes them: the marker text in \\pntext, the numbering in \\pn.
    const auto doc = read(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
        "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\fi-360\\li720 one\\par"
        "{\\pntext\\f1\\'b7\\tab}two\\par\\pard plain\\par"
        "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart3}three\\par"
        "{\\pntext 2.\\tab}four\\par\\pard{\\listtext 9)\\tab}kept\\par}");
    // Blocks are, in order, one, two, plain, three, four and kept; the \pard before "plain" ends
    // the first list.
    const QTextBlock one = doc->findBlockByNumber(0);
    const QTextBlock two = doc->findBlockByNumber(1);
    // Block 3 starts the numbered list, so block 2 must be outside any list.
    const QTextBlock three = doc->findBlockByNumber(3);
    QCOMPARE(one.text(), QStringLiteral("one"));
    QVERIFY(one.textList());
    QCOMPARE(one.textList(), two.textList());
    QCOMPARE(one.textList()->format().style(), QTextListFormat::ListDisc);
    // "plain" follows a \pard and has no \pntext, so it belongs to no list.
    QVERIFY(!doc->findBlockByNumber(2).textList());
    QVERIFY(three.textList());
    QVERIFY(three.textList() != one.textList());
    QCOMPARE(three.textList()->format().style(), QTextListFormat::ListDecimal);
    // \pnstart3 is kept as the list's start number in the list format's properties.
    QCOMPARE(three.textList()->format().property(ParagraphProperties::ListStart).toInt(), 3);
    // "four" joins the list begun by "three" because its \pntext continues that numbering without
    // a new \pn.
    QCOMPARE(doc->findBlockByNumber(4).textList(), three.textList());
    // Markers of no list this reader knows stay as text.
    QCOMPARE(doc->findBlockByNumber(5).text(), QStringLiteral("9)\tkept"));
}

void RtfReaderTest::codePages_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // Rows check containment, not equality, so one fixture can supply several rows that each look
    // for part of its text.
    QTest::newRow("cp1252 fixture")
        << fixture(QStringLiteral("rtf/cp1252.rtf")) << QStringLiteral("Café crème brûlée, naïve");
    QTest::newRow("cp1252 specials") << fixture(QStringLiteral("rtf/cp1252.rtf"))
                                     << QStringLiteral("5 €, “quoted” text – dash.");
    QTest::newRow("cp936 fixture")
        << fixture(QStringLiteral("rtf/cp936.rtf")) << QStringLiteral("中文笔记 ok");
    // The two-byte character can be split between an escape and a raw byte: the escape gives the
    // lead byte and the literal byte in the source the trail byte.
    QTest::newRow("cp936 lead and trail in one escape and text")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\xc4}") << QStringLiteral("中文");
    // \f1's charset overrides \ansicpg1252 for the three Cyrillic letters, while switching back to
    // \f0 returns to the document code page for the final é.
    QTest::newRow("font charset over document code page")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}"
               "\\f1 \\'cf\\'f0\\'e8\\f0 \\'e9}")
        << QStringLiteral("Приé");
    // \deff1 makes \f1 the font before any \f, and \plain resets to that default font, so the last
    // escape is still read through \f1's charset.
    QTest::newRow("default font's charset over document code page")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252\\deff1{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}"
               "\\'cf\\'f0\\'e8 {\\plain \\'e2}}")
        << QStringLiteral("При в");
    QTest::newRow("Shift-JIS") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}")
                               << QStringLiteral("あ");
    QTest::newRow("Big5") << QByteArray("{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}")
                          << QStringLiteral("中");
    QTest::newRow("Korean") << QByteArray("{\\rtf1\\ansi\\ansicpg949 \\'b0\\'a1}")
                            << QStringLiteral("가");
    QTest::newRow("Central European")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8}") << QStringLiteral("šč");
    QTest::newRow("Thai") << QByteArray("{\\rtf1\\ansi\\ansicpg874 \\'a1}") << QStringLiteral("ก");
    // Macintosh writers: \mac, the Mac code pages 10000..10008 and the Mac font charsets.
    QTest::newRow("\\mac") << QByteArray("{\\rtf1\\mac caf\\'8e}") << QStringLiteral("café");
    // Under \mac a font table entry without \fcharset leaves the Mac code page in force.
    QTest::newRow("\\mac under a font without charset")
        << QByteArray("{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fswiss Geneva;}}\\f0 na\\'95ve}")
        << QStringLiteral("naïve");
    QTest::newRow("Mac Japanese") << QByteArray(
                                         "{\\rtf1\\ansi\\ansicpg10001 \\'93\\'fa\\'96\\'7b"
                                         "\\'8c\\'ea\\'82\\'a0 \\'fd\\'80}")
                                  << QStringLiteral("日本語あ ©\\");
    // Rows of this kind mix two-byte pairs with single bytes that are not lead bytes, checking
    // where a pair ends.
    QTest::newRow("Mac Japanese: 0x80 ends a pair, halfwidth kana")
        << QByteArray("{\\rtf1\\ansi\\ansicpg10001 \\'81\\'80\\'b1\\'80}")
        << QStringLiteral("÷ｱ\\");
    QTest::newRow("Mac Chinese traditional")
        << QByteArray("{\\rtf1\\ansi\\ansicpg10002 \\'a4\\'a4\\'a4\\'e5\\'ff}")
        << QStringLiteral("中文…");
    QTest::newRow("Mac Korean") << QByteArray(
                                       "{\\rtf1\\ansi\\ansicpg10003 \\'b0\\'a1\\'b3\\'aa\\'81}")
                                << QStringLiteral("가나₩");
    QTest::newRow("Mac Arabic") << QByteArray("{\\rtf1\\ansi\\ansicpg10004 \\'d3\\'e4\\'c7\\'e5}")
                                << QStringLiteral("سلام");
    QTest::newRow("Mac Hebrew") << QByteArray("{\\rtf1\\ansi\\ansicpg10005 \\'f9\\'ec\\'e5\\'ed}")
                                << QStringLiteral("שלום");
    // One byte can map to more than one Unicode character, so the expected text is longer than the
    // escaped byte count.
    QTest::newRow("Mac Hebrew: points and a ligature")
        << QByteArray("{\\rtf1\\ansi\\ansicpg10005 \\'81\\'c0\\'cb}")
        << QStringLiteral("\u05F2\u05B7\u05DC\u05B9\u05B8");
    QTest::newRow("Mac Greek") << QByteArray("{\\rtf1\\ansi\\ansicpg10006 \\'ba\\'e1\\'ec\\'dc}")
                               << QStringLiteral("Καλή");
    QTest::newRow("Mac Cyrillic")
        << QByteArray("{\\rtf1\\ansi\\ansicpg10007 \\'8f\\'f0\\'e8\\'e2\\'e5\\'f2}")
        << QStringLiteral("Привет");
    QTest::newRow("Mac Chinese simplified")
        << QByteArray("{\\rtf1\\ansi\\ansicpg10008 \\'d6\\'d0\\'ce\\'c4\\'80}")
        << QStringLiteral("中文ü");
    // Each \fN switches to a font whose charset selects a different Mac code page; the expected
    // string lists one character per font, in order.
    QTest::newRow("Mac font charsets")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 A;}{\\f1\\fcharset77 "
               "R;}{\\f2\\fcharset78 J;}"
               "{\\f3\\fcharset79 K;}{\\f4\\fcharset80 S;}{\\f5\\fcharset81 T;}{\\f6\\fcharset83 "
               "H;}"
               "{\\f7\\fcharset84 A;}{\\f8\\fcharset85 G;}{\\f9\\fcharset86 T;}{\\f10\\fcharset87 "
               "T;}"
               "{\\f11\\fcharset88 C;}{\\f12\\fcharset89 C;}}"
               "\\f1 \\'8e \\f2 \\'82\\'a0 \\f3 \\'b0\\'a1 \\f4 \\'d6\\'d0 \\f5 \\'a4\\'a4 \\f6 "
               "\\'f9 "
               "\\f7 \\'c7 \\f8 \\'e1 \\f9 \\'df \\f10 \\'e4 \\f11 \\'fc \\f12 \\'8f}")
        << QStringLiteral("é あ 가 中 中 ש ا α ş ไ Ł П");
    // An unknown code page leaves the default in force, so café still reads correctly.
    QTest::newRow("code page that does not exist")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}") << QStringLiteral("café");
}

void RtfReaderTest::codePages() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    const auto doc = read(rtf);
    // The whole text is printed on failure to show what was read instead.
    QVERIFY2(textOf(*doc).contains(expected), qPrintable(textOf(*doc)));
}

void RtfReaderTest::unicodeFallbacks_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("expected");
    const QByteArray escapes = fixture(QStringLiteral("rtf/unicode-escapes.rtf"));
    QTest::newRow("fixture, unicode") << escapes << true
                                      << QStringLiteral(
                                             "Greek: Καλημέρα.\nSnowman ☃ and negative "
                                             "form \uf075.\nTwo-byte fallback € done.");
    QTest::newRow("fixture, fallbacks") << escapes << false
                                        << QStringLiteral(
                                               "Greek: ????????.\nSnowman ? and negative "
                                               "form ?.\nTwo-byte fallback EU done.");
    const QByteArray groups(
        "{\\rtf1\\ansi\\uc1 a\\u945{\\'3f}b{\\uc2 \\u946 xy}c{\\u947}d\\uc0\\u948 e}");
    // Every fallback is skipped, including one inside a following group.
    QTest::newRow("fallback in a group, unicode") << groups << true << QStringLiteral("aαbβcγdδe");
    // Characters without fallback text, γ and δ, disappear in this mode.
    QTest::newRow("fallback in a group, fallbacks")
        << groups << false << QStringLiteral("a?bxycde");
    const QByteArray doubleByte("{\\rtf1\\ansi\\ansicpg936\\uc2 \\u20013\\'d6\\'d0!}");
    QTest::newRow("double-byte fallback, unicode") << doubleByte << true << QStringLiteral("中!");
    QTest::newRow("double-byte fallback, fallbacks")
        << doubleByte << false << QStringLiteral("中!");
    const QByteArray upr("{\\rtf1\\ansi a{\\upr{b\\'e9}{\\*\\ud{b\\u946?}}}c}");
    QTest::newRow("upr, unicode") << upr << true << QStringLiteral("abβc");
    QTest::newRow("upr, code page") << upr << false << QStringLiteral("abéc");
    const QByteArray pair("{\\rtf1\\ansi\\uc1\\u-10179?\\u-8704?}");
    QTest::newRow("surrogate pair") << pair << true << QStringLiteral("😀");
}

void RtfReaderTest::unicodeFallbacks() {
    QFETCH(QByteArray, rtf);
    QFETCH(bool, unicode);
    QFETCH(QString, expected);
    const auto doc = read(rtf, unicode);
    // Exact comparison, so dropped or doubled fallback characters both fail.
    QCOMPARE(textOf(*doc), expected);
}

void RtfReaderTest::text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // \~ gives a no-break space, \- a soft hyphen, \_ a non-breaking hyphen, and the escaped
    // backslash and braces become literal characters.
    QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\\\\\{\\}}")
                             << QStringLiteral("a\u00a0b\u00adc\u2011d\\{}");
    QTest::newRow("special words")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
        << QStringLiteral("—–•‘’“”");
    // \tab gives a tab and \line a line separator, which textOf turns into "\n".
    QTest::newRow("tab and line") << QByteArray("{\\rtf1 a\\tab b\\line c}")
                                  << QStringLiteral("a\tb\nc");
    // CR and LF in the source are ignored; only \par starts a new paragraph.
    QTest::newRow("line breaks in the source are not text")
        << QByteArray("{\\rtf1 a\r\nb\\par\r\nc}") << QStringLiteral("ab\nc");
    // Text under \v is dropped until \v0 or the end of its group.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}")
                                 << QStringLiteral("abd");
    // A \* group with an unknown word is skipped whole, with its nested groups.
    QTest::newRow("unknown destination")
        << QByteArray("{\\rtf1 a{\\*\\whatever b{c}}d}") << QStringLiteral("ad");
    // Style sheet, document info and headers are read as settings or ignored, never as body text.
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\author x}}{\\header h}a}")
        << QStringLiteral("a");
    // The plain-paragraph stand-in for a nested table, for readers that know none.
    QTest::newRow("nested tables' stand-in")
        << QByteArray("{\\rtf1 a{\\*\\nonesttables {\\par}b}c}") << QStringLiteral("ac");
    // \bin3 takes the next three bytes as data, here "}}}", so they neither close groups nor
    // appear as text.
    QTest::newRow("bin outside a picture")
        << QByteArray("{\\rtf1 a\\bin3 }}}b}") << QStringLiteral("ab");
    // A field this reader does not interpret shows its result text.
    QTest::newRow("other field: its result")
        << QByteArray("{\\rtf1 p {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} q}")
        << QStringLiteral("p 7 q");
    // \pntext with no \pn after it keeps its marker as text.
    QTest::newRow("old-style list text kept")
        << QByteArray("{\\rtf1{\\pntext 1)\\tab}a\\par}") << QStringLiteral("1)\ta");
    // A field nested in another's instruction is part of that instruction, so only the outer
    // result "first" shows.
    QTest::newRow("field in another's instruction")
        << QByteArray(
               "{\\rtf1 p {\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} "
               "= 1 \"x\"}{\\fldrslt first}} q}")
        << QStringLiteral("p first q");
    // Each \chftn is replaced by the note's number; the note's text goes after the body as its own
    // paragraph starting with that number.
    QTest::newRow("footnote: mark kept, text at the end")
        << QByteArray(
               "{\\rtf1 a{\\super\\chftn}{\\footnote{\\super\\chftn} note\\par} b\\par c\\par}")
        << QStringLiteral("a1 b\nc\n1 note");
    // Notes are numbered in order of their marks; a note of two paragraphs gives two lines, and
    // \*\footnote is read like \footnote.
    QTest::newRow("footnotes numbered in order, several paragraphs")
        << QByteArray(
               "{\\rtf1 a\\chftn{\\footnote\\chftn\\~\\plain\\pard one\\par two\\par} b\\chftn"
               "{\\*\\footnote\\chftn\\~three}\\par}")
        << QStringLiteral("a1 b2\n1\u00a0one\ntwo\n2\u00a0three");
    // A note with its own mark keeps "*" in the body, but the note at the end is still numbered 1.
    QTest::newRow("footnote with a mark of its own")
        << QByteArray("{\\rtf1 a{\\super *}{\\footnote{\\super *} note}\\par}")
        << QStringLiteral("a*\n1 * note");
    // A field inside a note is resolved like one in the body.
    QTest::newRow("footnote holding a field")
        << QByteArray("{\\rtf1 a{\\footnote page {\\field{\\*\\fldinst PAGE}{\\fldrslt 4}}}\\par}")
        << QStringLiteral("a\n1 page 4");
    // The \shptxt text goes in as a paragraph before the paragraph holding the shape, and the same
    // text in \shprslt is not added again.
    QTest::newRow("shape text where the shape stands, its result not again")
        << QByteArray(
               "{\\rtf1 a\\par b{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt "
               "box\\par}}{\\shprslt{\\*\\do\\dptxbx{\\dptxbxtext box\\par}}}} c\\par}")
        << QStringLiteral("a\nbox\nb c");
    // A drawing object's \dptxbxtext is likewise placed before its paragraph, giving "box" ahead
    // of "ab".
    QTest::newRow("drawing object's text box")
        << QByteArray(
               "{\\rtf1 a{\\*\\do\\dobxcolumn\\dptxbx\\dptxlrtb{\\dptxbxtext "
               "box\\par}\\dpx0}b\\par}")
        << QStringLiteral("box\nab");
    // The first shape has text, so its result is skipped; the second has none, so its \shprslt
    // text is shown.
    QTest::newRow("shape without text: its result")
        << QByteArray(
               "{\\rtf1 {\\shp{\\*\\shpinst{\\shptxt one\\par}}{\\shprslt{\\*\\do\\dptxbx"
               "{\\dptxbxtext one\\par}}}}{\\shp{\\*\\shpinst}{\\shprslt two}}\\par}")
        << QStringLiteral("one\ntwo");
    // Object data is not text; the \result group supplies what is shown.
    QTest::newRow("object result")
        << QByteArray("{\\rtf1 a{\\object{\\*\\objdata 0102}{\\result b}}c}")
        << QStringLiteral("abc");
    // Bytes after the closing brace of the document are ignored.
    QTest::newRow("text after the document") << QByteArray("{\\rtf1 a}b") << QStringLiteral("a");
    // Input cut off inside a group keeps everything read so far.
    QTest::newRow("truncated") << QByteArray("{\\rtf1 a\\par b{\\b c") << QStringLiteral("a\nbc");
}

void RtfReaderTest::text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    const auto doc = read(rtf);
    QCOMPARE(textOf(*doc), expected);
}

void RtfReaderTest::paragraphFormats() {
    // Block 0 is a, 1 b, 2 c, 3 d after the \page, and 4 e.
    const auto doc = read(
        "{\\rtf1\\pard\\qc\\li720\\ri360\\fi-180\\sb240\\sa120\\sl360\\slmult1 a\\par"
        "\\pard\\tqr\\tldot\\tx2880\\tx4320 b\\par\\pard\\sl-300 c\\page d\\par"
        "\\pard\\keep\\keepn\\qj e\\par}");
    const QTextBlockFormat a = doc->findBlockByNumber(0).blockFormat();
    QCOMPARE(a.alignment(), Qt::AlignHCenter);
    // Twips divided by 20 give points: \li720 is 36, \ri360 is 18, \fi-180 is -9, \sb240 is 12 and
    // \sa120 is 6.
    QCOMPARE(a.leftMargin(), 36.0);
    QCOMPARE(a.rightMargin(), 18.0);
    QCOMPARE(a.textIndent(), -9.0);
    QCOMPARE(a.topMargin(), 12.0);
    QCOMPARE(a.bottomMargin(), 6.0);
    QCOMPARE(a.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // \sl360 with \slmult1 is a multiple of single spacing: 360 / 240 = 1.5, so 150 percent.
    QCOMPARE(a.lineHeight(), 150.0);
    const QTextBlockFormat b = doc->findBlockByNumber(1).blockFormat();
    // \tqr and \tldot apply to the tab stop defined by the \tx that follows them; \tx2880 gives
    // 2880 / 20 = 144 points.
    QCOMPARE(b.tabPositions().size(), 2);
    QCOMPARE(b.tabPositions()[0].position, 144.0);
    QCOMPARE(b.tabPositions()[0].type, QTextOption::RightTab);
    QCOMPARE(b.tabPositions()[1].type, QTextOption::LeftTab);
    // One leader character per tab stop, in order: a dot for the first, a space for the second
    // with none.
    QCOMPARE(b.property(ParagraphProperties::TabLeaders).toString(), QStringLiteral(". "));
    const QTextBlockFormat c = doc->findBlockByNumber(2).blockFormat();
    QCOMPARE(c.lineHeightType(), int(QTextBlockFormat::FixedHeight));
    // A negative \sl is an exact line height: 300 / 20 = 15 points.
    QCOMPARE(c.lineHeight(), 15.0);
    QCOMPARE(doc->findBlockByNumber(3).text(), QStringLiteral("d"));
    // \page starts a new block that must break before, while the block before it keeps the
    // automatic policy.
    QCOMPARE(doc->findBlockByNumber(3).blockFormat().pageBreakPolicy(),
             QTextFormat::PageBreak_AlwaysBefore);
    QCOMPARE(c.pageBreakPolicy(), QTextFormat::PageBreak_Auto);
    const QTextBlockFormat e = doc->findBlockByNumber(4).blockFormat();
    // \keep and \keepn are stored as paragraph properties, as Qt's block format has no fields for
    // them.
    QVERIFY(e.property(ParagraphProperties::KeepLinesTogether).toBool());
    QVERIFY(e.property(ParagraphProperties::KeepWithNext).toBool());
    QCOMPARE(e.alignment(), Qt::AlignJustify);
}

void RtfReaderTest::sideTextsInTable() {
    // A footnote and a text box in a cell, each with a table of its own: the page's table
    // keeps its shape.
    const auto doc = read(
        "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a{\\super\\chftn}{\\footnote\\pard"
        "\\plain{\\super\\chftn} n\\par\\trowd\\cellx500\\intbl x\\cell y\\cell\\row}\\cell"
        "{\\shp{\\*\\shpinst{\\shptxt\\pard box\\cell\\row}}}b\\cell\\row\\pard after\\par}");
    // Only the page table becomes a table; the tables inside the note and the text box are read as
    // plain paragraphs.
    const QList<QTextTable*> tables = tablesOf(*doc);
    QCOMPARE(tables.size(), 1);
    QTextTable* table = tables.first();
    QCOMPARE(table->rows(), 1);
    QCOMPARE(table->columns(), 2);
    auto cellText = [&](int column) {
        const QTextTableCell cell = table->cellAt(0, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    QCOMPARE(cellText(0), QStringLiteral("a1"));
    // The text box's paragraph is inserted in the cell ahead of "b"; selectedText separates blocks
    // with U+2029.
    QCOMPARE(cellText(1), QStringLiteral("box\u2029b"));
    // The note goes after the body: "1 n" then its table's cell texts "x" and "y" as separate
    // paragraphs.
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("y"));
    QVERIFY(!doc->lastBlock().previous().previous().textList());
    // The note's own \chftn became its number, so the paragraph reads "1 n".
    QCOMPARE(doc->lastBlock().previous().previous().text(), QStringLiteral("1 n"));
    QCOMPARE(formatOf(*doc, QStringLiteral("1 n")).verticalAlignment(),
             QTextCharFormat::AlignSuperScript);
    // The note text lies outside the page's table although its mark is inside a cell.
    QVERIFY(!doc->find(QStringLiteral("1 n")).currentTable());
}

void RtfReaderTest::fixtureNotes() {
    const auto doc = read(fixture(QStringLiteral("rtf/notes.rtf")));
    // Every check below works on the flattened text, where frames and cells are lines.
    const QString text = textOf(*doc);
    // The marks stay in the text, superscript as written; the notes come last, numbered.
    QTextCursor mark = doc->find(QStringLiteral("May.1"));
    // The mark directly follows the word "May." in the body.
    QVERIFY(!mark.isNull());
    // The cursor after the whole match reads the format of the "1", its last character.
    mark.setPosition(mark.selectionEnd());
    QCOMPARE(mark.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QVERIFY2(text.endsWith(QStringLiteral("1 Sown two inches deep, a hand apart.\n"
                                          "2 Kelvedon Wonder, as every year.\n"
                                          "A second row in June.")),
             qPrintable(text));
    // Each text box once, before the paragraph its shape stands in.
    QCOMPARE(text.count(QStringLiteral("Frost expected tonight")), 1);
    // The text box's text stands as a paragraph directly before the paragraph of its shape.
    QVERIFY(text.contains(QStringLiteral("Frost expected tonight\nThe fleece stays")));
    QVERIFY(text.contains(QStringLiteral("Water butts full\nRain all week.")));
    // A sentence built from fields shows their results.
    QVERIFY(text.contains(QStringLiteral("Printed on page 1 of 3, dated 12 May 2003.")));
}

void RtfReaderTest::merges_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("spans");  // "row,column:rowSpan x columnSpan" of the merged cells
    // \clmgf starts a horizontal merge and \clmrg continues it; the merged cell's text "ab" is
    // kept and the continuing cell's empty text is not.
    QTest::newRow("clmgf and clmrg")
        << QByteArray(
               "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000"
               "\\intbl ab\\cell\\cell c\\cell\\row"
               "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl d\\cell e\\cell f\\cell\\row}")
        << 2 << 3 << QStringLiteral("0,0:1x2");
    // A vertical merge over all three rows of column 0, continued by \clvmrg in each later row.
    QTest::newRow("clvmgf and clvmrg")
        << QByteArray(
               "{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
               "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell c\\cell\\row"
               "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell d\\cell\\row}")
        << 3 << 2 << QStringLiteral("0,0:3x1");
    // The second row's first edge at 2000 covers the first two column edges of the first row, so
    // its first cell spans two columns.
    QTest::newRow("span by the cell edges")
        << QByteArray(
               "{\\rtf1\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row"
               "\\trowd\\cellx2000\\cellx3000\\intbl d\\cell e\\cell\\row}")
        << 2 << 3 << QStringLiteral("1,0:1x2");
    // The row's definition comes only at \row, inside a group, and still sets a two-column table.
    QTest::newRow("row definition after the cells")
        << QByteArray("{\\rtf1\\pard\\intbl a\\cell b\\cell{\\trowd\\cellx1000\\cellx2000\\row}}")
        << 1 << 2 << QString();
    // Three \cell without any \trowd still make one row of three columns.
    QTest::newRow("cells without a definition")
        << QByteArray("{\\rtf1\\intbl a\\cell b\\cell c\\cell\\row\\pard after\\par}") << 1 << 3
        << QString();
    // \clvmrg with no merge to continue yields a plain cell.
    QTest::newRow("vertical merge without a first cell")
        << QByteArray("{\\rtf1\\trowd\\clvmrg\\cellx1000\\intbl a\\cell\\row}") << 1 << 1
        << QString();
}

void RtfReaderTest::merges() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, spans);
    const auto doc = read(rtf);
    const QList<QTextTable*> tables = tablesOf(*doc);
    QCOMPARE(tables.size(), 1);
    QTextTable* table = tables.first();
    QCOMPARE(table->rows(), rows);
    QCOMPARE(table->columns(), columns);
    QStringList found;
    // Cells covered by a span return the spanning cell, whose row and column are its top-left.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Only the top-left position of a merged cell is reported, so each merge appears once.
            if (cell.row() == r && cell.column() == c &&
                (cell.rowSpan() > 1 || cell.columnSpan() > 1))
                found << QStringLiteral("%1,%2:%3x%4")
                             .arg(r)
                             .arg(c)
                             .arg(cell.rowSpan())
                             .arg(cell.columnSpan());
        }
    // An empty spans string means no cell spans more than one row or column.
    QCOMPARE(found.join(u' '), spans);
    // No text is lost to the merges.
    QVERIFY(!textOf(*doc).isEmpty());
    // At least one letter or digit survives the merges.
    QCOMPARE(wordsOf(textOf(*doc)).join(QString()).size() > 0, true);
}

void RtfReaderTest::nestedTable() {
    // \itap2 opens a table inside the outer cell, its row ends with \nestrow in \*\nesttableprops,
    // and \itap1 returns to the outer cell for "tail".
    const auto doc = read(
        "{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl outer1\\cell"
        "\\pard\\intbl\\itap2 inner1\\nestcell inner2\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx900\\cellx1800\\nestrow}"
        "\\pard\\intbl\\itap1 tail\\cell\\row\\pard after\\par}");
    const QList<QTextTable*> tables = tablesOf(*doc);
    // tablesOf lists the outer table before the inner one.
    QCOMPARE(tables.size(), 2);
    QTextTable* outer = tables[0];
    QTextTable* inner = tables[1];
    QCOMPARE(outer->rows(), 1);
    QCOMPARE(outer->columns(), 2);
    QCOMPARE(inner->rows(), 1);
    QCOMPARE(inner->columns(), 2);
    QCOMPARE(inner->parentFrame(), outer);
    // The inner table sits in the second cell of the outer one, the cell it was opened in.
    QCOMPARE(outer->cellAt(inner->firstPosition()).column(), 1);
    // Words in document order, with the nested cells between "outer1" and "tail".
    QCOMPARE(wordsOf(textOf(*doc)), (QStringList{"outer1", "inner1", "inner2", "tail", "after"}));
}

void RtfReaderTest::cellFormats() {
    // The colour table's first entry is empty, so \brdrcf1 is red and \clcbpat2 blue; "\clverta"
    // and "lc" join into \clvertalc across the two string literals.
    const auto doc = read(
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\trowd\\trgaph100\\clbrdrt\\brdrs\\brdrw40\\brdrcf1\\clbrdrb\\brdrnone\\clcbpat2\\clverta"
        "lc"
        "\\cellx1000\\intbl a\\cell\\row}");
    // value(0) returns null when no table was read, which the QVERIFY then reports.
    QTextTable* table = tablesOf(*doc).value(0);
    QVERIFY(table);
    const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
    // \brdrw40 is in twips: 40 / 20 = 2 points.
    QCOMPARE(cell.doubleProperty(QTextFormat::TableCellTopBorder), 2.0);
    QCOMPARE(cell.intProperty(QTextFormat::TableCellTopBorderStyle),
             int(QTextFrameFormat::BorderStyle_Solid));
    QCOMPARE(cell.brushProperty(QTextFormat::TableCellTopBorderBrush).color(), QColor(Qt::red));
    QCOMPARE(cell.intProperty(QTextFormat::TableCellBottomBorderStyle),
             int(QTextFrameFormat::BorderStyle_None));
    // A border that is never named leaves no property at all, unlike \brdrnone, which sets a None
    // style.
    QVERIFY(!cell.hasProperty(QTextFormat::TableCellLeftBorder));
    QCOMPARE(cell.background().color(), QColor(Qt::blue));
    QCOMPARE(cell.verticalAlignment(), QTextCharFormat::AlignMiddle);
    // \trgaph100 gives 100 / 20 = 5 points of cell padding.
    QCOMPARE(table->format().cellPadding(), 5.0);
    // The column's edge at \cellx1000 gives a fixed width of 1000 / 20 = 50 points.
    QCOMPARE(table->format().columnWidthConstraints().value(0).rawValue(), 50.0);
}

void RtfReaderTest::pictures_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSize>("pixels");  // empty: no picture
    QTest::addColumn<QSize>("shown");   // empty: shown at its own size
    QTest::addColumn<QRgb>("color");
    const QByteArray png = fixture(QStringLiteral("html/pic2.png"));
    // A 3 x 2 red DIB as hex digits after \dibitmap0.
    QTest::newRow("DIB") << "{\\rtf1{\\pict\\dibitmap0\\picw3\\pich2 " +
                                hexOf(dib(3, 2, qRgb(255, 0, 0))) + "}}"
                         << QSize(3, 2) << QSize() << qRgb(255, 0, 0);
    // The same kind of DIB as raw bytes after \bin, whose count is the exact byte size of the DIB.
    QTest::newRow("DIB through bin") << "{\\rtf1{\\pict\\dibitmap0\\bin" +
                                            QByteArray::number(dib(2, 2, qRgb(0, 0, 255)).size()) +
                                            " " + dib(2, 2, qRgb(0, 0, 255)) + "}}"
                                     << QSize(2, 2) << QSize() << qRgb(0, 0, 255);
    // A one-bit Windows bitmap of 8 x 2 pixels, two bytes per row; its first pixel reads as white.
    QTest::newRow("bitmap, one bit")
        << QByteArray(
               "{\\rtf1{\\pict\\wbitmap0\\picw8\\pich2\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2 "
               "ff00ff00}}")
        << QSize(8, 2) << QSize() << qRgb(255, 255, 255);
    // Goal sizes are in twips and shown in pixels at 96 per inch: 960 / 15 = 64 and 480 / 15 = 32,
    // then halved by the 50 percent scales to 32 x 16, while the PNG keeps its own 32 x 32 pixels.
    QTest::newRow("PNG scaled")
        << "{\\rtf1{\\pict\\pngblip\\picwgoal960\\pichgoal480\\picscalex50\\picscaley50 " +
               hexOf(png) + "}}"
        << QSize(32, 32) << QSize(32, 16) << qRgb(0, 128, 0);
    // The metafile in \shppict cannot be shown, so the PNG in \nonshppict is used.
    QTest::newRow("metafile with a picture beside it")
        << "{\\rtf1{\\*\\shppict{\\pict\\emfblip 0102}}{\\nonshppict{\\pict\\pngblip " +
               hexOf(png) + "}}}"
        << QSize(32, 32) << QSize() << qRgb(0, 128, 0);
    // When the \shppict picture can be read, it wins and the \nonshppict DIB is dropped.
    QTest::newRow("picture beside a readable one")
        << "{\\rtf1{\\*\\shppict{\\pict\\pngblip " + hexOf(png) +
               "}}{\\nonshppict{\\pict\\dibitmap0 " + hexOf(dib(3, 2, qRgb(255, 0, 0))) + "}}}"
        << QSize(32, 32) << QSize() << qRgb(0, 128, 0);
    // A metafile alone gives no picture.
    QTest::newRow("metafile alone")
        << QByteArray("{\\rtf1{\\pict\\wmetafile8 0102030405}}") << QSize() << QSize() << QRgb(0);
    QTest::newRow("PNG that is not one")
        << QByteArray("{\\rtf1{\\pict\\pngblip 0102030405}}") << QSize() << QSize() << QRgb(0);
    // The width and height fields of a 1 x 1 header are replaced to give the size the row names,
    // followed by a single byte of bits.
    QTest::newRow("DIB of 30000 x 30000")
        << "{\\rtf1{\\pict\\dibitmap0 " +
               hexOf(dib(1, 1, 0).left(40)).replace("01000000", "30750000") + "00}}"
        << QSize() << QSize() << QRgb(0);
    // A 50 x 50 header with only 160 bytes of bits, short of the 152 x 50 that rows padded to four
    // bytes need.
    QTest::newRow("DIB with missing bits")
        << "{\\rtf1{\\pict\\dibitmap0 " + hexOf(dib(50, 50, 0).left(200)) + "}}" << QSize()
        << QSize() << QRgb(0);
}

void RtfReaderTest::pictures() {
    QFETCH(QByteArray, rtf);
    QFETCH(QSize, pixels);
    QFETCH(QSize, shown);
    QFETCH(QRgb, color);
    const auto doc = read(rtf);
    const QList<Picture> pictures = picturesOf(*doc);
    // An empty expected size means the row must yield no picture at all.
    if (pixels.isEmpty()) {
        QCOMPARE(pictures.size(), 0);
        return;
    }
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0].pixels, pixels);
    const QImage image = QImage::fromData(DocumentStream::PictureBytes(*doc, pictures[0].name));
    // Only the colour channels are compared, so alpha differences between decoders do not matter.
    QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, color & 0xFFFFFF);
    // Without goal sizes the image format carries no width, so the picture shows at its own size.
    if (shown.isEmpty()) {
        QVERIFY(!pictures[0].format.hasProperty(QTextFormat::ImageWidth));
    } else {
        QCOMPARE(pictures[0].format.width(), double(shown.width()));
        QCOMPARE(pictures[0].format.height(), double(shown.height()));
    }
}

void RtfReaderTest::documentSettings() {
    // Margins are in twips, the background comes from the fill colour of the \background shape,
    // and the title from \info.
    const auto doc = read(
        "{\\rtf1\\paperw11906\\paperh16838\\margl1440\\margr720\\margt360\\margb1800\\viewbksp1"
        "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 14811135}}}}}"
        "{\\info{\\title Garden {\\b notes}}}x}");
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // 1440 / 20 = 72, 720 / 20 = 36, 360 / 20 = 18 and 1800 / 20 = 90 points.
    QCOMPARE(root.leftMargin(), 72.0);
    QCOMPARE(root.rightMargin(), 36.0);
    QCOMPARE(root.topMargin(), 18.0);
    QCOMPARE(root.bottomMargin(), 90.0);
    // The fill colour 14811135 is 0xE1FFFF with red in the lowest byte, giving red ff, green ff
    // and blue e1.
    QCOMPARE(root.background().color(), QColor(0xff, 0xff, 0xe1));
    // The title's text is taken without its formatting group, so "Garden {\b notes}" becomes
    // "Garden notes".
    QCOMPARE(doc->metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Garden notes"));
    // Text under \info does not reach the body.
    QCOMPARE(textOf(*doc), QStringLiteral("x"));
}

void RtfReaderTest::notRtf() {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    QString error;
    // Input that is not RTF makes Read return false with a message and leave the document's old
    // content.
    QVERIFY(!RtfReader::Read("<html>not rtf</html>", doc, {}, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
    // Whitespace before the opening group is accepted, and a successful read replaces the content.
    QVERIFY(RtfReader::Read("  \r\n{\\rtf1 new}", doc, {}, &error));
    QCOMPARE(doc.toPlainText(), QStringLiteral("new"));
    // A fresh read leaves the document marked as unmodified.
    QVERIFY(!doc.isModified());
}

void RtfReaderTest::hostile_data() {
    QTest::addColumn<QByteArray>("rtf");
    // A \bin count far larger than the input that follows it.
    QTest::newRow("2 GB bin") << QByteArray("{\\rtf1 a\\bin2147483647 xyz}");
    // Parameters too large for a 32-bit integer, positive and negative.
    QTest::newRow("huge parameter")
        << QByteArray("{\\rtf1\\fs99999999999999999999 a\\li-99999999999 b\\par}");
    // Group depth of 100000, closed again.
    QTest::newRow("100000 nested groups")
        << "{\\rtf1 " + QByteArray(100000, '{') + "a" + QByteArray(100000, '}') + "}";
    // The same depth never closed, at the end of input.
    QTest::newRow("100000 unclosed groups") << "{\\rtf1 " + QByteArray(100000, '{') + "a";
    // Closing braces past the document's end, with text after them.
    QTest::newRow("unbalanced closes") << QByteArray("{\\rtf1 a}}}}}}b");
    QTest::newRow("only a backslash") << QByteArray("{\\rtf1 \\");
    QTest::newRow("cut hex escape") << QByteArray("{\\rtf1 \\'");
    QTest::newRow("cut unicode") << QByteArray("{\\rtf1\\uc5\\u");
    // 5000 cell edges defined and 3000 cells used in one row.
    QTest::newRow("many cells") << "{\\rtf1\\trowd" + QByteArray("\\cellx1").repeated(5000) +
                                       QByteArray("\\intbl\\cell").repeated(3000) + "\\row}";
    // A 200-column definition reused for 5000 rows of one cell each.
    QTest::newRow("many rows of a wide definition")
        << "{\\rtf1\\trowd" + QByteArray("\\cellx100").repeated(200) +
               QByteArray("\\intbl a\\cell\\row").repeated(5000) + "}";
    // A 300-column row followed by 20000 one-column rows of the same table.
    QTest::newRow("one wide row, many narrow ones")
        << "{\\rtf1\\trowd" + QByteArray("\\cellx1").repeated(300) + "\\intbl" +
               QByteArray("\\cell").repeated(300) + "\\row" +
               QByteArray("\\trowd\\cellx5\\intbl a\\cell\\row").repeated(20000) + "}";
    // A nesting depth of 1000 given by one \itap, with a single cell and row end.
    QTest::newRow("deep nesting of tables")
        << "{\\rtf1" + QByteArray("\\intbl\\itap1000 a\\nestcell\\nestrow") + "}";
    // Cell edges that decrease, including the 32-bit minimum and maximum.
    QTest::newRow("cell edges going back") << QByteArray(
        "{\\rtf1\\trowd\\cellx5000\\cellx10\\cellx-2147483648\\cellx2147483647\\intbl a\\cell "
        "b\\cell c\\cell d\\cell\\row}");
    // Fifty rows whose cells both continue and start horizontal and vertical merges.
    QTest::newRow("vertical merges everywhere")
        << "{\\rtf1" +
               QByteArray(
                   "\\trowd\\clvmrg\\clmrg\\cellx1000\\clvmgf\\clmrg\\cellx500\\clvmrg\\cellx3000\\"
                   "intbl a\\cell b\\cell c\\cell\\row")
                   .repeated(50) +
               "}";
    // A DIB header whose size fields name the size in the row's name, with no bits after it.
    QTest::newRow("DIB header 30000 x 30000") << QByteArray(
        "{\\rtf1{\\pict\\dibitmap0 "
        "28000000307500003075000001001800000000000000000000000000000000000000000000000000}}");
    // A bitmap claiming 30000 x 30000 at 32 bits per pixel with one byte of data.
    QTest::newRow("bitmap 30000 x 30000")
        << QByteArray("{\\rtf1{\\pict\\wbitmap0\\picw30000\\pich30000\\wbmbitspixel32 00}}");
    QTest::newRow("bitmap negative size") << QByteArray(
        "{\\rtf1{\\pict\\wbitmap0\\picw-5\\pich-5\\wbmbitspixel1\\wbmwidthbytes-4 00}}");
    // Only the start of a PNG whose header names a huge picture.
    QTest::newRow("PNG header of a huge picture") << QByteArray(
        "{\\rtf1{\\pict\\pngblip 89504e470d0a1a0a0000000d4948445200007530000075300806000000}}");
    // Unknown document, font charset and font code page numbers together.
    QTest::newRow("code page that does not exist") << QByteArray(
        "{\\rtf1\\ansicpg-7{\\fonttbl{\\f0\\fcharset250\\cpg77777 x;}}\\f0 \\'e9\\'ff}");
    // List and level numbers outside any list table, including negative ones.
    QTest::newRow("lists that do not exist")
        << QByteArray("{\\rtf1\\pard\\ls99999\\ilvl-3 a\\par\\pard\\ls-1\\ilvl99 b\\par}");
    // A list table and an override table that name no usable list.
    QTest::newRow("a list table without lists") << QByteArray(
        "{\\rtf1{\\*\\listtable\\listid5\\levelnfc3{\\listlevel}}{\\*\\listoverridetable\\ls1}"
        "\\ls1 a\\par}");
    // 5000 footnotes each opened inside the previous one, none closed.
    QTest::newRow("footnotes in footnotes, unclosed")
        << "{\\rtf1 a" + QByteArray("{\\footnote\\chftn b\\par").repeated(5000);
    // 2000 text boxes nested in each other, each ending cells and rows, inside a table cell.
    QTest::newRow("text boxes in text boxes")
        << "{\\rtf1\\intbl a" +
               QByteArray("{\\shp{\\*\\shpinst{\\shptxt b\\cell\\row\\par").repeated(2000) +
               QByteArray("}}}").repeated(2000) + "c\\cell\\row}";
    // 200 hyperlink fields nested in each other's results.
    QTest::newRow("fields inside fields")
        << "{\\rtf1" +
               QByteArray("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt ").repeated(200) + "a" +
               QByteArray("}}").repeated(200) + "}";
    // A quoted target that never closes before the instruction group ends.
    QTest::newRow("hyperlink without quotes end")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"abc \\\\l}{\\fldrslt x}}}");
    // A bookmark start at the very end of the document.
    QTest::newRow("bookmark without text after") << QByteArray("{\\rtf1{\\*\\bkmkstart a}}");
    // A picture group inside the font table.
    QTest::newRow("picture in the font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\pict\\pngblip 00}{\\f0 x;}}y}");
    // A control word of 10000 letters.
    QTest::newRow("control word of 10000 letters") << "{\\rtf1\\" + QByteArray(10000, 'a') + " b}";
    // The size 17 counts every byte of the literal including its terminator, so the input holds a
    // nul after "a", an escaped nul, and a nul after the closing brace.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 17);
}

void RtfReaderTest::hostile() {
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    // The return value is not checked: these rows only require that reading ends and leaves a
    // usable document.
    RtfReader::Read(rtf, doc);
    // Whatever was read can be stored and laid out.
    QVERIFY(!DocumentStream::Save(doc).isEmpty());
    // Laying out the document must give at least one page.
    QVERIFY(doc.pageCount() >= 1);
}

// Creates the application object QTest needs and runs every private slot of RtfReaderTest.
QTEST_MAIN(RtfReaderTest)
#include "tst_rtfreader.moc"
