/*
 * Tests the plain-text format: TextEncoding decides whether bytes are UTF-16, UTF-8 or single-byte
 * text and decodes them, PlainTextFormat::Read turns the lines into paragraphs, and
 * PlainTextFormat::Write writes a document as single bytes or as UTF-16 with a mark. The
 * round-trip rows feed Write's bytes straight into Read, so both sides must agree on encoding
 * choice and line ends. The helpers build UTF-16 bytes by hand, apart from TextEncoding, and
 * TextEncoding::DecodeCesu8 is checked on its own.
 */
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include "config/Windows1252.h"
#include "formats/PlainTextFormat.h"
#include "formats/TextEncoding.h"

using TextEncoding::Encoding;

// QFETCH needs both enums registered as metatypes to use them as data columns.
Q_DECLARE_METATYPE(TextEncoding::Encoding)
Q_DECLARE_METATYPE(PlainTextFormat::Output)

namespace {

// Two bytes per UTF-16 code unit, low byte first; a character beyond U+FFFF arrives as two
// surrogate code units, so it takes four bytes.
QByteArray utf16le(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The same with the high byte first.
QByteArray utf16be(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// size bytes of 'a' with a zero byte at offset zeroAt (none when negative).
QByteArray withZeroAt(int size, int zeroAt) {
    QByteArray bytes(size, 'a');
    if (zeroAt >= 0)
        bytes[zeroAt] = '\0';
    return bytes;
}

QStringList paragraphsOf(const QTextDocument& doc) {
    QStringList paragraphs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        paragraphs << block.text();
    return paragraphs;
}

}  // namespace

// Plain-text files: which encoding the bytes are read in, and what the writer writes.
class TestPlainText : public QObject {
    Q_OBJECT
private slots:
    void encodingOfBytes_data();
    void encodingOfBytes();
    void decodedText_data();
    void decodedText();
    void linesBecomeParagraphs_data();
    void linesBecomeParagraphs();
    void writtenBytes_data();
    void writtenBytes();
    void tableRowsAndPictures_data();
    void tableRowsAndPictures();
    void writtenTextReadsBack_data();
    void writtenTextReadsBack();
    void cesu8Decoding_data();
    void cesu8Decoding();
};

void TestPlainText::encodingOfBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf16");  // the UTF-16 test's answer
    QTest::addColumn<Encoding>("encoding");
    // Empty bytes fall back to single byte.
    QTest::newRow("empty") << QByteArray() << false << Encoding::SingleByte;
    QTest::newRow("ASCII") << QByteArray("plain words") << false << Encoding::SingleByte;
    QTest::newRow("FF FE, even") << QByteArray("\xFF\xFEh\0", 4) << true << Encoding::Utf16;
    QTest::newRow("FE FF, even") << QByteArray("\xFE\xFF\0h", 4) << true << Encoding::Utf16;
    // The mark alone is two bytes, an even size, and passes the UTF-16 test.
    QTest::newRow("FF FE alone") << QByteArray("\xFF\xFE") << true << Encoding::Utf16;
    // The odd size fails the UTF-16 test, yet Of still goes by the mark when zero bytes follow it.
    QTest::newRow("FF FE, odd size, zero bytes: UTF-16 by its mark")
        << QByteArray("\xFF\xFEh\0x", 5) << false << Encoding::Utf16;
    QTest::newRow("FE FF, odd size, zero bytes: UTF-16 by its mark")
        << QByteArray("\xFE\xFF\0hx", 5) << false << Encoding::Utf16;
    // With an odd size and no zero byte the mark does not decide: single byte.
    QTest::newRow("FF FE, odd size, text as single bytes")
        << QByteArray("\xFF\xFEhi!") << false << Encoding::SingleByte;
    // A zero byte counts towards UTF-16 only with an even size and at offsets 2 through 501: the
    // rows of size 8 put it at 0, 1 and 2, those of size 600 at 501 and 502.
    QTest::newRow("zero byte, odd size") << withZeroAt(7, 3) << false << Encoding::SingleByte;
    QTest::newRow("zero byte at 0 only") << withZeroAt(8, 0) << false << Encoding::SingleByte;
    QTest::newRow("zero byte at 1 only") << withZeroAt(8, 1) << false << Encoding::SingleByte;
    QTest::newRow("zero byte at 2") << withZeroAt(8, 2) << true << Encoding::Utf16;
    QTest::newRow("zero byte at 501") << withZeroAt(600, 501) << true << Encoding::Utf16;
    QTest::newRow("zero byte at 502") << withZeroAt(600, 502) << false << Encoding::SingleByte;
    // No mark: the zero high bytes of the letters make it UTF-16.
    QTest::newRow("UTF-16 LE without mark")
        << utf16le(QStringLiteral("Grüße")) << true << Encoding::Utf16;
    QTest::newRow("UTF-8 without mark")
        << QStringLiteral("Grüße € “quoted”").toUtf8() << false << Encoding::Utf8;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFplain") << false << Encoding::Utf8;
    // The UTF-16 test outranks the UTF-8 mark: six bytes with a zero at offset 3.
    QTest::newRow("UTF-8 with mark, even size with a zero byte")
        << QByteArray("\xEF\xBB\xBF\0ab", 6) << true << Encoding::Utf16;
    QTest::newRow("Windows-1252") << Windows1252::Encode(u"café € “quoted”") << false
                                  << Encoding::SingleByte;
    // Bytes that are valid UTF-8 are read as UTF-8, whatever was meant.
    QTest::newRow("Windows-1252 that is UTF-8 by chance")
        << QByteArray("\xC3\xA9") << false << Encoding::Utf8;
}

void TestPlainText::encodingOfBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf16);
    QFETCH(Encoding, encoding);
    QCOMPARE(TextEncoding::LooksLikeUtf16(bytes), utf16);
    QCOMPARE(TextEncoding::Of(bytes), encoding);
}

