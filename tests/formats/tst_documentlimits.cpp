/*
 * Tests the limits a read document must stay within, using DocumentLimits' own constants so the
 * rows follow the limit values. Paragraph counting by DocumentLimits::ParagraphsOf is compared
 * with Qt's block count. HtmlNesting::Of is checked for its deepest level and tag count, and
 * CheckPage for the exact point where it throws DocumentLimitError. The text, RTF, Markdown and
 * HTML readers must throw with an exact message. DocumentFile::Read must pass the error on with
 * the file's path in front.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "formats/DocumentFile.h"
#include "formats/DocumentLimitError.h"
#include "formats/DocumentLimits.h"
#include "formats/HtmlNesting.h"
#include "formats/PageReader.h"
#include "formats/PlainTextFormat.h"
#include "formats/RtfReader.h"

namespace {

// Kept as aliases; the expected messages below still spell the values out as 1000000 and 512.
constexpr qsizetype kMaxParagraphs = DocumentLimits::kMaxParagraphs;
constexpr int kMaxNesting = DocumentLimits::kMaxNesting;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An RTF table of rows rows of 64 empty cells.
QByteArray rtfTable(int rows) {
    QByteArray row("\\trowd");
    for (int cell = 1; cell <= 64; ++cell) row += "\\cellx" + QByteArray::number(cell * 100);
    row += QByteArray("\\cell").repeated(64) + "\\row\n";
    return "{\\rtf1\\ansi " + row.repeated(rows) + "}";
}

}  // namespace

// What a document read from a file may hold: paragraphs of text, RTF and Markdown, the tags and
// the nesting of HTML pages, checked before Qt builds the document, at the limits themselves.
class TestDocumentLimits : public QObject {
    Q_OBJECT
private slots:
    void paragraphsOf_data();
    void paragraphsOf();
    void htmlNesting_data();
    void htmlNesting();
    void pageLimits_data();
    void pageLimits();
    void textAtTheParagraphLimit();
    void beyondTheParagraphLimit_data();
    void beyondTheParagraphLimit();
    void filesBeyondTheLimitsAreNamed_data();
    void filesBeyondTheLimitsAreNamed();
};

// Empty text still counts one paragraph. CR LF is one break, but a lone CR and LF followed by CR
// break once each. U+2029 and each of U+FDD0 and U+FDD1 add a paragraph; U+2028 and form feed do
// not.
void TestDocumentLimits::paragraphsOf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("paragraphs");
    QTest::newRow("empty") << "" << qsizetype(1);
    QTest::newRow("one line") << "words" << qsizetype(1);
    QTest::newRow("LF") << "a\nb\n" << qsizetype(3);
    QTest::newRow("CR LF is one break") << "a\r\nb\r\n" << qsizetype(3);
    QTest::newRow("lone CRs") << "\r\r\r" << qsizetype(4);
    QTest::newRow("LF CR is two") << "\n\r" << qsizetype(3);
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << qsizetype(2);
    QTest::newRow("frame marks") << QStringLiteral("\uFDD0\uFDD1") << qsizetype(3);
    QTest::newRow("line separator and form feed are none")
        << QStringLiteral("a\u2028b\fc") << qsizetype(1);
}

void TestDocumentLimits::paragraphsOf() {
    QFETCH(QString, text);
    QFETCH(qsizetype, paragraphs);
    // The second comparison, with Qt's setPlainText block count, shows ParagraphsOf splits text
    // the way Qt builds blocks.
    QCOMPARE(DocumentLimits::ParagraphsOf(text), paragraphs);
    // Qt's own count, for the short texts.
    QTextDocument doc;
    doc.setPlainText(text);
    QCOMPARE(qsizetype(doc.blockCount()), paragraphs);
}

// "deepest" is the deepest level of open elements and "tags" counts opening and closing tags both;
// comments, declarations and CDATA count as neither.
void TestDocumentLimits::htmlNesting_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("deepest");
    QTest::addColumn<qsizetype>("tags");
    QTest::newRow("nested and closed")
        << "<div><div>x</div></div><div>y</div>" << 2 << qsizetype(6);
    QTest::newRow("a closing tag ends the elements inside")
        << "<b><i>x</b><u>y" << 2 << qsizetype(4);
    QTest::newRow("closing tags of nothing open") << "</x></div>x" << 0 << qsizetype(2);
    QTest::newRow("elements that hold nothing")
        << "<br><img src=a><hr><meta charset=utf-8><p/>" << 0 << qsizetype(5);
    QTest::newRow("unclosed paragraphs") << "<p>a<p>b<p>c" << 1 << qsizetype(3);
    QTest::newRow("unclosed paragraphs in inline elements")
        << "<p><b>a<p><font size=2>b<p><i>c" << 2 << qsizetype(6);
    QTest::newRow("a style may make an inline element a block")
        << "<p><span style='display:block'>a<p>b" << 3 << qsizetype(3);
    QTest::newRow("after a style sheet any element may be one")
        << "<style>b{}</style><p><b>a<p><b>b" << 4 << qsizetype(6);
    QTest::newRow("unclosed list items") << "<ul><li>a<li>b<li>c" << 2 << qsizetype(4);
    QTest::newRow("list items in paragraphs nest") << "<li><p>a<li><p>b" << 4 << qsizetype(4);
    QTest::newRow("unclosed cells and rows")
        << "<table><tr><td>a<td>b<tr><th>c<td>d</table>x" << 3 << qsizetype(8);
    // The first cell brings its table and row, so it sits at level 3; the second cell replaces it.
    QTest::newRow("cells without a table get one") << "<td>a<td>b" << 3 << qsizetype(2);
    QTest::newRow("a row without a table gets one") << "<div><tr>" << 3 << qsizetype(2);
    QTest::newRow("definitions") << "<dl><dt>a<dd>b<dt>c" << 2 << qsizetype(4);
    QTest::newRow("definitions without a list go to the top")
        << "<div><div><dd>x<dd>y" << 2 << qsizetype(4);
    // <body> closes <head>, so html, body and p make 3 levels.
    QTest::newRow("body leaves the head") << "<html><head><body><p>x" << 3 << qsizetype(4);
    QTest::newRow("comments and declarations")
        << "<!DOCTYPE html><!-- <div><div> -->x<![CDATA[y]]>" << 0 << qsizetype(0);
    QTest::newRow("closing tag in a quoted value is none")
        << QStringLiteral("<div title='</div>'>").repeated(3) << 3 << qsizetype(3);
    QTest::newRow("'>' in a quoted value")
        << "<div title=\"a>b\"><div title='c>d'>x" << 2 << qsizetype(2);
    QTest::newRow("escaped quote does not end a single-quoted value")
        << "<div title='a\\'></div>'>x" << 1 << qsizetype(1);
    QTest::newRow("blank after '<'") << "< div><div>" << 2 << qsizetype(2);
    // The "<" opens a tag that runs to the next ">", counted as one element at level 1.
    QTest::newRow("'<' in text starts a tag") << "1 < 2 and 3 > 2" << 1 << qsizetype(1);
    QTest::newRow("'<' inside a tag is part of it") << "<div <div>x" << 1 << qsizetype(1);
    QTest::newRow("a name written with an entity counts the deeper way")
        << "<d&#105;v>x</div>" << 1 << qsizetype(2);
    QTest::newRow("letter case") << "<DIV><Div>x</div></DIV>" << 2 << qsizetype(4);
}

void TestDocumentLimits::htmlNesting() {
    QFETCH(QString, html);
    QFETCH(int, deepest);
    QFETCH(qsizetype, tags);
    // Called with the real nesting limit and 1000 as the other bound.
    const HtmlNesting::Result result = HtmlNesting::Of(html, kMaxNesting, 1000);
    QCOMPARE(result.deepest, deepest);
    QCOMPARE(result.tags, tags);
}

// Both limits are inclusive: exactly kMaxNesting levels or 1,000,000 tags pass, and one more of
// either is refused. The last row has one opening and 1,000,000 closing tags, 1,000,001 in all.
// Those closing tags close nothing, yet they still count.
void TestDocumentLimits::pageLimits_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("refused");
    const QString div = QStringLiteral("<div>");
    QTest::newRow("nested to the limit") << div.repeated(kMaxNesting) + "x" << false;
    QTest::newRow("one level more") << div.repeated(kMaxNesting + 1) + "x" << true;
    QTest::newRow("unclosed fonts one level more")
        << QStringLiteral("<font color=red>a").repeated(kMaxNesting + 1) << true;
    QTest::newRow("tags to the limit") << QStringLiteral("<br>").repeated(1'000'000) << false;
    QTest::newRow("one tag more") << QStringLiteral("<br>").repeated(1'000'001) << true;
    QTest::newRow("closing tags count") << div + QStringLiteral("</x>").repeated(1'000'000) << true;
}

void TestDocumentLimits::pageLimits() {
    QFETCH(QString, html);
    QFETCH(bool, refused);
    bool thrown = false;
    try {
        // Only DocumentLimitError counts as a refusal; any other exception escapes and fails the
        // test.
        DocumentLimits::CheckPage(html);
    } catch (const DocumentLimitError&) {
        thrown = true;
    }
    QCOMPARE(thrown, refused);
}

void TestDocumentLimits::textAtTheParagraphLimit() {
    QTextDocument doc;
    // kMaxParagraphs − 1 line breaks make exactly kMaxParagraphs paragraphs, the largest text
    // accepted.
    PlainTextFormat::Read(QByteArray(kMaxParagraphs - 1, '\n'), doc);
    QCOMPARE(qsizetype(doc.blockCount()), kMaxParagraphs);
}

void TestDocumentLimits::beyondTheParagraphLimit_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("limit");
    const QString paragraphs = QStringLiteral("more than 1000000 paragraphs");
    QTest::newRow("text of empty lines")
        << "text" << QByteArray(kMaxParagraphs, '\n') << paragraphs;
    QTest::newRow("text of lone CRs") << "text" << QByteArray(kMaxParagraphs, '\r') << paragraphs;
    QTest::newRow("UTF-16 text of empty lines")
        << "text" << QByteArray("\xFF\xFE") + QByteArray("\n\0", 2).repeated(kMaxParagraphs)
        << paragraphs;
    QTest::newRow("RTF of empty paragraphs")
        << "rtf"
        << "{\\rtf1\\ansi " + QByteArray("\\par ").repeated(kMaxParagraphs + 1) + "}" << paragraphs;
    QTest::newRow("RTF table of more cells")
        << "rtf" << rtfTable(kMaxParagraphs / 64 + 1) << paragraphs;
    // Each "a\n" line counts, so kMaxParagraphs lines make one paragraph more than the limit.
    QTest::newRow("Markdown of more lines")
        << "markdown" << QByteArray("a\n").repeated(kMaxParagraphs) << paragraphs;
    QTest::newRow("page nested too deep") << "html" << QByteArray("<div>").repeated(kMaxNesting + 1)
                                          << "elements nested more than 512 deep";
}

// Refused before Qt builds anything: the document keeps what it held.
void TestDocumentLimits::beyondTheParagraphLimit() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, limit);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    QString thrown;
    try {
        if (kind == QLatin1String("text"))
            PlainTextFormat::Read(bytes, doc);
        else if (kind == QLatin1String("rtf"))
            RtfReader::Read(bytes, doc);
        else if (kind == QLatin1String("markdown"))
            PageReader::ReadMarkdown(QStringLiteral("/nowhere/a.md"), bytes, doc);
        else
            PageReader::ReadHtml(QStringLiteral("/nowhere/a.html"), bytes, doc);
    } catch (const DocumentLimitError& e) {
        // The message is taken as UTF-8 and must equal the expected text exactly.
        thrown = QString::fromUtf8(e.what());
    }
    QCOMPARE(thrown, limit);
    // RTF is read as it comes and empties the document; the others are refused before.
    QCOMPARE(doc.toPlainText(), kind == QLatin1String("rtf") ? QString() : QStringLiteral("kept"));
}

// The .log file has no known kind and is read as text, and the .doc file holds RTF. Each row goes
// one past a limit.
void TestDocumentLimits::filesBeyondTheLimitsAreNamed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << "empty lines.txt" << QByteArray(kMaxParagraphs, '\n');
    QTest::newRow("text of an unknown kind") << "lines.log" << QByteArray(kMaxParagraphs, '\r');
    QTest::newRow("page") << "deep.html" << QByteArray("<div>").repeated(kMaxNesting + 1);
    QTest::newRow("Word-named RTF")
        << "pars.doc"
        << "{\\rtf1 " + QByteArray("\\par ").repeated(kMaxParagraphs + 1) + "}";
}

void TestDocumentLimits::filesBeyondTheLimitsAreNamed() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, bytes));
    QTextDocument doc;
    QString thrown;
    try {
        // The test needs the limit to come out of DocumentFile::Read as a DocumentLimitError
        // rather than a false return. If none is thrown, the empty message fails the check below.
        DocumentFile::Read(path, doc);
    } catch (const DocumentLimitError& e) {
        thrown = QString::fromUtf8(e.what());
    }
    // The message must start with the path in native form and a fixed phrase, before the reader's
    // own reason.
    QVERIFY2(thrown.startsWith(QDir::toNativeSeparators(path) +
                               QStringLiteral(" holds more than any document does: ")),
             qPrintable(thrown));
}

QTEST_MAIN(TestDocumentLimits)
#include "tst_documentlimits.moc"
