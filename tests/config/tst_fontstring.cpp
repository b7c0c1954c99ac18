/*
 * Tests the text form of a font and the readers of the configured font. StringToFont is applied to
 * baseFont(), so any field a row leaves unchanged must keep its base value. compareFont checks
 * each field, with styles compared through StyleLetters. The rows show fields split by comma or
 * semicolon, in the order name, size, style letters, pitch, colour and charset. roundTrip checks
 * FontToString and then reads the text back. configuredFont writes an ini file, hands its path to
 * SetConfiguredFontConfigPath, and checks both the readers and ApplyConfiguredFont; cleanup resets
 * that path.
 */
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "config/ConfiguredFont.h"
#include "config/FontString.h"
#include "config/ui/ApplyConfiguredFont.h"

namespace {

// A starting font that differs from every value the cases below read.
FontDesc baseFont() {
    FontDesc font;
    font.name = QStringLiteral("Base");
    font.size = 10;
    font.bold = true;
    font.italic = true;
    font.pitch = 1;
    font.color = 0x000000FFu;  // clRed
    font.charset = 0;
    return font;
}

void compareFont(const FontDesc& actual, const FontDesc& expected) {
    QCOMPARE(actual.name, expected.name);
    QCOMPARE(actual.size, expected.size);
    // Styles are compared as their StyleLetters string rather than flag by flag.
    QCOMPARE(StyleLetters(actual), StyleLetters(expected));
    QCOMPARE(actual.pitch, expected.pitch);
    QCOMPARE(actual.color, expected.color);
    QCOMPARE(actual.charset, expected.charset);
}

}  // namespace

// Registers FontDesc as a metatype so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(FontDesc)

class TestFontString : public QObject {
    Q_OBJECT

private slots:
    void stringToFont_data();
    void stringToFont();
    void badColourStopsAfterEarlierFields_data();
    void badColourStopsAfterEarlierFields();
    void roundTrip_data();
    void roundTrip();
    void nextField_data();
    void nextField();
    void configuredFont_data();
    void configuredFont();
    // Runs after each test function and resets the config path, so a row that set it cannot affect
    // the next one, such as "no path handed over yet".
    void cleanup() { SetConfiguredFontConfigPath(QString()); }
};

void TestFontString::stringToFont_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontDesc>("expected");

    const FontDesc base = baseFont();
    // Copies base and applies one change, so each row spells out only the fields that differ from
    // base.
    auto with = [&](auto change) {
        FontDesc font = base;
        change(font);
        return font;
    };
    // Rows of the form "A,1,,0,colour,charset": name A, size 1, no styles, pitch 0.
    auto plainA = [&](quint32 color, int charset) {
        return with([&](FontDesc& f) {
            f.name = "A";
            f.size = 1;
            f.bold = f.italic = false;
            f.pitch = 0;
            f.color = color;
            f.charset = charset;
        });
    };

    // A null text leaves every field as it was.
    QTest::newRow("empty text keeps all") << QString() << base;
    QTest::newRow("name alone keeps the rest")
        << "Arial" << with([](FontDesc& f) { f.name = "Arial"; });
    // Lower-case letters count as well. The style field replaces the whole set: b keeps bold, u
    // adds underline, and italic from base is cleared.
    QTest::newRow("semicolons, lower-case letters") << "Arial;12;bu" << with([](FontDesc& f) {
        f.name = "Arial";
        f.size = 12;
        f.italic = false;
        f.underline = true;
    });
    QTest::newRow("S is strikeout and replaces the set") << "Arial,12,S" << with([](FontDesc& f) {
        f.name = "Arial";
        f.size = 12;
        f.bold = f.italic = false;
        f.strikeout = true;
    });
    // Unknown letters z and x are skipped, while U and b set underline and bold wherever they
    // stand in the field.
    QTest::newRow("letters anywhere in the field") << "x,9,zUxb" << with([](FontDesc& f) {
        f.name = "x";
        f.size = 9;
        f.italic = false;
        f.underline = true;
    });
    // ß does not count as S, so the field sets no style and clears bold and italic.
    QTest::newRow("sharp s is no strikeout")
        << QString::fromUtf8("x,9,\xc3\x9f") << with([](FontDesc& f) {
               f.name = "x";
               f.size = 9;
               f.bold = f.italic = false;
           });
    // An empty style field is present but holds no letters, so every style is cleared. Pitch is
    // still read from the fourth field.
    QTest::newRow("empty style field clears all") << "Arial,12,,2" << with([](FontDesc& f) {
        f.name = "Arial";
        f.size = 12;
        f.bold = f.italic = false;
        f.pitch = 2;
    });
    // A separator at the very end adds no empty fourth field, so bold and italic keep their base
    // values.
    QTest::newRow("trailing separator adds no empty style field")
        << "Arial,12," << with([](FontDesc& f) {
               f.name = "Arial";
               f.size = 12;
           });
    // An empty name field leaves the name as "Base"; only the size is taken.
    QTest::newRow("empty name keeps") << ",14" << with([](FontDesc& f) { f.size = 14; });
    // The 40 n's are trimmed of blanks and then cut to 31 characters.
    QTest::newRow("name trimmed and cut to 31")
        << "  " + QString(40, 'n') + "  ,11" << with([](FontDesc& f) {
               f.name = QString(31, 'n');
               f.size = 11;
           });
    // "big" and "wide" are no numbers, so size 10 and pitch 1 stay. The style B still replaces the
    // set, and clBlue is read as a colour.
    QTest::newRow("size and pitch that are no number keep")
        << "Arial,big,B,wide,clBlue" << with([](FontDesc& f) {
               f.name = "Arial";
               f.italic = false;
               f.color = 0x00FF0000u;
           });
    // Colour and charset identifiers match without regard to letter case.
    QTest::newRow("identifiers without regard to case")
        << "A,1,,0,CLSKYBLUE,mac_charset" << plainA(0x00F0CAA6u, 77);
    // A system colour identifier gives a value with the top byte FF, and OEM_CHARSET gives 255.
    QTest::newRow("system colour and last charset")
        << "A,1,,0,clMenuBar,OEM_CHARSET" << plainA(0xFF00001Eu, 255);
    // A leading $ marks a hexadecimal colour, while a bare number in the charset field is read as
    // decimal.
    QTest::newRow("hexadecimal colour, decimal charset")
        << "A,1,,0,$FF000019,100" << plainA(0xFF000019u, 100);
    // An unknown charset name keeps the base charset (0) and raises no error, unlike a bad colour.
    QTest::newRow("decimal colour, unknown charset name keeps")
        << "A,1,,0,255,KLINGON_CHARSET" << plainA(255, base.charset);
    // The seventh and later fields are ignored.
    QTest::newRow("fields after the sixth are ignored")
        << "A,1,,0,clNone,-1,99,clBlack" << plainA(0x1FFFFFFFu, -1);
}

