/*
 * Tests RtfWriter::Write by building QTextDocuments in code, writing them to RTF and reading the
 * bytes back with a small scanner defined here. tokenize splits RTF into braces, control words,
 * control symbols and text. textOf, controlsOf, groupOf and picturesOf build on it to give the
 * visible text, the ordered control words, one group's bytes and the decoded pictures.
 * verifyWellFormed runs on most outputs to check the header, ASCII-only bytes, brace balance, and
 * that font, colour and list indexes fall within their tables. Data-driven slots carry a Builder
 * through QFETCH, and roundTrip feeds the output to RtfReader::Read and checks the document it
 * gets back.
 */
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest>
#include <functional>

#include "documents/DocumentStream.h"
#include "documents/ItemTags.h"
#include "documents/ParagraphProperties.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"

namespace {

// One piece of RTF: a brace, a control word (with its number when it has one), a control
// symbol (\' with the byte it stands for) or a run of text.
struct Token {
    // Open and Close carry nothing. Word keeps its letters in word and an optional signed number.
    // Symbol keeps the one character after the backslash, plus the parsed byte for \'. Text
    // gathers literal characters.
    enum Kind { Open, Close, Word, Symbol, Text } kind;
    QByteArray word;  // the control word, the symbol, or the text
    // For a Word, value counts only when hasValue is set. For the \' symbol it holds the hex byte,
    // and hasValue stays false.
    int value = 0;
    bool hasValue = false;
};

// Scans once, byte by byte. CR and LF are dropped, adjacent literal bytes merge into one Text
// token, and a backslash followed by a non-letter becomes a two-character Symbol.
QList<Token> tokenize(const QByteArray& rtf) {
    QList<Token> tokens;
    qsizetype i = 0;
    // Bounds-checked so the loops below can step past the end without indexing out of range; only
    // ASCII letters can form a control word.
    auto isLetter = [&](qsizetype at) {
        return at < rtf.size() &&
               ((rtf[at] >= 'a' && rtf[at] <= 'z') || (rtf[at] >= 'A' && rtf[at] <= 'Z'));
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            tokens.append(Token{c == '{' ? Token::Open : Token::Close, {}});
            ++i;
        } else if (c == '\\' && isLetter(i + 1)) {
            Token token{Token::Word, {}};
            for (++i; isLetter(i); ++i) token.word.append(rtf[i]);
            // The parameter is an optional minus followed by digits, and digits marks where that
            // run ends: for \fi-120 it stops after the 0, giving value -120.
            qsizetype digits = i;
            if (digits < rtf.size() && rtf[digits] == '-')
                ++digits;
            while (digits < rtf.size() && rtf[digits] >= '0' && rtf[digits] <= '9') ++digits;
            // A minus with no digits after it is not a parameter, so i stays before the '-' and
            // the minus becomes text.
            if (digits > i && rtf.mid(i, digits - i) != "-") {
                token.value = rtf.mid(i, digits - i).toInt();
                token.hasValue = true;
                i = digits;
            }
            // One space after a control word is its delimiter and is swallowed with it, so "\tab
            // b" yields the text "b", not " b".
            if (i < rtf.size() && rtf[i] == ' ')
                ++i;
            tokens.append(token);
        } else if (c == '\\' && i + 1 < rtf.size()) {
            Token token{Token::Symbol, QByteArray(1, rtf[i + 1])};
            i += 2;
            // \' takes exactly two hex digits, so in \'e92 the 2 after e9 stays a Text token.
            if (token.word == "'") {
                token.value = rtf.mid(i, 2).toInt(nullptr, 16);
                i += 2;
            }
            tokens.append(token);
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            // Starts a new Text token only after a non-text token, so a run of plain bytes becomes
            // one token.
            if (tokens.isEmpty() || tokens.last().kind != Token::Text)
                tokens.append(Token{Token::Text, {}});
            tokens.last().word.append(c);
            ++i;
        }
    }
    return tokens;
}

// The destinations that hold no document text.
bool skipped(const QByteArray& word) {
    // A group opened by any of these words is hidden by textOf, together with everything nested in
    // it.
    static const QList<QByteArray> words = {
        "fonttbl", "colortbl",   "listtable", "listoverridetable", "info",        "pict",
        "fldinst", "background", "listtext",  "nesttableprops",    "nonesttables"};
    return words.contains(word);
}

