#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>

#include "config/AppPaths.h"
#include "config/FileUtils.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "support/TempProgramFolder.h"

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void iniRules();
    void writeReplacesInPlaceAndKeepsOrder();
    void writeIsAtomic();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void malformedFilesNeverFail_data();
    void malformedFilesNeverFail();
    void numbers_data();
    void numbers();
    void firstStartDefaults();
    void backTimeZeroIsReplaced();
    void valuesAsWrittenByHand();
};

void TestSettings::iniRules() {
    TempProgramFolder folder(0);
    folder.writeFile("a.ini",
                     "[option]\r\nlanguage=Deutsch\r\nLanguage=Other\r\n[Option]\r\nX=shadowed\r\n"
                     "[Style]\r\nHeading=Style\r\n  Body = Style \r\n; note=1\r\ngarbage line\r\n");
    IniFile ini(folder.path("a.ini"));
    QCOMPARE(ini.readString("OPTION", "LANGUAGE"), QStringLiteral("Deutsch"));  // first wins
    QCOMPARE(ini.readString("Option", "X", "none"), QStringLiteral("none"));  // first section only
    QCOMPARE(ini.sectionKeys("style"), QStringList({"Heading", "Body"}));
    QCOMPARE(ini.readString("Style", "body"), QStringLiteral("Style"));
    QCOMPARE(ini.readString("Missing", "key", "dflt"), QStringLiteral("dflt"));
}

void TestSettings::writeReplacesInPlaceAndKeepsOrder() {
    TempProgramFolder folder(0);
    folder.writeFile("a.ini",
                     "[Option]\nlanguage=Deutsch\nLanguage=Other\nZ=1\n\n[Style]\nA=Style\n");
    IniFile ini(folder.path("a.ini"));
    ini.writeString("Option", "LANGUAGE", "English(US)");
    ini.writeInt("option", "NewKey", 7);
    ini.writeString("Fresh", "k", "v");
    QCOMPARE(folder.readFile("a.ini"),
             QByteArray("[Option]\r\nlanguage=English(US)\r\nLanguage=Other\r\nZ=1\r\nNewKey=7\r\n"
                        "\r\n[Style]\r\nA=Style\r\n\r\n[Fresh]\r\nk=v\r\n"));
    ini.deleteKey("Style", "a");
    ini.eraseSection("fresh");
    QCOMPARE(ini.sectionKeys("Style"), QStringList());
    QVERIFY(!ini.hasSection("Fresh"));
    QCOMPARE(ini.readInt("Option", "NewKey", 0), 7);
}

void TestSettings::writeIsAtomic() {
    TempProgramFolder folder(0);
    IniFile ini(folder.path("config.ini"));
    ini.writeString("Option", "a", "1");  // creates the file
    QVERIFY(ini.exists());
    // A write that cannot complete leaves the old file whole and says so.
    QVERIFY(QDir(folder.path("")).mkpath("blocked.ini"));
    IniFile blocked(folder.path("blocked.ini"));
    QVERIFY_THROWS_EXCEPTION(IniWriteError, blocked.writeString("Option", "a", "1"));
    QDir dir(folder.path(""));
    const QStringList leftovers = dir.entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(leftovers, QStringList({"config.ini"}));  // no temporary file left behind
}

void TestSettings::fullDiskKeepsTheOldFile_data() {
    QTest::addColumn<QByteArray>("before");  // null: no file
    QTest::newRow("settings file there")
        << QByteArray("[Option]\r\nlanguage=Deutsch\r\nMaximize=0\r\n\r\n[Style]\r\nA=Style\r\n");
    QTest::newRow("no settings file yet") << QByteArray();
}

void TestSettings::fullDiskKeepsTheOldFile() {
    QFETCH(QByteArray, before);
    TempProgramFolder folder(0);
    if (!before.isNull())
        folder.writeFile("config.ini", before);
    // The file system is full after 512 bytes; the write needs more, but less than what the
    // file device buffers, so the failure shows only when the buffer is flushed.
    constexpr rlim_t kRoom = 512;
    const QString value(2000, QLatin1Char('x'));
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kRoom, kRoom};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        try {
            IniFile(folder.paths().configIni()).writeString("Option", "BackDir", value);
        } catch (const IniWriteError&) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 3);  // the failure was raised
    QCOMPARE(QFile::exists(folder.paths().configIni()), !before.isNull());
    QCOMPARE(folder.readFile("config.ini"), before.isNull() ? QByteArray() : before);
    const QStringList left = QDir(folder.path("")).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, before.isNull() ? QStringList() : QStringList{"config.ini"});
}