void TestFontString::stringToFont() {
    QFETCH(QString, text);
    QFETCH(FontDesc, expected);
    FontDesc font = baseFont();
    StringToFont(text, font);
    compareFont(font, expected);
}

void TestFontString::badColourStopsAfterEarlierFields_data() {
    QTest::addColumn<QString>("colour");
    QTest::newRow("word") << "notacolour";
    QTest::newRow("dollar alone") << "$";
    QTest::newRow("bad hex digits") << "$12G4";
    // Nine hex digits need more than 32 bits, so the colour is rejected.
    QTest::newRow("more than 32 bits") << "$123456789";
    // An empty colour field is an error, unlike an empty name, size or pitch, which are kept.
    QTest::newRow("empty") << "";
}

void TestFontString::badColourStopsAfterEarlierFields() {
    QFETCH(QString, colour);
    FontDesc font = baseFont();
    // A bad colour throws FontStringError. The fields before it remain applied, but the charset
    // after it is never reached, so it stays 0 instead of the Russian set.
    QVERIFY_THROWS_EXCEPTION(FontStringError,
                             StringToFont("Courier;12;u;2;" + colour + ";RUSSIAN_CHARSET", font));
    FontDesc expected = baseFont();
    expected.name = "Courier";
    expected.size = 12;
    expected.bold = expected.italic = false;
    expected.underline = true;
    expected.pitch = 2;
    compareFont(font, expected);
}

void TestFontString::roundTrip_data() {
    QTest::addColumn<FontDesc>("font");
    QTest::addColumn<QString>("text");

    FontDesc named;
    named.name = "Arial";
    named.size = 10;
    named.bold = named.italic = named.underline = named.strikeout = true;
    named.color = 0xFF000008u;
    named.charset = 1;
    // All four styles are written in the order BIUS, and a colour and charset with names are
    // written as identifiers.
    QTest::newRow("identifiers") << named << "Arial,10,BIUS,0,clWindowText,DEFAULT_CHARSET";

    FontDesc plain;
    plain.name = "Times New Roman";
    plain.size = 12;
    plain.italic = true;
    plain.pitch = 2;
    plain.color = 0x00123456u;
    plain.charset = 100;
    // A colour without a name is written as $ with eight hex digits, and a charset without a name
    // as a decimal number.
    QTest::newRow("numbers") << plain << "Times New Roman,12,I,2,$00123456,100";

    FontDesc unnamedSystem;
    unnamedSystem.name = "Mono";
    unnamedSystem.size = 7;
    unnamedSystem.underline = unnamedSystem.strikeout = true;
    unnamedSystem.pitch = 1;
    unnamedSystem.color = 0xFF000019u;  // system colour 25 has no name
    unnamedSystem.charset = -1;
    QTest::newRow("unnamed system colour, charset -1")
        << unnamedSystem << "Mono,7,US,1,$FF000019,-1";

    FontDesc chinese;
    chinese.name = "SimSun";
    chinese.size = 9;
    chinese.bold = true;
    chinese.color = 0x00A4A0A0u;
    chinese.charset = 136;
    QTest::newRow("more identifiers") << chinese << "SimSun,9,B,0,clMedGray,CHINESEBIG5_CHARSET";
}