// The text an RTF reader shows: \u escapes (skipping their fallback), code-page bytes,
// paragraph and cell ends as "\n" and "|", destinations left out.
QString textOf(const QByteArray& rtf) {
    QString text;
    // One entry per open group, with the bottom entry false for text outside every group. The top
    // entry says whether the current group is hidden.
    QList<bool> skipping{false};
    bool afterUnicode = false;
    const QList<Token> tokens = tokenize(rtf);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        const bool fallback = afterUnicode;
        afterUnicode = false;
        if (token.kind == Token::Open) {
            // A group is hidden if its parent is hidden, if it starts with \*, or if it starts
            // with a destination from skipped(). Only the token right after the brace is looked
            // at.
            const bool ignorable = i + 1 < tokens.size() && tokens[i + 1].word == "*";
            const bool destination = i + 1 < tokens.size() && skipped(tokens[i + 1].word);
            skipping.append(skipping.last() || ignorable || destination);
            continue;
        }
        if (token.kind == Token::Close) {
            // Pops the state pushed by the matching brace, which restores the parent group's
            // visibility.
            skipping.removeLast();
            continue;
        }
        if (skipping.last())
            continue;
        if (token.kind == Token::Text) {
            text += QString::fromLatin1(fallback ? token.word.mid(1) : token.word);
        } else if (token.kind == Token::Symbol) {
            if (token.word == "'" && !fallback)
                text += QString::fromLatin1(QByteArray(1, char(token.value)));  // ASCII only here
            else if (token.word == "~")
                text += QChar(0xa0);
            else if (token.word == "\\" || token.word == "{" || token.word == "}")
                text += QLatin1Char(token.word[0]);
        } else if (token.word == "u") {
            text += QChar(char16_t(token.value < 0 ? token.value + 0x10000 : token.value));
            afterUnicode = true;
        } else if (token.word == "par") {
            // \par and \row both end a line, and \cell and \nestcell both give |, so outer and
            // nested tables read alike.
            text += QLatin1Char('\n');
        } else if (token.word == "cell" || token.word == "nestcell") {
            text += QLatin1Char('|');
        } else if (token.word == "row" || token.word == "nestrow") {
            text += QLatin1Char('\n');
        } else if (token.word == "tab") {
            text += QLatin1Char('\t');
        } else if (token.word == "line") {
            text += QChar(0x2028);
        }
    }
    return text;
}

// The control words of the RTF in order, each with its number ("b", "fs20", "u-10179").
QStringList controlsOf(const QByteArray& rtf) {
    // Braces, symbols and text are dropped. Each word keeps its parameter glued on, so the tests
    // can compare against strings like "cellx1440" or "sl-300".
    QStringList words;
    for (const Token& token : tokenize(rtf))
        if (token.kind == Token::Word)
            words << QString::fromLatin1(token.word) +
                         (token.hasValue ? QString::number(token.value) : QString());
    return words;
}

// The text of the first group that starts with {\word (or {\*\word), braces included.
QByteArray groupOf(const QByteArray& rtf, const QByteArray& word) {
    // Both searches match by prefix, and the plain form is tried before the \* form. The earliest
    // plain match wins even if a \* match comes sooner.
    qsizetype start = rtf.indexOf(QByteArray(QByteArray("{\\") + word));
    if (start < 0)
        start = rtf.indexOf(QByteArray(QByteArray("{\\*\\") + word));
    if (start < 0)
        return {};
    int depth = 0;
    for (qsizetype i = start; i < rtf.size(); ++i) {
        // A backslash skips the byte after it, so escaped braces in text do not change the depth.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth == 0)
            return rtf.mid(start, i - start + 1);
    }
    return {};
}

// Every check that holds for any document: one balanced group, ASCII only, and every font,
// colour and list the body names exists in its table.
void verifyWellFormed(const QByteArray& rtf) {
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"));
    for (char byte : rtf) QVERIFY2(byte > 0, "only ASCII bytes");
    int depth = 0;
    // closedAt is set once the depth returns to zero, and any token after that fails. The whole
    // output must therefore be a single top-level group.
    qsizetype closedAt = -1;
    for (const Token& token : tokenize(rtf)) {
        QVERIFY2(closedAt < 0, "nothing after the outermost group");
        depth += token.kind == Token::Open ? 1 : token.kind == Token::Close ? -1 : 0;
        QVERIFY(depth >= 0);
        if (depth == 0)
            closedAt = 0;
    }
    QCOMPARE(depth, 0);
    const QByteArray fonts = groupOf(rtf, "fonttbl");
    const QByteArray colors = groupOf(rtf, "colortbl");
    const int fontCount = int(fonts.count("{\\f"));
    // Each colour entry ends with a semicolon, and the first entry is the automatic colour. A
    // table holding red and yellow has three semicolons, so colorCount is 2.
    const int colorCount = int(colors.count(';')) - 1;  // entry 0 is "automatic"
    const int listCount = int(groupOf(rtf, "listoverridetable").count("\\listoverride\\"));
    QByteArray body = rtf;
    // The font table is cut out of the body so the \fN words that define fonts are not checked as
    // references.
    body.remove(body.indexOf(fonts), fonts.size());
    static const QList<QByteArray> colorWords = {"cf",  "chcbpat", "highlight", "cbpat",
                                                 "ulc", "clcbpat", "brdrcf",    "trcbpat"};
    // Only words with parameters are checked. f is a zero-based index, while the colour words and
    // ls are one-based: cf1 is the first colour after the automatic one.
    for (const Token& token : tokenize(body)) {
        if (token.kind != Token::Word || !token.hasValue)
            continue;
        if (token.word == "f")
            QVERIFY2(token.value >= 0 && token.value < fontCount, "font in the font table");
        if (colorWords.contains(token.word))
            QVERIFY2(token.value > 0 && token.value <= colorCount, "colour in the colour table");
        if (token.word == "ls")
            QVERIFY2(token.value > 0 && token.value <= listCount, "list in the override table");
    }
}

