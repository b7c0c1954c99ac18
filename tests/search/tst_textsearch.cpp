/*
 * Checks the collection search's matching rules without a collection, through table-driven tests.
 * FindNoCase works on byte strings with a 1-based start and returns a 1-based position or 0.
 * ContainsFoldingAsciiLetters works on QStrings and folds only ASCII letters. TrimmedSearchKey
 * strips blanks and control codes at both ends of a typed key, and CollectionSearch::PercentOf
 * rounds progress with halves going to even. Each _data function lists the rows that its test
 * function compares.
 */
#include <QtTest>

#include "search/FindNoCase.h"
#include "search/TextMatch.h"
#include "search/ui/CollectionSearch.h"

// The matching rules of the collection search on their own.
class TestTextSearch : public QObject {
    Q_OBJECT
private slots:
    void findNoCase_data();
    void findNoCase();
    void unicodeTextFoldsOnlyAsciiLetters_data();
    void unicodeTextFoldsOnlyAsciiLetters();
    void keyIsTrimmedOfControlCodesAndBlanks_data();
    void keyIsTrimmedOfControlCodesAndBlanks();
    void progressRoundsHalvesToEven_data();
    void progressRoundsHalvesToEven();
};

void TestTextSearch::findNoCase_data() {
    // Positions are 1-based, and 0 means no match.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("found");
    // "WORLD" matches "World" starting at byte 7, counting from 1.
    QTest::newRow("folded match") << QByteArray("Hello World") << QByteArray("WORLD") << 1 << 7;
    QTest::newRow("pattern longer") << QByteArray("abc") << QByteArray("abcd") << 1 << 0;
    QTest::newRow("from position 3") << QByteArray("abab") << QByteArray("ab") << 3 << 3;
    // From byte 4 only one byte is left, too short for a two-byte pattern.
    QTest::newRow("start beyond room") << QByteArray("abab") << QByteArray("ab") << 4 << 0;
    QTest::newRow("whole text") << QByteArray("note") << QByteArray("NOTE") << 1 << 1;
    QTest::newRow("at the very end") << QByteArray("xxnote") << QByteArray("note") << 1 << 3;
    QTest::newRow("one byte") << QByteArray("xyz") << QByteArray("Z") << 1 << 3;
    // These rows expect the byte that follows 0xB0 or 0xE9 to be passed over. In "\xB0AA" the A at
    // byte 2 is skipped and byte 3 is found, and in "\xE9a" no match is found.
    QTest::newRow("after a lead byte") << QByteArray("\xB0\x41\x41") << QByteArray("A") << 1 << 3;
    QTest::newRow("second half only") << QByteArray("\xE9\x61") << QByteArray("a") << 1 << 0;
    // Only a-z fold: 0xE9 and 0xC9 stay different, and so do '[' (0x5B) and '{' (0x7B).
    QTest::newRow("no folding beyond a-z") << QByteArray("x\xE9") << QByteArray("x\xC9") << 1 << 0;
    QTest::newRow("brackets stay") << QByteArray("{") << QByteArray("[") << 1 << 0;
    QTest::newRow("just past z and Z stay, later bytes")
        << QByteArray("a[{") << QByteArray("A{[") << 1 << 0;
    QTest::newRow("last bytes differ") << QByteArray("notd") << QByteArray("note") << 1 << 0;
    // An empty pattern finds nothing rather than matching at the start.
    QTest::newRow("empty pattern") << QByteArray("abc") << QByteArray() << 1 << 0;
}

void TestTextSearch::findNoCase() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(int, start);
    QFETCH(int, found);
    // The lengths are passed explicitly, so the strings need no terminator and may hold any byte.
    QCOMPARE(FindNoCase(text.constData(), pattern.constData(), int(text.size()),
                        int(pattern.size()), start),
             found);
}

