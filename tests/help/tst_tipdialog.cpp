/*
 * Checks the tip-of-the-day window: which tip it shows, the curtip and showtip values it writes to
 * config.ini, and when it is offered at startup. Tips come from the tiptext section of a language
 * pack. curtip holds the number of the tip to show next, and it is written as soon as a tip is
 * shown.
 */
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "config/IniFile.h"
#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "help/TipDialog.h"
#include "help/TipOfTheDay.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {
const QByteArray kThreeTips =
    "[Translation]\r\nTipTitle=Tips\r\nbtn_nexttip=Next\r\n"
    "[tiptext]\r\nt1=first\r\nt2=second\r\nt3=third\r\n";

int storedCurtip(const TempProgramFolder& folder) {
    // -100 is not a value the window writes, so a missing curtip shows up in a comparison.
    return IniFile(folder.paths().configIni()).readInt("Option", "curtip", -100);
}

QString shownTip(const QDialog& dialog) {
    return dialog.findChild<QLabel*>("lblmain")->text();
}

TipDialog::Source sourceIn(const TempProgramFolder& folder, const QString& pack) {
    // The pack, config.ini, the indent put before each tip, and the text shown when the pack has
    // no tips.
    return {folder.path(pack), folder.paths().configIni(), "  ", "fallback tip"};
}
}  // namespace

class TestTipDialog : public QObject {
    Q_OBJECT
private slots:
    void tipsCycle_data();
    void tipsCycle();
    void missingPackChangesNothing();
    void checkBoxWritesShowtip_data();
    void checkBoxWritesShowtip();
    void offeredAtStartupOnlyWhenShowtipIsOn_data();
    void offeredAtStartupOnlyWhenShowtipIsOn();
};

void TestTipDialog::tipsCycle_data() {
    QTest::addColumn<QByteArray>("pack");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("shownThenStored");  // tip, stored curtip, next tip, ...

    // Trace: curtip=3 shows t3 and stores 4; Next finds no t4, wraps to t1 and stores 2, then
    // shows t2 and stores 3.
    QTest::newRow("third, then back to the first")
        << kThreeTips << QByteArray("[Option]\r\ncurtip=3\r\n")
        << QStringList{"third", "4", "first", "2", "second", "3"};
    QTest::newRow("no config.ini starts at the first")
        << kThreeTips << QByteArray() << QStringList{"first", "2", "second", "3"};
    // A curtip below 1 or beyond the last tip starts again at the first tip.
    QTest::newRow("zero") << kThreeTips << QByteArray("[Option]\r\ncurtip=0\r\n")
                          << QStringList{"first", "2"};
    QTest::newRow("negative") << kThreeTips << QByteArray("[Option]\r\ncurtip=-5\r\n")
                              << QStringList{"first", "2"};
    QTest::newRow("beyond the last")
        << kThreeTips << QByteArray("[Option]\r\ncurtip=40\r\n") << QStringList{"first", "2"};
    // Counting stops at the missing t3, so t4 is never shown and two tips make up the cycle.
    QTest::newRow("tips end at the first gap")
        << QByteArray("[tiptext]\r\nt1=one\r\nt2=two\r\nt4=four\r\n")
        << QByteArray("[Option]\r\ncurtip=2\r\n") << QStringList{"two", "3", "one", "2"};
    // With no tips the fallback text is shown, and curtip is stored as 2 each time.
    QTest::newRow("no tiptext section") << QByteArray("[Translation]\r\nTipTitle=Tips\r\n")
                                        << QByteArray("[Option]\r\ncurtip=7\r\n")
                                        << QStringList{"fallback tip", "2", "fallback tip", "2"};
}

void TestTipDialog::tipsCycle() {
    QFETCH(QByteArray, pack);
    QFETCH(QByteArray, config);
    QFETCH(QStringList, shownThenStored);
    TempProgramFolder folder(0);
    folder.writeFile("Language/Test.ini", pack);
    if (!config.isEmpty())
        folder.writeFile("config.ini", config);

    TipDialog dialog(sourceIn(folder, "Language/Test.ini"), true);
    for (int i = 0; i < shownThenStored.size(); i += 2) {
        // The first pair is checked as the window opens, and each later pair after one click on
        // Next.
        if (i > 0)
            dialog.findChild<QPushButton*>("btnnext")->click();
        QCOMPARE(shownTip(dialog), "  " + shownThenStored[i]);
        QCOMPARE(storedCurtip(folder), shownThenStored[i + 1].toInt());
    }
}