// Encodes the image in memory in the named format, giving the bytes that AddPicture stores and the
// tests compare against.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One flat colour is enough because the tests look only at picture size and bytes.
QImage sampleImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    return image;
}

// The bytes of every embedded picture, decoded from the hex.
QList<QByteArray> picturesOf(const QByteArray& rtf) {
    QList<QByteArray> pictures;
    // Each search starts one past the last match, so every {\pict group is found in document
    // order, including one inside the background shape.
    for (qsizetype at = rtf.indexOf("{\\pict"); at >= 0; at = rtf.indexOf("{\\pict", at + 1)) {
        const QByteArray group = groupOf(rtf.mid(at), "pict");
        // The hex is taken to start at the group's first newline and end before its closing brace.
        // The writer must therefore break the line after the picture's control words, and line
        // breaks inside the hex are removed before decoding.
        QByteArray hex = group.mid(group.indexOf('\n'));
        hex.chop(1);
        hex.replace('\n', QByteArray()).replace('\r', QByteArray());
        pictures << QByteArray::fromHex(hex);
    }
    return pictures;
}

using Builder = std::function<void(QTextDocument&)>;

// Each call opens a fresh cursor at the end, so runs are appended in call order to the last block.
// The format applies only to the inserted text.
void addText(QTextDocument& doc, const QString& text, const QTextCharFormat& format = {}) {
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
}

// A new block is inserted before the text, so the paragraph follows whatever the document already
// holds, including its first empty block.
void addParagraph(QTextDocument& doc, const QString& text, const QTextBlockFormat& format) {
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(format);
    cursor.insertText(text);
}

// Lets a data row describe a whole format in one lambda expression.
QTextCharFormat charFormat(const std::function<void(QTextCharFormat&)>& change) {
    QTextCharFormat format;
    change(format);
    return format;
}

QTextBlockFormat blockFormat(const std::function<void(QTextBlockFormat&)>& change) {
    QTextBlockFormat format;
    change(format);
    return format;
}

// A 3 x 3 table: the first row's first two cells merged, the last column's lower two merged
// down, the middle cell holding a 2 x 2 table.
QTextTable* addMergedTable(QTextDocument& doc) {
    // Every cell gets its text before the merges, so the merged cells 00 and 01 end up holding
    // both texts, which tables expects as "c00 c01".
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderBrush(QColor(10, 20, 30));
    format.setCellPadding(4);
    QTextTable* table = cursor.insertTable(3, 3, format);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            table->cellAt(row, column)
                .firstCursorPosition()
                .insertText(QStringLiteral("c%1%2").arg(row).arg(column));
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    // Only cell 20 gets a background and middle alignment. tables expects these as a single
    // \clvertalc and a \clcbpat.
    QTextTableCellFormat shaded = table->cellAt(2, 0).format().toTableCellFormat();
    shaded.setBackground(QColor(250, 240, 100));
    shaded.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    table->cellAt(2, 0).setFormat(shaded);
    // The inner table goes in at the end of cell 11, after its text c11. Only the inner table's
    // lower-right cell gets text.
    QTextCursor inner = table->cellAt(1, 1).lastCursorPosition();
    inner.insertTable(2, 2)->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("deep"));
    return table;
}

QTextDocument* newDocument() {
    // The caller owns the document. Arial at 9 pt makes the default run come out as f0 with fs18,
    // since RTF sizes are in half-points.
    auto* doc = new QTextDocument;
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 9));
    return doc;
}

}  // namespace

// Lets a std::function travel in a QTest data column and come out of QFETCH.
Q_DECLARE_METATYPE(Builder)

// The RTF the writer produces, read back by a small RTF scanner: escapes, formatting, lists,
// tables, pictures, links, bookmarks and page settings.
class TestRtfWriter : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot fills the rows that QtTest then runs through the slot of the same name.
    void text_data();
    void text();
    void controls_data();
    void controls();
    void tables();
    void pictures_data();
    void pictures();
    void linksAndBookmarks();
    void paragraphAfterALinkHasItsOwnFormat();
    void editorObjectsAreLeftOut();
    void pageSettings();
    void roundTrip();
};

void TestRtfWriter::text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");  // what must appear in the RTF
    QTest::newRow("RTF's own characters") << "a\\b{c}d" << QByteArray("a\\\\b\\{c\\}d");
    QTest::newRow("Latin-1") << "caf\u00e9" << QByteArray("caf\\u233\\'e9");
    QTest::newRow("Windows-1252 beyond Latin-1")
        << "5 \u20ac \u2014" << QByteArray("5 \\u8364\\'80 \\u8212\\'97");
    QTest::newRow("no code page byte") << "\u4e2d\u6587" << QByteArray("\\u20013?\\u25991?");
    QTest::newRow("beyond the BMP")
        << QString::fromUtf8("x\xf0\x9f\x98\x80y") << QByteArray("x\\u-10179?\\u-8704?y");
    QTest::newRow("above 32767") << "\uff21" << QByteArray("\\u-223?");
    QTest::newRow("tab, line break, no-break space")
        << "a\tb\u2028c\u00a0d" << QByteArray("a\\tab b\\line c\\~d");
    // Digits in the text right after an escape must stay text. Because \' takes exactly two hex
    // digits, the 2 cannot join the escape.
    QTest::newRow("digits after a control word") << "\u00e9"
                                                    "2"
                                                 << QByteArray("\\u233\\'e92");
}