void TestFontString::roundTrip() {
    QFETCH(FontDesc, font);
    QFETCH(QString, text);
    QCOMPARE(FontToString(font), text);
    FontDesc read = baseFont();
    // read starts with underline and strikeout set, so rows without U or S prove that reading the
    // style field clears them.
    read.underline = read.strikeout = true;
    StringToFont(text, read);
    compareFont(read, font);
}

void TestFontString::nextField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("newPos");
    // pos counts from 1. Starting at 1 in "ab,c", the call returns "ab" and moves pos past the
    // comma to 4.
    QTest::newRow("first field") << "ab,c" << 1 << "ab" << 4;
    // From 4, the last field "c" runs to the end and pos becomes 5, one past the length.
    QTest::newRow("last field runs to the end") << "ab,c" << 4 << "c" << 5;
    QTest::newRow("semicolon separates") << "ab;c" << 1 << "ab" << 4;
    QTest::newRow("empty field between separators") << "a,;b" << 3 << "" << 4;
    // pos ends at 3, past the end of the 2-character text, rather than pointing at an empty field.
    QTest::newRow("trailing separator moves past the end") << "a," << 1 << "a" << 3;
    QTest::newRow("no separator") << "abc" << 1 << "abc" << 4;
}

void TestFontString::nextField() {
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(QString, field);
    QFETCH(int, newPos);
    QCOMPARE(NextField(text, pos), field);
    QCOMPARE(pos, newPos);
}

void TestFontString::configuredFont_data() {
    QTest::addColumn<bool>("pathSet");
    QTest::addColumn<QByteArray>("ini");  // null: no file
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");

    const QByteArray settings = "[Option]\nDCharSet=204\nDFont=Tahoma\nDFontSize=11\n";
    // With no path handed over, the file is not read and the defaults apply: charset 1, Arial,
    // size 8.
    QTest::newRow("no path handed over yet") << false << settings << 1 << "Arial" << 8;
    QTest::newRow("no file") << true << QByteArray() << 1 << "Arial" << 8;
    QTest::newRow("configured") << true << settings << 204 << "Tahoma" << 11;
    // Section and key names match without regard to case, and "$c" is read as hexadecimal 12.
    QTest::newRow("keys of another case")
        << true << QByteArray("[option]\ndcharset=-1\nDfont=Verdana\ndfontsize=$c\n") << -1
        << "Verdana" << 12;
    // A value that is no number falls back to the default, not to 0.
    QTest::newRow("malformed numbers read as defaults")
        << true << QByteArray("[Option]\nDCharSet=x\nDFontSize=big\n") << 1 << "Arial" << 8;
    QTest::newRow("other section")
        << true << QByteArray("[Style]\nDFont=Tahoma\n") << 1 << "Arial" << 8;
    // Sizes are brought into 6 to 72 points; a number beyond an int is no number.
    QTest::newRow("huge size") << true << QByteArray("[Option]\nDFontSize=100000\n") << 1 << "Arial"
                               << 72;
    // 2147483647 still fits an int and is lowered to 72. 99999999999 does not fit, so it reads as
    // no number and gives the default 8.
    QTest::newRow("largest int size")
        << true << QByteArray("[Option]\nDFontSize=2147483647\n") << 1 << "Arial" << 72;
    QTest::newRow("size beyond an int")
        << true << QByteArray("[Option]\nDFontSize=99999999999\n") << 1 << "Arial" << 8;
    // Zero and negative sizes are raised to the lower end, 6.
    QTest::newRow("zero size") << true << QByteArray("[Option]\nDFontSize=0\n") << 1 << "Arial"
                               << 6;
    QTest::newRow("negative size")
        << true << QByteArray("[Option]\nDFontSize=-12\n") << 1 << "Arial" << 6;
    // 256 and -2 lie outside -1 to 255, so the default charset 1 is read.
    QTest::newRow("character set beyond a byte")
        << true << QByteArray("[Option]\nDCharSet=256\n") << 1 << "Arial" << 8;
    QTest::newRow("character set below -1")
        << true << QByteArray("[Option]\nDCharSet=-2\n") << 1 << "Arial" << 8;
}

void TestFontString::configuredFont() {
    QFETCH(bool, pathSet);
    QFETCH(QByteArray, ini);
    QFETCH(int, charset);
    QFETCH(QString, name);
    QFETCH(int, size);

    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    if (!ini.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    // Only rows with pathSet hand the path over; otherwise the file written above is never used.
    if (pathSet)
        SetConfiguredFontConfigPath(path);

    QCOMPARE(ConfiguredCharset(), charset);
    QCOMPARE(ConfiguredFontName(), name);
    QCOMPARE(ConfiguredFontSize(), size);

    // The window starts at Courier, 20 points, so ApplyConfiguredFont must visibly replace both
    // the family and the point size.
    QWidget window;
    QFont start = window.font();
    start.setFamily("Courier");
    start.setPointSize(20);
    window.setFont(start);
    ApplyConfiguredFont(&window);
    QCOMPARE(window.font().family(), name);
    QCOMPARE(window.font().pointSize(), size);
}

QTEST_MAIN(TestFontString)
#include "tst_fontstring.moc"
