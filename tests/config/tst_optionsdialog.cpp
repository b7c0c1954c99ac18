/*
 * Tests OptionsDialog end to end, against a temporary program folder that has language packs and a
 * scripted prompter. init gives each test function a fresh folder, prompter and English(US) pack.
 * Each test writes config.ini, builds the dialog from the folder's paths, sets controls by object
 * name with change(), clicks OK through pressOk, and reads the result back with IniFile or
 * storedLine. Rows describe controls as "name=value" strings that are read by control type; a
 * ".enabled" suffix checks the enabled state, and rgbCompress goes through its button group. The
 * charset name tables, enabling rules, page switching, translated texts and browse buttons are
 * tested as well.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "config/CharsetNames.h"
#include "config/FileUtils.h"
#include "config/IniFile.h"
#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "config/ui/OptionsDialog.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// The settings section that every read-back uses.
const QString kOption = QStringLiteral("Option");

template <typename W>
W* control(const QWidget& dialog, const QString& name) {
    W* found = dialog.findChild<W*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Sets controls as a user would: "name=value" per entry. A combo box takes the text of an
// entry (or "-1" for none), a spin box a number, a check box 0 or 1, an edit the text.
void change(const QWidget& dialog, const QStringList& changes) {
    for (const QString& entry : changes) {
        // The entry is split at the first '=', so a value such as "/somewhere/else" is taken
        // whole.
        const qsizetype eq = entry.indexOf(u'=');
        const QString name = entry.left(eq), value = entry.mid(eq + 1);
        QObject* target = dialog.findChild<QObject*>(name);
        QVERIFY2(target, qPrintable(name));
        if (auto* list = qobject_cast<QComboBox*>(target)) {
            // "-1" clears the selection. Any other text must be an existing entry, or the row
            // fails.
            const int index = value == QLatin1String("-1") ? -1 : list->findText(value);
            QVERIFY2(value == QLatin1String("-1") || index >= 0, qPrintable(entry));
            list->setCurrentIndex(index);
        } else if (auto* spin = qobject_cast<QSpinBox*>(target)) {
            spin->setValue(value.toInt());
        } else if (auto* box = qobject_cast<QCheckBox*>(target)) {
            box->setChecked(value == QLatin1String("1"));
        } else if (auto* edit = qobject_cast<QLineEdit*>(target)) {
            edit->setText(value);
        } else {
            QFAIL(qPrintable("cannot set " + name));
        }
    }
}

bool pressOk(OptionsDialog& dialog) {
    // The spy counts accepted(), so the result is true only when OK closes the dialog by
    // accepting. A validation failure leaves the count at 0.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    control<QPushButton>(dialog, "btn_OK")->click();
    return accepted.count() == 1;
}

// The value as it stands in the file, blanks included.
QString storedLine(const TempProgramFolder& folder, const QString& key) {
    const QString text = QString::fromUtf8(folder.readFile("config.ini"));
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(key + u'=', Qt::CaseInsensitive))
            return line.mid(line.indexOf(u'=') + 1).remove(u'\r');
    }
    return QStringLiteral("<none>");
}

QString installedFont() {
    // The first installed family, or an empty string when the database lists none, because
    // value(0) then returns a default.
    return QFontDatabase::families().value(0);
}

}  // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void charsetNames_data();
    void charsetNames();
    void charsetList();
    void showsTheFile_data();
    void showsTheFile();
    void storesWhatIsShown_data();
    void storesWhatIsShown();
    void reopeningShowsWhatWasStored_data();
    void reopeningShowsWhatWasStored();
    void writesEveryKeyInOrder();
    void cancelWritesNothing();
    void tempFolderIsMadeTrimmedAndStoredAsTyped();
    void tempFolderThatCannotBeMadeKeepsTheDialogOpen_data();
    void tempFolderThatCannotBeMadeKeepsTheDialogOpen();
    void writeFailureIsShownAndKeepsTheDialogOpen();
    void enablingRules_data();
    void enablingRules();
    void planUnitFollowsThePlan_data();
    void planUnitFollowsThePlan();
    void groupBarShowsThePages();
    void textsComeFromThePack();
    void browseButtonsFillTheirFolder_data();
    void browseButtonsFillTheirFolder();

private:
    // Held by pointer so that init can replace the whole folder before each test function.
    std::unique_ptr<TempProgramFolder> m_folder;
    LanguagePackInUse m_languagePack;
    ScriptedPrompter m_prompter;
};

void TestOptionsDialog::init() {
    m_folder = std::make_unique<TempProgramFolder>(TempProgramFolder::WithLanguages);
    // Resets the prompter so that queued answers and recorded prompts from an earlier test do not
    // carry over.
    m_prompter = ScriptedPrompter();
    // The English(US) pack is set before every test, and tests that need another pack replace it
    // before building the dialog.
    m_languagePack.setFile(m_folder->paths().languageFile("English(US)"));
}

void TestOptionsDialog::charsetNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("nameOfNumber");  // CharsetToName(number)
    QTest::newRow("default") << "DEFAULT_CHARSET" << -1 << "DEFAULT_CHARSET";
    QTest::newRow("ansi") << "ANSI_CHARSET" << 0 << "ANSI_CHARSET";
    QTest::newRow("thai") << "THAI_CHARSET" << 222 << "THAI_CHARSET";
    QTest::newRow("johab") << "JOHAB_CHARSET" << 130 << "JOHAB_CHARSET";
    QTest::newRow("east europe") << "EASTEUROPE_CHARSET" << 238 << "EASTEUROPE_CHARSET";
    // Trailing blanks are trimmed, but letter case counts, so a lower-case name gives -1.
    QTest::newRow("trailing blanks trimmed") << "GREEK_CHARSET   " << 161 << "GREEK_CHARSET";
    QTest::newRow("letter case counts") << "thai_charset" << -1 << "DEFAULT_CHARSET";
    // OEM_CHARSET is not among the sets of this list, so it maps to -1 as any unknown name does.
    QTest::newRow("a set the list does not hold") << "OEM_CHARSET" << -1 << "DEFAULT_CHARSET";
    QTest::newRow("empty") << "" << -1 << "DEFAULT_CHARSET";
}

void TestOptionsDialog::charsetNames() {
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, nameOfNumber);
    QCOMPARE(NameToCharset(name), number);
    QCOMPARE(CharsetToName(number), nameOfNumber);
}

void TestOptionsDialog::charsetList() {
    QCOMPARE(CharsetNames(),
             QStringList({"DEFAULT_CHARSET", "ANSI_CHARSET", "GB2312_CHARSET",
                          "CHINESEBIG5_CHARSET", "RUSSIAN_CHARSET", "EASTEUROPE_CHARSET",
                          "BALTIC_CHARSET", "ARABIC_CHARSET", "TURKISH_CHARSET", "THAI_CHARSET",
                          "GREEK_CHARSET", "HEBREW_CHARSET", "JOHAB_CHARSET"}));
    // Numbers that are no set of the list, 1 (the GDI's own DEFAULT_CHARSET) among them.
    for (int number : {1, 2, 77, 128, 255, 256, -2})
        QCOMPARE(CharsetToName(number), "DEFAULT_CHARSET");
    // Every name in the list round trips through its number unchanged.
    for (const QString& name : CharsetNames()) QCOMPARE(CharsetToName(NameToCharset(name)), name);
}

void TestOptionsDialog::showsTheFile_data() {
    QTest::addColumn<QByteArray>("config");
    // "name=value": a check box 0/1, "name.enabled=0/1", a combo box its text ("" for none), a
    // spin box or edit its value or text, rgbCompress the selected level (-1 none).
    QTest::addColumn<QStringList>("shown");
    // With no file, every control shows its default. For example, compression level 2 is selected,
    // edttime shows 2 and enabled, and edtlocation shows DefaultBackupFolder().
    QTest::newRow("no file: every default") << QByteArray()
                                            << QStringList{"cbMax=1",
                                                           "cbMty=1",
                                                           "cbOD=1",
                                                           "cbACD=1",
                                                           "rgbCompress=2",
                                                           "rgbCompress.enabled=1",
                                                           "cbAHint=1",
                                                           "edttime=2",
                                                           "edttime.enabled=1",
                                                           "cmbLangue=English(US)",
                                                           "cmbcharset=DEFAULT_CHARSET",
                                                           "cmbSize=8",
                                                           "cboxunicode=1",
                                                           "cboxAutoBack=1",
                                                           "gbback.enabled=1",
                                                           "edtmaxaccess=5",
                                                           "edtday=1",
                                                           "cmbtype=Every day",
                                                           "cbcleartmp=1",
                                                           "edtkeep=5",
                                                           "edtlocation=" + DefaultBackupFolder()};
    // Each switch is read as 0. AllowBHt=0 disables edttime, CompressLevel=0 unticks cbACD,
    // disables rgbCompress and selects level 0, and AutoBack=0 disables gbback on opening,
    // although enablingRules shows that unticking the box live leaves gbback enabled.
    QTest::newRow("switches off")
        << QByteArray(
               "[Option]\nMaximize=0\nMinimizeToTray=0\nOptimize=0\nUseUnicode=0\n"
               "ClearTempDir=0\nAllowBHt=0\nAutoBack=0\nCompressLevel=0\n")
        << QStringList{"cbMax=0",
                       "cbMty=0",
                       "cbOD=0",
                       "cboxunicode=0",
                       "cbcleartmp=0",
                       "cbAHint=0",
                       "edttime.enabled=0",
                       "cboxAutoBack=0",
                       "gbback.enabled=0",
                       "cbACD=0",
                       "rgbCompress.enabled=0",
                       "rgbCompress=0"};
    // BackTime=14 shows as 14 with "Every day"; a stored number of days is not turned back into
    // weeks.
    QTest::newRow("numbers")
        << QByteArray("[Option]\nHintTime=7\nMaxAccess=9\nBackTime=14\nCompressLevel=3\n")
        << QStringList{"edttime=7", "edtmaxaccess=9", "edtday=14", "cmbtype=Every day",
                       "rgbCompress=3"};
    // Values are brought into the spin ranges: HintTime 40 shows 9, MaxAccess 0 shows 1, and
    // BackKeep 500 shows 99.
    QTest::newRow("numbers beyond the spins' ends")
        << QByteArray("[Option]\nHintTime=40\nMaxAccess=0\nBackKeep=500\n")
        << QStringList{"edttime=9", "edtmaxaccess=1", "edtkeep=99"};
    QTest::newRow("earlier backups kept")
        << QByteArray("[Option]\nBackKeep=12\n") << QStringList{"edtkeep=12", "edtkeep.enabled=1"};
    // -3 shows as 0, and edtkeep stays enabled even with AutoBack=0.
    QTest::newRow("earlier backups below the range")
        << QByteArray("[Option]\nBackKeep=-3\nAutoBack=0\n")
        << QStringList{"edtkeep=0", "edtkeep.enabled=1"};
    // Level 7 selects the last level, 3, while -4 selects none. In both cases cbACD stays ticked.
    QTest::newRow("a level above the last selects the last")
        << QByteArray("[Option]\nCompressLevel=7\n") << QStringList{"cbACD=1", "rgbCompress=3"};
    QTest::newRow("a level below the first selects none")
        << QByteArray("[Option]\nCompressLevel=-4\n") << QStringList{"cbACD=1", "rgbCompress=-1"};
    QTest::newRow("thai") << QByteArray("[Option]\nDCharSet=222\n")
                          << QStringList{"cmbcharset=THAI_CHARSET"};
    // DCharSet=1 has no name in the list, so the combo box shows DEFAULT_CHARSET.
    QTest::newRow("charset 1 is no set of the list")
        << QByteArray("[Option]\nDCharSet=1\n") << QStringList{"cmbcharset=DEFAULT_CHARSET"};
    QTest::newRow("size from the list")
        << QByteArray("[Option]\nDFontSize=10\n") << QStringList{"cmbSize=10"};
    // 12 is not an entry of the size list, so 8 is shown.
    QTest::newRow("size 12 shows 8")
        << QByteArray("[Option]\nDFontSize=12\n") << QStringList{"cmbSize=8"};
    QTest::newRow("other pack") << QByteArray("[Option]\nlanguage=Deutsch\n")
                                << QStringList{"cmbLangue=Deutsch"};
    // A pack that is not installed leaves the language list with no selection.
    QTest::newRow("pack that is not there")
        << QByteArray("[Option]\nlanguage=Klingon\n") << QStringList{"cmbLangue="};
    QTest::newRow("font not installed")
        << QByteArray("[Option]\nDFont=No Such Font Anywhere\n") << QStringList{"cmbfont="};
    // The font name is trimmed of blanks before it is matched against the installed families.
    QTest::newRow("installed font, blanks around it")
        << ("[Option]\nDFont=  " + installedFont().toUtf8() + "  \n")
        << QStringList{"cmbfont=" + installedFont()};
    QTest::newRow("folders") << QByteArray("[Option]\nBackDir=/b/k\nAccessTempDir=/t/m/p\n")
                             << QStringList{"edtlocation=/b/k", "edttmp=/t/m/p"};
}

void TestOptionsDialog::showsTheFile() {
    QFETCH(QByteArray, config);
    QFETCH(QStringList, shown);
    // An empty config means that no file is written at all.
    if (!config.isEmpty())
        m_folder->writeFile("config.ini", config);
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    if (config.isEmpty())
        QCOMPARE(control<QLineEdit>(dialog, "edttmp")->text(), m_folder->paths().defaultTempDir());
    for (const QString& entry : shown) {
        const qsizetype eq = entry.indexOf(u'=');
        QString name = entry.left(eq);
        const QString value = entry.mid(eq + 1);
        if (name.endsWith(QLatin1String(".enabled"))) {
            name.chop(8);
            QCOMPARE(control<QWidget>(dialog, name)->isEnabled(), value == QLatin1String("1"));
            continue;
        }
        QObject* target = dialog.findChild<QObject*>(name);
        QVERIFY2(target, qPrintable(name));
        if (auto* box = qobject_cast<QCheckBox*>(target))
            QCOMPARE(box->isChecked(), value == QLatin1String("1"));
        else if (auto* list = qobject_cast<QComboBox*>(target))
            QCOMPARE(list->currentText(), value);
        else if (auto* spin = qobject_cast<QSpinBox*>(target))
            QCOMPARE(spin->value(), value.toInt());
        else if (auto* edit = qobject_cast<QLineEdit*>(target))
            QCOMPARE(edit->text(), value);
        else if (name == QLatin1String("rgbCompress"))
            QCOMPARE(control<QButtonGroup>(dialog, "rgbCompressItems")->checkedId(), value.toInt());
        else
            QFAIL(qPrintable(name));
    }
}

void TestOptionsDialog::storesWhatIsShown_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("stored");  // "Key=value" as read back from the file
    // A plan's count is stored in days: 2 weeks give 14 (times 7), 3 months give 90 (times 30),
    // and days are stored as typed.
    QTest::newRow("every week, 2") << QByteArray() << QStringList{"cmbtype=Every week", "edtday=2"}
                                   << QStringList{"BackTime=14"};
    QTest::newRow("every month, 3")
        << QByteArray() << QStringList{"cmbtype=Every month", "edtday=3"}
        << QStringList{"BackTime=90"};
    QTest::newRow("every day, 5") << QByteArray() << QStringList{"edtday=5"}
                                  << QStringList{"BackTime=5"};
    // With no plan chosen, 0 is stored whatever the spin holds.
    QTest::newRow("no plan chosen")
        << QByteArray() << QStringList{"cmbtype=-1", "edtday=5"} << QStringList{"BackTime=0"};
    // Unticking compression stores level 0 and drops the file's level 3.
    QTest::newRow("compression unticked")
        << QByteArray("[Option]\nCompressLevel=3\n") << QStringList{"cbACD=0"}
        << QStringList{"CompressLevel=0"};
    // Without changes, the level read from the file is written back unchanged.
    QTest::newRow("compression kept") << QByteArray("[Option]\nCompressLevel=1\n") << QStringList{}
                                      << QStringList{"CompressLevel=1"};
    QTest::newRow("default charset")
        << QByteArray("[Option]\nDCharSet=222\n") << QStringList{"cmbcharset=DEFAULT_CHARSET"}
        << QStringList{"DCharSet=-1"};
    QTest::newRow("thai") << QByteArray() << QStringList{"cmbcharset=THAI_CHARSET"}
                          << QStringList{"DCharSet=222"};
    // A font that is not installed shows no selection, yet OK keeps the name from the file unless
    // another font is picked.
    QTest::newRow("font not installed: kept as it was")
        << QByteArray("[Option]\nDFont=No Such Font Anywhere\n") << QStringList{}
        << QStringList{"DFont=No Such Font Anywhere"};
    QTest::newRow("font not installed: another one chosen")
        << QByteArray("[Option]\nDFont=No Such Font Anywhere\n")
        << QStringList{"cmbfont=" + installedFont()} << QStringList{"DFont=" + installedFont()};
    // The 8 shown for an unlisted 12 is what OK stores.
    QTest::newRow("size 12 stores 8")
        << QByteArray("[Option]\nDFontSize=12\n") << QStringList{} << QStringList{"DFontSize=8"};
    QTest::newRow("language") << QByteArray() << QStringList{"cmbLangue=Deutsch"}
                              << QStringList{"language=Deutsch"};
    QTest::newRow("no earlier backups kept")
        << QByteArray("[Option]\nBackKeep=7\n") << QStringList{"edtkeep=0"}
        << QStringList{"BackKeep=0"};
    // The spin stops at 99, so typing 1000 stores 99.
    QTest::newRow("earlier backups kept, up to the spin's end")
        << QByteArray() << QStringList{"edtkeep=1000"} << QStringList{"BackKeep=99"};
    QTest::newRow("switches") << QByteArray()
                              << QStringList{"cbMax=0",         "cbMty=0",
                                             "cbOD=0",          "cbAHint=0",
                                             "cboxunicode=0",   "cboxAutoBack=0",
                                             "cbcleartmp=0",    "edttime=6",
                                             "edtmaxaccess=10", "edtlocation=/somewhere/else"}
                              << QStringList{"Maximize=0",     "MinimizeToTray=0",
                                             "Optimize=0",     "AllowBHt=0",
                                             "UseUnicode=0",   "AutoBack=0",
                                             "ClearTempDir=0", "HintTime=6",
                                             "MaxAccess=10",   "BackDir=/somewhere/else"};
}

void TestOptionsDialog::storesWhatIsShown() {
    QFETCH(QByteArray, config);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, stored);
    if (!config.isEmpty())
        m_folder->writeFile("config.ini", config);
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    change(dialog, changes);
    QVERIFY(pressOk(dialog));
    // A successful OK shows no prompt at all.
    QVERIFY(m_prompter.shown.isEmpty());
    const IniFile ini(m_folder->paths().configIni());
    for (const QString& entry : stored) {
        const qsizetype eq = entry.indexOf(u'=');
        QCOMPARE(ini.readString(kOption, entry.left(eq), "<none>"), entry.mid(eq + 1));
    }
}

void TestOptionsDialog::reopeningShowsWhatWasStored_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("shownAgain");  // control=state, as in showsTheFile
    // Two weeks are stored as 14 days, and on reopening they show as 14 with "Every day" and the
    // unit label "day(s)".
    QTest::newRow("two weeks come back as 14 days")
        << QStringList{"cmbtype=Every week", "edtday=2"}
        << QStringList{"edtday=14", "cmbtype=Every day", "lbl1=day(s)"};
    QTest::newRow("compression unticked")
        << QStringList{"cbACD=0"} << QStringList{"cbACD=0", "rgbCompress.enabled=0"};
    QTest::newRow("thai") << QStringList{"cmbcharset=THAI_CHARSET"}
                          << QStringList{"cmbcharset=THAI_CHARSET"};
    QTest::newRow("hints off") << QStringList{"cbAHint=0"}
                               << QStringList{"cbAHint=0", "edttime.enabled=0"};
}

void TestOptionsDialog::reopeningShowsWhatWasStored() {
    QFETCH(QStringList, changes);
    QFETCH(QStringList, shownAgain);
    {
        OptionsDialog dialog(m_folder->paths(), m_prompter);
        change(dialog, changes);
        QVERIFY(pressOk(dialog));
    }
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    for (const QString& entry : shownAgain) {
        const qsizetype eq = entry.indexOf(u'=');
        QString name = entry.left(eq);
        const QString value = entry.mid(eq + 1);
        if (name.endsWith(QLatin1String(".enabled"))) {
            name.chop(8);
            QCOMPARE(control<QWidget>(dialog, name)->isEnabled(), value == QLatin1String("1"));
        } else if (auto* box = dialog.findChild<QCheckBox*>(name)) {
            QCOMPARE(box->isChecked(), value == QLatin1String("1"));
        } else if (auto* list = dialog.findChild<QComboBox*>(name)) {
            QCOMPARE(list->currentText(), value);
        } else if (auto* spin = dialog.findChild<QSpinBox*>(name)) {
            QCOMPARE(spin->value(), value.toInt());
        } else {
            // Any other name must be a label, which is compared by its text.
            QCOMPARE(control<QLabel>(dialog, name)->text(), value);
        }
    }
}

void TestOptionsDialog::writesEveryKeyInOrder() {
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    QVERIFY(pressOk(dialog));
    // A new file takes the keys in the order they are written.
    QCOMPARE(IniFile(m_folder->paths().configIni()).sectionKeys(kOption),
             QStringList({"AllowBHt", "ClearTempDir", "Maximize", "MinimizeToTray", "Optimize",
                          "UseUnicode", "AutoBack", "BackTime", "AccessTempDir", "Language",
                          "DFont", "BackDir", "CompressLevel", "DCharSet", "HintTime", "DFontSize",
                          "MaxAccess", "BackKeep"}));
    // An existing key keeps its place and spelling; its value is replaced.
    m_folder->writeFile("config.ini", "[Option]\nlanguage=Deutsch\nshowtip=0\n");
    // The existing file spells language in lower case and holds showtip, a key the dialog does not
    // write.
    OptionsDialog again(m_folder->paths(), m_prompter);
    change(again, {"cmbLangue=English(US)"});
    QVERIFY(pressOk(again));
    const QStringList keys = IniFile(m_folder->paths().configIni()).sectionKeys(kOption);
    // Existing keys keep their place and spelling, and the new keys follow them in write order,
    // starting with AllowBHt.
    QCOMPARE(keys.mid(0, 3), QStringList({"language", "showtip", "AllowBHt"}));
    // language appears only once, so the Language key was not added next to the existing
    // lower-case one.
    QCOMPARE(
        keys.filter(QRegularExpression("^language$", QRegularExpression::CaseInsensitiveOption))
            .size(),
        1);
    QCOMPARE(storedLine(*m_folder, "language"), "English(US)");
}

void TestOptionsDialog::cancelWritesNothing() {
    m_folder->writeFile("config.ini", "[Option]\nCompressLevel=3\n");
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    // The temp folder that was typed does not exist; cancelling must neither write the file nor
    // create the folder.
    change(dialog, {"cbACD=0", "edttmp=" + m_folder->path("never/made")});
    control<QPushButton>(dialog, "btn_Cancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_folder->readFile("config.ini"), QByteArray("[Option]\nCompressLevel=3\n"));
    QVERIFY(!QFileInfo::exists(m_folder->path("never")));
}

void TestOptionsDialog::tempFolderIsMadeTrimmedAndStoredAsTyped() {
    const QString folder = m_folder->path("attachments/deep/down");
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    // Blanks around the path are trimmed when the folder is made, but the line in the file keeps
    // them as typed.
    change(dialog, {"edttmp=  " + folder + "  "});
    QVERIFY(pressOk(dialog));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(storedLine(*m_folder, "AccessTempDir"), "  " + folder + "  ");
}

void TestOptionsDialog::tempFolderThatCannotBeMadeKeepsTheDialogOpen_data() {
    QTest::addColumn<QString>("typed");  // relative to the program folder; "" stays empty
    QTest::newRow("below a file") << "plain.txt/temp";
    QTest::newRow("a file") << "plain.txt";
    QTest::newRow("nothing typed") << "";
}

// A temp folder that cannot be made, or an empty one, blocks OK with a warning and changes
// nothing.
void TestOptionsDialog::tempFolderThatCannotBeMadeKeepsTheDialogOpen() {
    QFETCH(QString, typed);
    m_folder->writeFile("plain.txt", "text");
    m_folder->writeFile("config.ini", "[Option]\nshowtip=0\n");
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    // cbMax=0 is set as well, so the later successful OK proves that the earlier change was kept
    // while the dialog stayed open.
    change(dialog, {"edttmp=" + (typed.isEmpty() ? QString() : m_folder->path(typed)), "cbMax=0"});
    // Starts from the General page, so the dialog's move to another page can be seen.
    dialog.showPage(OptionsDialog::General);
    QVERIFY(!pressOk(dialog));
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_prompter.shown[0].kind, "message");
    QCOMPARE(m_prompter.shown[0].title, ReadTranslation("Hint"));
    QCOMPARE(m_prompter.shown[0].text, ReadTranslation("invailddir"));
    QVERIFY(!m_prompter.shown[0].text.isEmpty());
    QCOMPARE(m_prompter.shown[0].icon, Prompter::Icon::Warning);
    // The dialog moves to the Accessories page, selects row 4 of the group bar and focuses edttmp.
    QCOMPARE(dialog.currentPage(), OptionsDialog::Accessories);
    QCOMPARE(control<QListWidget>(dialog, "grp1Items")->currentRow(), 4);
    QCOMPARE(dialog.focusWidget(), control<QWidget>(dialog, "edttmp"));
    // Nothing is written while the dialog stays open.
    QCOMPARE(m_folder->readFile("config.ini"), QByteArray("[Option]\nshowtip=0\n"));
    // Put right, OK goes through.
    change(dialog, {"edttmp=" + m_folder->path("fine")});
    QVERIFY(pressOk(dialog));
    QCOMPARE(IniFile(m_folder->paths().configIni()).readBool(kOption, "Maximize", true), false);
}

void TestOptionsDialog::writeFailureIsShownAndKeepsTheDialogOpen() {
    QTemporaryDir attachments;
    m_folder->writeFile("config.ini", "[Option]\nshowtip=0\n");
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    // An existing attachment folder means only the write of config.ini can fail.
    change(dialog, {"edttmp=" + attachments.path()});
    // Locks the program folder against writes. When the lock does not take effect on this system,
    // the case is skipped.
    ReadOnlyFolder locked(m_folder->paths().programFolder());
    if (!locked.holds())
        QSKIP("the folder cannot be made read-only here");
    QVERIFY(!pressOk(dialog));
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_prompter.shown[0].title, ReadTranslation("err_Title"));
    // The error message names the path of config.ini.
    QVERIFY(m_prompter.shown[0].text.contains(m_folder->paths().configIni()));
    QCOMPARE(m_prompter.shown[0].icon, Prompter::Icon::Error);
    QCOMPARE(m_folder->readFile("config.ini"), QByteArray("[Option]\nshowtip=0\n"));
}

void TestOptionsDialog::enablingRules_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("controlled");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("enabled");
    // The off file unticks the three boxes, while the on file lacks their keys, so the defaults
    // leave them ticked.
    const QByteArray off("[Option]\nAllowBHt=0\nCompressLevel=0\nAutoBack=0\n");
    const QByteArray on("[Option]\n");
    QTest::newRow("ticking hints") << off << "cbAHint"
                                   << "edttime" << true << true;
    // The rules act one way: ticking enables, but of the three boxes only unticking compression
    // disables its control.
    QTest::newRow("unticking hints leaves the time") << on << "cbAHint"
                                                     << "edttime" << false << true;
    QTest::newRow("ticking compression") << off << "cbACD"
                                         << "rgbCompress" << true << true;
    QTest::newRow("unticking compression") << on << "cbACD"
                                           << "rgbCompress" << false << false;
    QTest::newRow("ticking backup") << off << "cboxAutoBack"
                                    << "gbback" << true << true;
    QTest::newRow("unticking backup leaves the group") << on << "cboxAutoBack"
                                                       << "gbback" << false << true;
}

void TestOptionsDialog::enablingRules() {
    QFETCH(QByteArray, config);
    QFETCH(QString, box);
    QFETCH(QString, controlled);
    QFETCH(bool, tick);
    QFETCH(bool, enabled);
    m_folder->writeFile("config.ini", config);
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    // The initial enabled state is the opposite of tick, so every row checks a real change.
    QCOMPARE(control<QWidget>(dialog, controlled)->isEnabled(), !tick);
    control<QCheckBox>(dialog, box)->setChecked(tick);
    QCOMPARE(control<QWidget>(dialog, controlled)->isEnabled(), enabled);
}

void TestOptionsDialog::planUnitFollowsThePlan_data() {
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QStringList>("units");  // after each plan entry in turn, then the first
    QTest::newRow("English") << "English(US)" << QStringList{"week(s)", "month(s)", "day(s)"};
    QTest::newRow("German") << "Deutsch" << QStringList{"Woche(n)", "Monat(e)", "Tag(e)"};
    // The "Empty" pack is written by the test with only a section header, so it has no translation
    // keys.
    QTest::newRow("a pack without the keys") << "Empty" << QStringList{"", "", ""};
}

void TestOptionsDialog::planUnitFollowsThePlan() {
    QFETCH(QString, pack);
    QFETCH(QStringList, units);
    m_folder->writeFile("Language/Empty.ini", "[Translation]\n");
    m_languagePack.setFile(m_folder->paths().languageFile(pack));
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    auto* unit = control<QLabel>(dialog, "lbl1");
    // Shown first as the pack names the control, or as built in.
    QCOMPARE(unit->text(), pack == QLatin1String("Empty") ? "day: " : units[2]);
    auto* plan = control<QComboBox>(dialog, "cmbtype");
    for (int entry : {1, 2, 0}) {
        plan->setCurrentIndex(entry);
        // Entry 1 shows units[0] (weeks), entry 2 shows units[1] (months), and entry 0 shows
        // units[2] (days).
        QCOMPARE(unit->text(), units[entry == 0 ? 2 : entry - 1]);
    }
}

void TestOptionsDialog::groupBarShowsThePages() {
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    auto* items = control<QListWidget>(dialog, "grp1Items");
    auto* pages = control<QStackedWidget>(dialog, "pg1");
    // There are five rows but four pages, because row 1 is a separator that cannot be selected.
    QCOMPARE(items->count(), 5);
    QCOMPARE(pages->count(), 4);
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(items->item(1)->flags(), Qt::NoItemFlags);  // the separator
    const QString pageOf[] = {"cbMax", "cmbLangue", "cboxAutoBack", "edttmp"};
    const int rows[] = {4, 2, 3, 0};
    for (int row : rows) {
        items->setCurrentRow(row);
        // Row 0 maps to page 0, and rows 2 to 4 map to pages 1 to 3.
        const int page = row == 0 ? 0 : row - 1;
        QCOMPARE(pages->currentIndex(), page);
        // Each page must hold a control that belongs to it, such as cbMax on page 0 and edttmp on
        // page 3.
        QVERIFY(pages->currentWidget()->isAncestorOf(control<QWidget>(dialog, pageOf[page])));
    }
}

void TestOptionsDialog::textsComeFromThePack() {
    // The German pack is set before the dialog is built.
    m_languagePack.setFile(m_folder->paths().languageFile("Deutsch"));
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    auto* items = control<QListWidget>(dialog, "grp1Items");
    QCOMPARE(control<QLabel>(dialog, "grp1")->text(), "Optionen");
    QCOMPARE(items->item(0)->text(), "Allgemein");
    QCOMPARE(items->item(2)->text(), "Oberfläche");
    QCOMPARE(items->item(3)->text(), "Sicherung");
    QCOMPARE(items->item(4)->text(), "Anlagen");
    // The caption of cbMax is compared with the pack's own translation rather than with a literal.
    QCOMPARE(control<QCheckBox>(dialog, "cbMax")->text(), ReadTranslation("cbMax.caption"));
    QCOMPARE(control<QGroupBox>(dialog, "gbback")->title(), "Sicherungsoptionen");
    QCOMPARE(control<QLabel>(dialog, "lblkeep")->text(), "Frühere Sicherungen behalten:");
    QCOMPARE(control<QLabel>(dialog, "lblMB")->text(), "MB");
    QCOMPARE(control<QPushButton>(dialog, "btnbrw1")->text(), "Durchsuchen...");
    auto* plan = control<QComboBox>(dialog, "cmbtype");
    QCOMPARE(plan->count(), 3);
    QCOMPARE(plan->itemText(1), "Wöchentlich");
    // No key names the OK button: its built-in caption stays.
    QCOMPARE(control<QPushButton>(dialog, "btn_OK")->text(), "OK");
}

void TestOptionsDialog::browseButtonsFillTheirFolder_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("backup folder") << "btnbrw"
                                   << "edtlocation" << true;
    QTest::newRow("attachment folder") << "btnbrw1"
                                       << "edttmp" << true;
    QTest::newRow("backup folder, cancelled") << "btnbrw"
                                              << "edtlocation" << false;
    QTest::newRow("attachment folder, cancelled") << "btnbrw1"
                                                  << "edttmp" << false;
}

void TestOptionsDialog::browseButtonsFillTheirFolder() {
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(bool, chosen);
    QTemporaryDir picked;
    OptionsDialog dialog(m_folder->paths(), m_prompter);
    auto* field = control<QLineEdit>(dialog, edit);
    field->setText("as it was");
    // A cancel is queued as a null string; a choice is queued as the temporary folder's path.
    m_prompter.files.enqueue(chosen ? picked.path() : QString());
    control<QPushButton>(dialog, button)->click();
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_prompter.shown[0].kind, "folder");
    QCOMPARE(m_prompter.shown[0].title, ReadTranslation("SelDir"));
    QVERIFY(m_prompter.shown[0].hasOwner);
    // A chosen folder is written in its cleaned form, while a cancel leaves the earlier text
    // untouched.
    QCOMPARE(field->text(), chosen ? QDir::cleanPath(picked.path()) : "as it was");
}

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