void TestTipDialog::missingPackChangesNothing() {
    TempProgramFolder folder(0);
    folder.writeFile("config.ini", "[Option]\r\ncurtip=3\r\n");
    TipDialog dialog(sourceIn(folder, "Language/Missing.ini"), true);
    // A missing pack shows an empty tip, not the fallback, and leaves curtip as it was.
    QCOMPARE(shownTip(dialog), QString());
    QCOMPARE(storedCurtip(folder), 3);
}

void TestTipDialog::checkBoxWritesShowtip_data() {
    QTest::addColumn<bool>("startsTicked");
    // The row names what the click does: a box that starts ticked is unticked and stores 0, and
    // one that starts unticked stores 1.
    QTest::newRow("unticked") << true;
    QTest::newRow("ticked again") << false;
}

void TestTipDialog::checkBoxWritesShowtip() {
    QFETCH(bool, startsTicked);
    TempProgramFolder folder(0);
    folder.writeFile("Language/Test.ini", kThreeTips);
    TipDialog dialog(sourceIn(folder, "Language/Test.ini"), startsTicked);
    auto* box = dialog.findChild<QCheckBox*>("chkuse");
    QCOMPARE(box->isChecked(), startsTicked);
    box->click();
    // Written at once, not when the window closes.
    const QString stored = IniFile(folder.paths().configIni()).readString("Option", "showtip");
    QCOMPARE(stored, startsTicked ? QStringLiteral("0") : QStringLiteral("1"));
}

void TestTipDialog::offeredAtStartupOnlyWhenShowtipIsOn_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("indent");
    QTest::newRow("default: offered, four blanks") << QByteArray() << true << "    ";
    QTest::newRow("without Unicode: two blanks")
        << QByteArray("[Option]\r\nUseUnicode=0\r\n") << true << "  ";
    QTest::newRow("showtip off") << QByteArray("[Option]\r\nshowtip=0\r\n") << false << "";
}

void TestTipDialog::offeredAtStartupOnlyWhenShowtipIsOn() {
    QFETCH(QByteArray, config);
    QFETCH(bool, offered);
    QFETCH(QString, indent);
    TempProgramFolder folder(TempProgramFolder::WithLanguages);
    if (!config.isEmpty())
        folder.writeFile("config.ini", config);
    const AppPaths paths = folder.paths();
    // Keeps the English pack in use while the startup window is shown, so its tips are read from
    // that pack.
    const LanguagePackInUse english(paths.languageFile("English(US)"));
    const QString firstTip = IniFile(paths.languageFile("English(US)")).readString("tiptext", "t1");
    // An empty first tip would let the comparison of the shown text pass without proving anything.
    QVERIFY(!firstTip.isEmpty());

    ScriptedPrompter prompter;
    QString seen;
    bool ticked = false;
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        seen = shownTip(dialog);
        ticked = dialog.findChild<QCheckBox*>("chkuse")->isChecked();
        return QDialog::Accepted;
    });
    QWidget owner;
    // No row sets curtip, so the first tip is expected, with four blanks before it unless
    // UseUnicode is 0.
    QCOMPARE(TipOfTheDay::ShowAtStartup(prompter, paths, &owner), offered);
    QCOMPARE(prompter.shown.size(), offered ? 1 : 0);
    if (!offered)
        return;
    QCOMPARE(prompter.shown[0].title, QStringLiteral("FrmTip"));
    QCOMPARE(prompter.shown[0].text, QStringLiteral("Tip of the Day"));
    QVERIFY(prompter.shown[0].hasOwner);
    QCOMPARE(seen, indent + firstTip);
    // The box is expected to be ticked, since the window is only offered when showtip is on.
    QVERIFY(ticked);
}

QTEST_MAIN(TestTipDialog)
#include "tst_tipdialog.moc"