// A second paragraph adds a \par to the check. textOf must give back the original string exactly,
// so every escape and its fallback must decode to one character.
void TestRtfWriter::text() {
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    QScopedPointer<QTextDocument> doc(newDocument());
    addText(*doc, text);
    addParagraph(*doc, QStringLiteral("second"), {});
    const QByteArray rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    QVERIFY2(rtf.contains(written), rtf.constData());
    QCOMPARE(textOf(rtf), text + QStringLiteral("\nsecond"));
}

// Each row builds a document and lists control words that must appear in that order, though not
// necessarily next to each other. written is empty where only the order matters, and an empty
// array is found in any output.
void TestRtfWriter::controls_data() {
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QStringList>("controls");  // in this order among the control words
    QTest::addColumn<QByteArray>("written");    // a piece of RTF that must appear

    QTest::newRow("bold, italic, struck") << Builder([](QTextDocument& doc) {
        addText(doc, QStringLiteral("strong"), charFormat([](QTextCharFormat& f) {
                    f.setFontWeight(QFont::Bold);
                    f.setFontItalic(true);
                    f.setFontStrikeOut(true);
                }));
    }) << QStringList{"b", "i", "strike"} << QByteArray();
    // The default font is f0 at fs18. Courier New becomes f1, and 14.5 pt becomes fs29 in
    // half-points.
    QTest::newRow("font and size") << Builder([](QTextDocument& doc) {
        addText(doc, QStringLiteral("plain "));
        addText(doc, QStringLiteral("big"), charFormat([](QTextCharFormat& f) {
                    f.setFontFamilies({QStringLiteral("Courier New")});
                    f.setFontPointSize(14.5);
                }));
    }) << QStringList{"f0", "fs18", "f1", "fs29"}
                                   << QByteArray();
    QTest::newRow("underline kinds") << Builder([](QTextDocument& doc) {
        for (auto style : {QTextCharFormat::SingleUnderline, QTextCharFormat::DotLine,
                           QTextCharFormat::DashUnderline, QTextCharFormat::WaveUnderline})
            addText(doc, QStringLiteral("u "),
                    charFormat([style](QTextCharFormat& f) { f.setUnderlineStyle(style); }));
    }) << QStringList{"ul", "uld", "uldash", "ulwave"}
                                     << QByteArray();
    QTest::newRow("sub- and superscript") << Builder([](QTextDocument& doc) {
        addText(doc, QStringLiteral("2"), charFormat([](QTextCharFormat& f) {
                    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                }));
        addText(doc, QStringLiteral("3"), charFormat([](QTextCharFormat& f) {
                    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                }));
    }) << QStringList{"sub", "super"} << QByteArray();
    // Red and yellow enter the colour table as entries 1 and 2 in the order they are first used.
    // The background is written both as \chcbpat and as \highlight.
    QTest::newRow("colours and highlight") << Builder([](QTextDocument& doc) {
        addText(doc, QStringLiteral("red on yellow"), charFormat([](QTextCharFormat& f) {
                    f.setForeground(QColor(255, 0, 0));
                    f.setBackground(QColor(255, 255, 0));
                }));
    }) << QStringList{"red255", "green0", "blue0",    "red255",    "green255",
                      "blue0",  "cf1",    "chcbpat2", "highlight2"}
                                           << QByteArray();
    // Lengths are pixels at 15 twips each: left margin 20 gives li300, right 10 gives ri150,
    // indent -8 gives fi-120, top 4 gives sb60 and bottom 6 gives sa90.
    QTest::newRow("alignment, indents, spacing") << Builder([](QTextDocument& doc) {
        addParagraph(doc, QStringLiteral("centred"), blockFormat([](QTextBlockFormat& f) {
                         f.setAlignment(Qt::AlignHCenter);
                         f.setLeftMargin(20);
                         f.setRightMargin(10);
                         f.setTextIndent(-8);
                         f.setTopMargin(4);
                         f.setBottomMargin(6);
                     }));
        addParagraph(doc, QStringLiteral("justified"),
                     blockFormat([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); }));
    }) << QStringList{"qc", "li300", "ri150", "fi-120", "sb60", "sa90", "qj"}
                                                 << QByteArray();
    // A proportional 150% becomes sl360 with slmult1, that is 1.5 times 240. A fixed 20 pixels
    // becomes sl-300 with slmult0, where the minus sign asks for exact spacing.
    QTest::newRow("line spacing") << Builder([](QTextDocument& doc) {
        addParagraph(doc, QStringLiteral("wide"), blockFormat([](QTextBlockFormat& f) {
                         f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
                     }));
        addParagraph(doc, QStringLiteral("exact"), blockFormat([](QTextBlockFormat& f) {
                         f.setLineHeight(20, QTextBlockFormat::FixedHeight);
                     }));
    }) << QStringList{"sl360", "slmult1", "sl-300", "slmult0"}
                                  << QByteArray();
    // Tab positions 100 and 300 give tx1500 and tx4500. TabLeaders holds one character per tab:
    // the space means no leader, and the dot gives tldot before the right tab's tqr.
    QTest::newRow("tabs with leaders") << Builder([](QTextDocument& doc) {
        addParagraph(doc, QStringLiteral("a\tb\tc"), blockFormat([](QTextBlockFormat& f) {
                         f.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab),
                                            QTextOption::Tab(300, QTextOption::RightTab)});
                         f.setProperty(ParagraphProperties::TabLeaders, QStringLiteral(" ."));
                     }));
    }) << QStringList{"tx1500", "tldot", "tqr", "tx4500"}
                                       << QByteArray();
    // The expected order puts keepn before the first par and pagebb after the second paragraph's
    // rtlpar and keep. So a break after the first paragraph is written as a break before the
    // second.
    QTest::newRow("page breaks, keep, direction") << Builder([](QTextDocument& doc) {
        addParagraph(doc, QStringLiteral("new page"), blockFormat([](QTextBlockFormat& f) {
                         f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
                         f.setProperty(ParagraphProperties::KeepWithNext, true);
                     }));
        addParagraph(doc, QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),
                     blockFormat([](QTextBlockFormat& f) {
                         f.setLayoutDirection(Qt::RightToLeft);
                         f.setProperty(ParagraphProperties::KeepLinesTogether, true);
                     }));
    }) << QStringList{"keepn", "par", "rtlpar", "keep", "pagebb"}
                                                  << QByteArray();
    // The decimal list starting at 3 and the disc list get list ids 2000 and 2001 and overrides
    // ls1 and ls2. The disc list's indent of 2 comes out as ilvl1.
    QTest::newRow("numbered and bulleted lists") << Builder([](QTextDocument& doc) {
        QTextCursor cursor(&doc);
        // The cursor starts in the document's existing first block, so "one" goes there and that
        // block becomes the numbered list's first item.
        cursor.insertText(QStringLiteral("one"));
        QTextListFormat numbers;
        numbers.setStyle(QTextListFormat::ListDecimal);
        numbers.setProperty(ParagraphProperties::ListStart, 3);
        cursor.createList(numbers);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("two"));
        // Inserting a block with a blank format takes it out of the numbered list before the
        // bullet list is created on it.
        cursor.insertBlock(QTextBlockFormat());
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        bullets.setIndent(2);
        cursor.createList(bullets);
        cursor.insertText(QStringLiteral("dot"));
    }) << QStringList{"listtable",
                      "levelnfc0",
                      "levelstartat3",
                      "listid2000",
                      "levelnfc23",
                      "listid2001",
                      "listoverridetable",
                      "ls1",
                      "ls2",
                      "ls1",
                      "ilvl0",
                      "listtext",
                      "ls1",
                      "ls2",
                      "ilvl1"} << QByteArray("{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}");
    // A table 6 inches wide: a fixed column of one inch, one of a quarter and one taking the
    // rest; each \cellx is the right edge of its cell.
    QTest::newRow("fixed and percentage column widths") << Builder([](QTextDocument& doc) {
        QTextCursor cursor(&doc);
        QTextTableFormat format;
        // 576 pixels at 15 twips is 8640. The fixed 96 gives 1440, 25% of 8640 adds 2160 for an
        // edge at 3600, and the unconstrained column takes the remaining 5040 up to 8640.
        format.setWidth(QTextLength(QTextLength::FixedLength, 576));
        format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96),
                                          QTextLength(QTextLength::PercentageLength, 25),
                                          QTextLength()});
        cursor.insertTable(1, 3, format);
    }) << QStringList{"clwWidth1440", "cellx1440",    "clwWidth2160",
                      "cellx3600",    "clwWidth5040", "cellx8640"}
                                                        << QByteArray();
    // A frame border of 2 pixels becomes brdrw30, and its blue brush is the first colour, brdrcf1.
    QTest::newRow("paragraph in a frame") << Builder([](QTextDocument& doc) {
        QTextCursor cursor(&doc);
        QTextFrameFormat box;
        box.setBorder(2);
        box.setBorderBrush(QColor(0, 0, 255));
        cursor.insertFrame(box);
        cursor.insertText(QStringLiteral("boxed"));
    }) << QStringList{"box", "brdrs", "brdrw30", "brdrcf1"}
                                          << QByteArray();
}