void TestPlainText::decodedText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Holds a character beyond U+FFFF, so the UTF-16 rows include a surrogate pair.
    const QString text = QStringLiteral("Grüße € Ω 😀");
    QTest::newRow("UTF-16 LE with mark") << QByteArray("\xFF\xFE") + utf16le(text) << text;
    QTest::newRow("UTF-16 BE with mark") << QByteArray("\xFE\xFF") + utf16be(text) << text;
    QTest::newRow("UTF-16 LE without mark") << utf16le(text) << text;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << text;
    QTest::newRow("UTF-8 without mark") << text.toUtf8() << text;
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80 \x93q\x94")
                                  << QStringLiteral("café € “q”");
    // Only the mark goes: a text that itself starts with U+FEFF keeps it.
    const QString marked = QChar(0xFEFF) + text;
    QTest::newRow("UTF-16 LE text starting with U+FEFF")
        << QByteArray("\xFF\xFE") + utf16le(marked) << marked;
    QTest::newRow("UTF-16 BE text starting with U+FEFF")
        << QByteArray("\xFE\xFF") + utf16be(marked) << marked;
    QTest::newRow("UTF-16 LE with mark and an odd last byte: dropped")
        << QByteArray("\xFF\xFE") + utf16le(text) + 'x' << text;
    QTest::newRow("UTF-16 BE with mark and an odd last byte: dropped")
        << QByteArray("\xFE\xFF") + utf16be(text) + 'x' << text;
    QTest::newRow("UTF-8 text starting with U+FEFF")
        << QByteArray("\xEF\xBB\xBF") + marked.toUtf8() << marked;
}

void TestPlainText::decodedText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextEncoding::Decode(bytes), text);
}