void TestSettings::malformedFilesNeverFail_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe[Opt\x00ion]\nMaximize=\x01\x02", 24);
    QTest::newRow("no sections") << QByteArray("Maximize=0\nlanguage=Deutsch\n");
    QTest::newRow("unclosed section") << QByteArray("[Option\nMaximize=0\n");
    QTest::newRow("empty key") << QByteArray("[Option]\n=0\n==\nMaximize\n");
}

void TestSettings::malformedFilesNeverFail() {
    QFETCH(QByteArray, content);
    TempProgramFolder folder(0);
    folder.writeFile("config.ini", content);
    const Settings s = Settings::StartupRead(folder.paths());
    QVERIFY(s.maximize);
    QCOMPARE(s.language, QStringLiteral("English(US)"));
}

void TestSettings::numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("blanks") << "  7 " << 7;
    QTest::newRow("word") << "five" << 99;
    QTest::newRow("empty") << "" << 99;
}

void TestSettings::numbers() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    TempProgramFolder folder(0);
    IniFile ini(folder.path("n.ini"));
    ini.writeString("S", "k", text);
    QCOMPARE(ini.readInt("S", "k", 99), expected);
}

void TestSettings::firstStartDefaults() {
    TempProgramFolder folder(0);
    const QDate today(2026, 12, 12);
    const Settings s = Settings::StartupRead(folder.paths(), today);
    QVERIFY(!s.showTableToolBar);
    QVERIFY(s.showDragWindow && s.showAccessWindow && s.allowBalloonHints && s.maximize &&
            s.minimizeToTray && s.optimize && s.useUnicode && s.autoBack && s.showTip &&
            s.clearTempDir);
    QCOMPARE(s.language, QStringLiteral("English(US)"));
    QCOMPARE(s.backDir, DefaultBackupFolder());
    QCOMPARE(s.compressLevel, 2);
    QCOMPARE(s.hintTimeMs, 2000);
    QCOMPARE(s.maxAccessMB, 5);
    QCOMPARE(s.accessTempDir, folder.paths().programFolder() + "temp");
    QCOMPARE(s.backTimeDays, 10);
    QCOMPARE(s.languageFile, folder.paths().programFolder() + "Language/English(US).ini");
    QCOMPARE(s.scrambleKey, QStringLiteral("Copper Lattice"));
    QVERIFY(!folder.readFile("config.ini").contains("ScrambleKey"));  // read only
    IniFile ini(folder.paths().configIni());
    QCOMPARE(ini.readInt("Option", "BackTime", 0), 10);
    QCOMPARE(ini.readDate("Option", "LastBackTime", QDate()), today);
}

void TestSettings::backTimeZeroIsReplaced() {
    TempProgramFolder folder(0);
    folder.writeFile("config.ini", "[Option]\nBackTime=0\nLastBackTime=2020-01-01\n");
    const Settings s = Settings::StartupRead(folder.paths(), QDate(2026, 3, 4));
    QCOMPARE(s.backTimeDays, 10);
    IniFile ini(folder.paths().configIni());
    QCOMPARE(ini.readDate("Option", "LastBackTime", QDate()), QDate(2026, 3, 4));
    // A set interval is left alone.
    ini.writeInt("Option", "BackTime", 3);
    QCOMPARE(Settings::StartupRead(folder.paths(), QDate(2027, 1, 1)).backTimeDays, 3);
    QCOMPARE(ini.readDate("Option", "LastBackTime", QDate()), QDate(2026, 3, 4));
}

void TestSettings::valuesAsWrittenByHand() {
    TempProgramFolder folder(0);
    folder.writeFile(
        "config.ini",
        "[Option]\nCompressLevel=7\nMaxAccess=five\nShowDragWindow=0\nMaximize=2\n"
        "HintTime=$3\nlanguage=Deutsch\nLanguage=English(US)\nscramblekey=Other Key\n");
    const Settings s = Settings::StartupRead(folder.paths());
    QCOMPARE(s.compressLevel, 7);
    QCOMPARE(s.maxAccessMB, 5);
    QVERIFY(!s.showDragWindow);
    QVERIFY(s.maximize);
    QCOMPARE(s.hintTimeMs, 3000);
    QCOMPARE(s.language, QStringLiteral("Deutsch"));
    QCOMPARE(s.scrambleKey, QStringLiteral("Other Key"));
    QVERIFY(!folder.readFile("config.ini").contains("ShowDragWindow=1"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