// Each expected word is searched for from just after the previous match, so the list must be an
// ordered subsequence of the output's control words.
void TestRtfWriter::controls() {
    QFETCH(Builder, build);
    QFETCH(QStringList, controls);
    QFETCH(QByteArray, written);
    QScopedPointer<QTextDocument> doc(newDocument());
    build(*doc);
    const QByteArray rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    QVERIFY2(rtf.contains(written), rtf.constData());
    const QStringList words = controlsOf(rtf);
    qsizetype at = 0;
    for (const QString& control : controls) {
        const qsizetype found = words.indexOf(control, at);
        QVERIFY2(found >= 0,
                 qPrintable(control + QStringLiteral(" in order in ") + QString::fromLatin1(rtf)));
        at = found + 1;
    }
    // toPlainText's paragraph separators are turned into \n to match textOf. Then only the
    // document's last line is looked for in the output text.
    QString plain = doc->toPlainText();
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QVERIFY(textOf(rtf).contains(plain.section(QLatin1Char('\n'), -1)));
}

// Merged-away cells still get a \cell of their own, which is why the outer table has nine. The
// nested table's two rows give nestrow and nestcell.
void TestRtfWriter::tables() {
    QScopedPointer<QTextDocument> doc(newDocument());
    addText(*doc, QStringLiteral("before"));
    addMergedTable(*doc);
    const QByteArray rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    const QStringList words = controlsOf(rtf);
    QCOMPARE(words.count(QStringLiteral("row")), 3);
    QCOMPARE(words.count(QStringLiteral("nestrow")), 2);
    QCOMPARE(words.count(QStringLiteral("cell")), 9);
    QCOMPARE(words.count(QStringLiteral("nestcell")), 4);
    // Each merge is written as one first-cell mark and one continuation mark: clmgf and clmrg
    // across for 00 and 01, clvmgf and clvmrg down for 12 and 22.
    QCOMPARE(words.count(QStringLiteral("clmgf")), 1);
    QCOMPARE(words.count(QStringLiteral("clmrg")), 1);
    QCOMPARE(words.count(QStringLiteral("clvmgf")), 1);
    QCOMPARE(words.count(QStringLiteral("clvmrg")), 1);
    QCOMPARE(words.count(QStringLiteral("clvertalc")), 1);
    // Every nested cell's paragraph is marked at nesting depth 2, once per \nestcell.
    QCOMPARE(words.count(QStringLiteral("itap2")), words.count(QStringLiteral("nestcell")));
    // Three edges in each of the outer rows, two in each nested one, all rising.
    QList<int> edges;
    for (const QString& word : words)
        if (word.startsWith(QLatin1String("cellx")))
            edges << word.mid(5).toInt();
    QCOMPARE(edges.size(), 3 * 3 + 2 * 2);
    // Only the first outer row's three edges are checked to rise.
    QVERIFY(edges[0] < edges[1] && edges[1] < edges[2]);
    // One top border per cell definition: nine outer and four nested, matching the thirteen cellx
    // edges.
    QCOMPARE(words.count(QStringLiteral("clbrdrt")), 13);
    // Merged-away cells are empty; the text of the others comes in reading order, the nested
    // rows' ends hidden in their row definitions. Qt joins merged cells' text with a space.
    QCOMPARE(textOf(rtf), QStringLiteral("before\nc00 c01||c02|\n"
                                         "c10|c11\n"
                                         "||"
                                         "|deep|"
                                         "|c12\nc22|\n"
                                         "c20|c21||\n"));
    // The shaded cell 20 carries its background as a cell colour.
    QVERIFY(rtf.contains("\\clcbpat"));
}