void TestPlainText::linesBecomeParagraphs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("paragraphs");
    const QStringList three = {"one", "two", "three"};
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\nthree") << three;
    QTest::newRow("LF") << QByteArray("one\ntwo\nthree") << three;
    // A CR on its own ends a line too.
    QTest::newRow("CR") << QByteArray("one\rtwo\rthree") << three;
    QTest::newRow("UTF-16 CR LF") << QByteArray("\xFF\xFE") +
                                         utf16le(QStringLiteral("one\r\ntwo\r\nthree"))
                                  << three;
    // CR LF counts as one break, so the blank line between gives one empty paragraph, not two.
    QTest::newRow("empty line kept")
        << QByteArray("one\r\n\r\ntwo") << QStringList{"one", "", "two"};
}

void TestPlainText::linesBecomeParagraphs() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, paragraphs);
    QTextDocument doc;
    PlainTextFormat::Read(bytes, doc);
    QCOMPARE(paragraphsOf(doc), paragraphs);
}

void TestPlainText::writtenBytes_data() {
    QTest::addColumn<QString>("text");  // set with setPlainText
    QTest::addColumn<PlainTextFormat::Output>("output");
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("Grüße € Ω 😀\nline two");
    // ü and ß become one byte each, Ω and the character beyond U+FFFF one '?' each, and the line
    // feed CR LF. The 'e' is written as \x65 because a plain 'e' after \xDF would join that hex
    // escape.
    QTest::newRow("single byte") << text << PlainTextFormat::Output::SingleByte
                                 << QByteArray("Gr\xFC\xDF\x65 \x80 ? ?\r\nline two");
    // UTF-16 is little-endian after the FF FE mark, with CR LF as well.
    QTest::newRow("UTF-16") << text << PlainTextFormat::Output::Utf16
                            << QByteArray("\xFF\xFE") +
                                   utf16le(QStringLiteral("Grüße € Ω 😀\r\nline two"));
    // An empty document writes nothing as single bytes but still the mark as UTF-16.
    QTest::newRow("empty document, single byte")
        << QString() << PlainTextFormat::Output::SingleByte << QByteArray();
    QTest::newRow("empty document, UTF-16")
        << QString() << PlainTextFormat::Output::Utf16 << QByteArray("\xFF\xFE");
    // Lines are not wrapped at 80 characters: a paragraph stays one line.
    const QString longLine = QStringLiteral("word ").repeated(40).trimmed();
    // Forty words of "word " trimmed: 199 characters on one line.
    QTest::newRow("long paragraph stays one line")
        << longLine << PlainTextFormat::Output::SingleByte << longLine.toLatin1();
}

void TestPlainText::writtenBytes() {
    QFETCH(QString, text);
    QFETCH(PlainTextFormat::Output, output);
    QFETCH(QByteArray, bytes);
    QTextDocument doc;
    doc.setPlainText(text);
    QCOMPARE(PlainTextFormat::Write(doc, output), bytes);
}

void TestPlainText::tableRowsAndPictures_data() {
    QTest::addColumn<PlainTextFormat::Output>("output");
    QTest::newRow("single byte") << PlainTextFormat::Output::SingleByte;
    QTest::newRow("UTF-16") << PlainTextFormat::Output::Utf16;
}

void TestPlainText::tableRowsAndPictures() {
    QFETCH(PlainTextFormat::Output, output);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Before"));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pic"));
    // The picture writes nothing, so "Before" and " table" join.
    cursor.insertImage(picture);
    // A line separator inside a paragraph becomes CR LF, as a paragraph end does.
    cursor.insertText(QStringLiteral(" table") + QChar(QChar::LineSeparator) +
                      QStringLiteral("soft"));
    QTextTable* table = cursor.insertTable(2, 3);
    const QStringList cells = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < cells.size(); ++i)
        table->cellAt(i / 3, i % 3).firstCursorPosition().insertText(cells[i]);
    // Adds a second paragraph, "g", to the last cell.
    table->cellAt(1, 2).lastCursorPosition().insertBlock();
    table->cellAt(1, 2).lastCursorPosition().insertText(QStringLiteral("g"));
    table->mergeCells(0, 0, 1, 2);  // "a" and "b" become one cell of two paragraphs
    // Moves past the table, so "After" is a paragraph after it.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("After"));

    // Cells in a row are joined by tabs and each row ends in CR LF; paragraphs inside one cell are
    // joined by a blank, giving "a b" and "f g".
    const QString expected = QStringLiteral("Before table\r\nsoft\r\na b\tc\r\nd\te\tf g\r\nAfter");
    const QByteArray written = PlainTextFormat::Write(doc, output);
    // The expected text is ASCII only, so toLatin1 gives the single-byte form.
    QCOMPARE(written, output == PlainTextFormat::Output::Utf16
                          ? QByteArray("\xFF\xFE") + utf16le(expected)
                          : expected.toLatin1());
}