void TestTextSearch::unicodeTextFoldsOnlyAsciiLetters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::newRow("NOTE finds note") << "a note here"
                                     << "NOTE" << true;
    QTest::newRow("note finds NOTE") << "A NOTE"
                                     << "note" << true;
    QTest::newRow("É is not é") << QStringLiteral("Café") << QStringLiteral("CAFÉ") << false;
    QTest::newRow("é finds é") << QStringLiteral("Café") << QStringLiteral("CAFé") << true;
    QTest::newRow("ß does not fold")
        << QStringLiteral("Straße") << QStringLiteral("STRASSE") << false;
    // A newline in the key has to match a newline in the text, while 't' and 's' fold.
    QTest::newRow("across a line") << "first\nsecond"
                                   << "T\nS" << true;
    // Just past z and Z: { and [ are no letters, each finds only itself.
    QTest::newRow("{ does not find [") << "a[b"
                                       << "{" << false;
    QTest::newRow("[ does not find {") << "a{b"
                                       << "[" << false;
    // '{' matches the '{' at the end of "a[{", not the '[' before it.
    QTest::newRow("{ finds {") << "a[{"
                               << "{" << true;
    QTest::newRow("past z and Z after the first character") << "x[{"
                                                            << "X{[" << false;
    QTest::newRow("empty key") << "text"
                               << "" << false;
    QTest::newRow("longer key") << "ab"
                                << "abc" << false;
    // U+1F600 is D83D DE00: a key of the lone low half must not match inside the pair.
    QTest::newRow("no match inside a pair")
        << QString::fromUtf16(u"x\U0001F600") << QString(QChar(0xDE00)) << false;
    QTest::newRow("the whole pair")
        << QString::fromUtf16(u"x\U0001F600y") << QString::fromUtf16(u"\U0001F600Y") << true;
}

void TestTextSearch::unicodeTextFoldsOnlyAsciiLetters() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QCOMPARE(ContainsFoldingAsciiLetters(text, key), found);
}

void TestTextSearch::keyIsTrimmedOfControlCodesAndBlanks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::newRow("blanks") << " Notes "
                            << "Notes";
    // Tab, 0x01, 0x1F and newline are all trimmed from the ends.
    QTest::newRow("tabs and controls") << "\t\x01Notes\x1F\n"
                                       << "Notes";
    QTest::newRow("inner blanks stay") << "  two words "
                                       << "two words";
    // A key of only blanks trims to empty, which is what the search refuses.
    QTest::newRow("blank only") << " \t "
                                << "";
    // U+00A0 is not trimmed as a blank.
    QTest::newRow("no-break space stays") << QStringLiteral("\u00A0x") << QStringLiteral("\u00A0x");
}

void TestTextSearch::keyIsTrimmedOfControlCodesAndBlanks() {
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QCOMPARE(TrimmedSearchKey(typed), key);
}

void TestTextSearch::progressRoundsHalvesToEven_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("percent");
    // 1 of 8 is 12.5, which rounds to the even 12, while 3 of 8 is 37.5 and rounds to the even 38.
    QTest::newRow("12.5 down") << 1 << 8 << 12;
    QTest::newRow("37.5 up") << 3 << 8 << 38;
    QTest::newRow("62.5 down") << 5 << 8 << 62;
    QTest::newRow("one third") << 1 << 3 << 33;
    QTest::newRow("two thirds") << 2 << 3 << 67;
    QTest::newRow("last row") << 7 << 7 << 100;
    // A number above the count, as when rows were added during the scan, still gives 100.
    QTest::newRow("rows added meanwhile") << 9 << 7 << 100;
    // 0 of 0 gives 100 rather than dividing by zero.
    QTest::newRow("nothing to scan") << 0 << 0 << 100;
}

void TestTextSearch::progressRoundsHalvesToEven() {
    QFETCH(int, number);
    QFETCH(int, count);
    QFETCH(int, percent);
    QCOMPARE(CollectionSearch::PercentOf(number, count), percent);
}

QTEST_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