// kept is false for BMP because the writer re-encodes it as PNG, so only the decoded size can be
// compared.
void TestRtfWriter::pictures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("blip");
    QTest::addColumn<bool>("kept");  // the bytes go in as they are
    QTest::newRow("PNG") << encoded(sampleImage(7, 5), "PNG") << QByteArray("pngblip") << true;
    QTest::newRow("JPEG") << encoded(sampleImage(7, 5), "JPEG") << QByteArray("jpegblip") << true;
    QTest::newRow("BMP as PNG") << encoded(sampleImage(7, 5), "BMP") << QByteArray("pngblip")
                                << false;
}

void TestRtfWriter::pictures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, blip);
    QFETCH(bool, kept);
    QScopedPointer<QTextDocument> doc(newDocument());
    // The bytes are stored under the name p before the image format refers to that name.
    DocumentStream::AddPicture(*doc, QStringLiteral("p"), bytes);
    QTextCursor cursor(doc.data());
    cursor.insertText(QStringLiteral("look "));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("p"));
    // Only the width is set, to 14 pixels, and the 7 x 5 aspect gives a 10-pixel height. At 15
    // twips per pixel that is picwgoal210 and pichgoal150, while picw7 and pich5 give the source
    // size.
    picture.setWidth(14);
    cursor.insertImage(picture);
    const QByteArray rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    const QStringList words = controlsOf(rtf);
    QVERIFY(words.contains(QString::fromLatin1(blip)));
    for (const char* size : {"picw7", "pich5", "picwgoal210", "pichgoal150"})
        QVERIFY2(words.contains(QLatin1String(size)), size);
    const QList<QByteArray> pictures = picturesOf(rtf);
    QCOMPARE(pictures.size(), 1);
    if (kept)
        QCOMPARE(pictures[0], bytes);
    QCOMPARE(QImage::fromData(pictures[0]).size(), QSize(7, 5));
}