void TestPlainText::writtenTextReadsBack_data() {
    QTest::addColumn<PlainTextFormat::Output>("output");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    // Greek, Chinese, a character beyond U+FFFF and an empty line.
    const QString all = QStringLiteral("Ελληνικά 中文 😀 café\n\nlast");
    QTest::newRow("UTF-16 keeps everything") << PlainTextFormat::Output::Utf16 << all << all;
    // Characters Windows-1252 has, such as € and the curly quotes, survive a single-byte round
    // trip.
    QTest::newRow("single byte keeps its own characters")
        << PlainTextFormat::Output::SingleByte << QStringLiteral("café € “q”\nzwei")
        << QStringLiteral("café € “q”\nzwei");
    // Each other character becomes one '?': eight Greek letters give eight, two Chinese characters
    // two, and the surrogate pair one.
    QTest::newRow("single byte marks the others") << PlainTextFormat::Output::SingleByte << all
                                                  << QStringLiteral("???????? ?? ? café\n\nlast");
}

void TestPlainText::writtenTextReadsBack() {
    QFETCH(PlainTextFormat::Output, output);
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    QTextDocument doc;
    doc.setPlainText(text);
    QTextDocument again;
    // Read gets no hint of the output chosen and has to tell the encoding from Write's bytes
    // alone.
    PlainTextFormat::Read(PlainTextFormat::Write(doc, output), again);
    QCOMPARE(again.toPlainText(), readBack);
}

void TestPlainText::cesu8Decoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");  // empty: broken, see below
    // Each character beyond U+FFFF is written as two three-byte surrogate sequences.
    QTest::newRow("surrogate pairs")
        << QByteArray("\xED\xA0\xB4\xED\xB4\x9E \xED\xA0\xBD\xED\xB8\x80") << QStringLiteral("𝄞 😀");
    // Ordinary four-byte UTF-8 is accepted as well.
    QTest::newRow("four-byte UTF-8 too") << QStringLiteral("😀 ü").toUtf8() << QStringLiteral("😀 ü");
    // A surrogate without its partner, or a pair cut short, is broken.
    QTest::newRow("lone high surrogate") << QByteArray("a\xED\xA0\xBDz") << QString();
    QTest::newRow("lone low surrogate") << QByteArray("a\xED\xB8\x80z") << QString();
    QTest::newRow("pair cut off") << QByteArray("a\xED\xA0\xBD\xED\xB8z") << QString();
}

void TestPlainText::cesu8Decoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString decoded = TextEncoding::DecodeCesu8(bytes);
    if (!text.isEmpty()) {
        QCOMPARE(decoded, text);
        return;
    }
    // Broken: replacement characters (how many is the decoder's business), never a surrogate
    // code unit of its own, and the text around kept.
    QVERIFY2(decoded.contains(QChar::ReplacementCharacter), qPrintable(decoded));
    // A lone surrogate code unit left in the text would make it invalid UTF-16.
    for (const QChar c : decoded) QVERIFY(!c.isSurrogate());
    QVERIFY(decoded.startsWith(QLatin1Char('a')));
    QVERIFY(decoded.endsWith(QLatin1Char('z')));
}

QTEST_GUILESS_MAIN(TestPlainText)
#include "tst_plaintext.moc"