// Builds a bookmark on Top, a link split over two runs with different formats, and an internal
// link back to the bookmark.
void TestRtfWriter::linksAndBookmarks() {
    QScopedPointer<QTextDocument> doc(newDocument());
    QTextCharFormat mark;
    mark.setAnchor(true);
    mark.setAnchorNames({QStringLiteral("top")});
    mark.setProperty(ItemTags::BookmarkTagProperty, QStringLiteral("tag"));
    addText(*doc, QStringLiteral("Top"), mark);
    addText(*doc, QStringLiteral(" see "));
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/a?x=1&y=\"2\""));
    link.setFontUnderline(true);
    addText(*doc, QStringLiteral("the "), link);
    // Making the second run bold gives it a different format, yet the writer must still put both
    // runs under one field.
    link.setFontWeight(QFont::Bold);
    addText(*doc, QStringLiteral("garden"), link);
    QTextCharFormat inside;
    inside.setAnchor(true);
    inside.setAnchorHref(QStringLiteral("#top"));
    addText(*doc, QStringLiteral(" or up"), inside);
    const QByteArray rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    QVERIFY2(rtf.contains("{\\*\\bkmkstart top}"), rtf.constData());
    QVERIFY(rtf.indexOf("{\\*\\bkmkend top}") > rtf.indexOf("Top"));
    QVERIFY(rtf.indexOf("{\\*\\bkmkend top}") < rtf.indexOf(" see "));
    // One field for the link over two runs, its target quoted; one for the bookmark.
    QCOMPARE(rtf.count("{\\field"), 2);
    // The target is quoted, and its own quotes are written as %22 so they cannot end the quoted
    // target early.
    QVERIFY(rtf.contains("{\\*\\fldinst{HYPERLINK \"https://example.org/a?x=1&y=%222%22\"}}"));
    // An href starting with # becomes the \l switch followed by the bare name. The backslash is
    // doubled because it is RTF text.
    QVERIFY(rtf.contains("{\\*\\fldinst{HYPERLINK \\\\l \"top\"}}"));
    // groupOf returns the first fldrslt, which belongs to the external link.
    const QByteArray result = groupOf(rtf, "fldrslt");
    QCOMPARE(textOf(result), QStringLiteral("the garden"));
    QCOMPARE(textOf(rtf), QStringLiteral("Top see the garden or up"));
}

// Checks that a character format carried by a paragraph mark does not leak into the next
// paragraph's opening controls.
void TestRtfWriter::paragraphAfterALinkHasItsOwnFormat() {
    QScopedPointer<QTextDocument> doc(newDocument());
    addText(*doc, QStringLiteral("see "));
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/"));
    link.setFontUnderline(true);
    link.setForeground(QColor(0, 0, 255));
    addText(*doc, QStringLiteral("site"), link);
    // The next paragraph's mark took the link's format, as Enter just after a link gave it.
    QTextCursor cursor(doc.data());
    cursor.movePosition(QTextCursor::End);
    // The new block's mark takes the link's format, while the text typed after it uses a plain
    // format.
    cursor.insertBlock(QTextBlockFormat(), link);
    cursor.insertText(QStringLiteral("next"), QTextCharFormat());
    const QByteArray rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    // The link keeps its look; the paragraph after it has none of it.
    const QByteArray result = groupOf(rtf, "fldrslt");
    QVERIFY2(controlsOf(result).contains(QStringLiteral("ul")), result.constData());
    // The slice runs from the \pard after "site" to the text "next", which covers the second
    // paragraph's opening controls.
    const qsizetype second = rtf.indexOf("\\pard", rtf.indexOf("site"));
    QVERIFY(second > 0);
    const QByteArray after = rtf.mid(second, rtf.indexOf("next") - second);
    const QStringList words = controlsOf(after);
    QVERIFY2(!words.contains(QStringLiteral("ul")), after.constData());
    QVERIFY2(
        std::none_of(words.begin(), words.end(),
                     [](const QString& word) { return word.startsWith(QStringLiteral("cf")); }),
        after.constData());
    QCOMPARE(textOf(rtf), QStringLiteral("see site\nnext"));
}

// A character whose object type is UserObject + 1 is written as nothing, so only a and b remain.
void TestRtfWriter::editorObjectsAreLeftOut() {
    QScopedPointer<QTextDocument> doc(newDocument());
    QTextCharFormat line;
    line.setObjectType(QTextFormat::UserObject + 1);
    addText(*doc, QStringLiteral("a"));
    addText(*doc, QString(QChar::ObjectReplacementCharacter), line);
    addText(*doc, QStringLiteral("b"));
    const QByteArray rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    QCOMPARE(textOf(rtf), QStringLiteral("ab"));
}

void TestRtfWriter::pageSettings() {
    QScopedPointer<QTextDocument> doc(newDocument());
    addText(*doc, QStringLiteral("page"));
    // With the root frame untouched, each margin is 1134 twips, which is 20 mm at 1440 twips per
    // inch.
    QByteArray rtf = RtfWriter::Write(*doc);
    // Qt's screen margin is no page margin: the program's 20 mm print margin stands in.
    for (const char* margin : {"margl1134", "margt1134", "margr1134", "margb1134"})
        QVERIFY2(controlsOf(rtf).contains(QLatin1String(margin)), margin);
    QVERIFY(!rtf.contains("background"));

    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // Margins of 96, 48, 72 and 24 pixels become 1440, 720, 1080 and 360 twips. Setting a
    // background also brings viewbksp1 and the background group.
    root.setLeftMargin(96);
    root.setTopMargin(48);
    root.setRightMargin(72);
    root.setBottomMargin(24);
    root.setBackground(QColor(0x10, 0x20, 0x30));
    doc->rootFrame()->setFrameFormat(root);
    rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    for (const char* margin : {"margl1440", "margt720", "margr1080", "margb360", "viewbksp1"})
        QVERIFY2(controlsOf(rtf).contains(QLatin1String(margin)), margin);
    // The shape's fill colour is BGR.
    QVERIFY(groupOf(rtf, "background").contains("{\\sp{\\sn fillColor}{\\sv 3153936}}"));
    QCOMPARE(textOf(rtf), QStringLiteral("page"));

    // A background picture travels as the fill of the background shape.
    const QByteArray png = encoded(sampleImage(4, 4), "PNG");
    DocumentStream::AddPicture(*doc, QStringLiteral("paper.png"), png);
    root.setProperty(QTextFormat::BackgroundImageUrl, QStringLiteral("paper.png"));
    root.setProperty(QTextFormat::UserProperty + 20, 1);  // stretched
    doc->rootFrame()->setFrameFormat(root);
    rtf = RtfWriter::Write(*doc);
    verifyWellFormed(rtf);
    QVERIFY(groupOf(rtf, "background").contains("{\\sp{\\sn fillType}{\\sv 3}}"));
    // The only picture in the output is the background's, byte for byte the PNG that was stored.
    QCOMPARE(picturesOf(rtf), QList<QByteArray>{png});
}

// Unlike the other slots, reads the output back with RtfReader::Read and checks the rebuilt
// document rather than the bytes.
void TestRtfWriter::roundTrip() {
    QScopedPointer<QTextDocument> doc(newDocument());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    addText(*doc, QStringLiteral("Plain and "));
    addText(*doc, QStringLiteral("bold"), bold);
    addText(*doc, QStringLiteral(" caf\u00e9 \u4e2d"));
    QTextCharFormat mark;
    mark.setAnchor(true);
    mark.setAnchorNames({QStringLiteral("here")});
    addText(*doc, QStringLiteral(" mark"), mark);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/x"));
    addText(*doc, QStringLiteral(" link"), link);
    addMergedTable(*doc);
    const QByteArray png = encoded(sampleImage(6, 3), "PNG");
    DocumentStream::AddPicture(*doc, QStringLiteral("pic.png"), png);
    QTextCursor end(doc.data());
    end.movePosition(QTextCursor::End);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pic.png"));
    end.insertImage(picture);

    QTextDocument read;
    QString error;
    QVERIFY2(RtfReader::Read(RtfWriter::Write(*doc), read, {}, &error), qPrintable(error));
    QCOMPARE(read.toPlainText(), doc->toPlainText());
    // Weights are compared against DemiBold, so a reader that maps bold to a nearby weight still
    // passes.
    QVERIFY(read.find(QStringLiteral("bold")).charFormat().fontWeight() >= QFont::DemiBold);
    QVERIFY(read.find(QStringLiteral("Plain")).charFormat().fontWeight() < QFont::DemiBold);
    QTextTable* table = nullptr;
    // The first direct child frame that is a table is the outer one; the nested one sits inside it
    // and is found through its text.
    for (QTextFrame* frame : read.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame)))
            break;
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 3);
    // The two merges must read back as a column span of 2 at cell 00 and a row span of 2 at cell
    // 12.
    QCOMPARE(table->cellAt(0, 0).columnSpan(), 2);
    QCOMPARE(table->cellAt(1, 2).rowSpan(), 2);
    const QTextTable* nested = read.find(QStringLiteral("deep")).currentTable();
    QVERIFY(nested && nested != table);
    QCOMPARE(nested->rows(), 2);
    QCOMPARE(nested->columns(), 2);
    QTextCursor linked = read.find(QStringLiteral("link"));
    QCOMPARE(linked.charFormat().anchorHref(), QStringLiteral("https://example.org/x"));
    // A bookmark read back marks at least the first character it was written around.
    QTextCursor marked(&read);
    // charFormat at a position reports the character before it, so selectionStart + 1 reads the
    // run's first character, the space.
    marked.setPosition(read.find(QStringLiteral(" mark")).selectionStart() + 1);
    QVERIFY(marked.charFormat().anchorNames().contains(QStringLiteral("here")));
    QTextCursor image(&read);
    image.movePosition(QTextCursor::End);
    // The image is the last character, so a cursor at the end reports its format. Its name is then
    // looked up in the picture store.
    const QString name = image.charFormat().toImageFormat().name();
    QCOMPARE(DocumentStream::PictureBytes(read, name), png);
}

// Generates the main function, which runs every private slot of the class as a test.
QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
