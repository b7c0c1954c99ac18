/*
 * Checks the settings layer: IniFile's rules for reading and writing, the start-up read of
 * config.ini into Settings, language pack reads, and the encodings both kinds of file may use.
 * Each test builds its files in a TempProgramFolder. It then reads them through IniFile,
 * Settings::Read, Settings::StartupRead, LanguagePacks::ReadPackFont, or a LanguagePackInUse with
 * ReadTranslation. StartupRead, unlike Read, may write BackTime and LastBackTime back, so many
 * tests compare the file's bytes afterwards. The POSIX headers serve two tests: one forks a child
 * under a file size limit to make a write fail, and one counts opens of the file through inotify.
 */
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>

#include "config/AppPaths.h"
#include "config/FileUtils.h"
#include "config/IniFile.h"
#include "config/LanguagePackInUse.h"
#include "config/LanguagePacks.h"
#include "config/Settings.h"
#include "config/Translation.h"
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
    void unusableBackTimeIsReplaced_data();
    void unusableBackTimeIsReplaced();
    void numbersAreBroughtIntoRange_data();
    void numbersAreBroughtIntoRange();
    void packFontIsBroughtIntoRange();
    void languageNameStaysInTheLanguageFolder_data();
    void languageNameStaysInTheLanguageFolder();
    void startupReadOpensTheFileOnce();
    void overlongLinesAreSkipped_data();
    void overlongLinesAreSkipped();
    void legacyBytesSurviveAWrite_data();
    void legacyBytesSurviveAWrite();
    void legacyFileTakesNewValues_data();
    void legacyFileTakesNewValues();
    void valuesAsWrittenByHand();
    void packTextsInEitherEncoding_data();
    void packTextsInEitherEncoding();
};

void TestSettings::iniRules() {
    TempProgramFolder folder(0);
    // Windows line ends, blanks around the Body line, a comment line and a line with no equals
    // sign share one file: blanks around keys and values are dropped, and the last two lines give
    // no key.
    folder.writeFile("a.ini",
                     "[option]\r\nlanguage=Deutsch\r\nLanguage=Other\r\n[Option]\r\nX=shadowed\r\n"
                     "[Style]\r\nHeading=Style\r\n  Body = Style \r\n; note=1\r\ngarbage line\r\n");
    IniFile ini(folder.path("a.ini"));
    QCOMPARE(ini.readString("OPTION", "LANGUAGE"), QStringLiteral("Deutsch"));  // first wins
    QCOMPARE(ini.readString("Option", "X", "none"), QStringLiteral("none"));  // first section only
    // Section and key names match whatever their case, so style finds Style and body finds Body.
    QCOMPARE(ini.sectionKeys("style"), QStringList({"Heading", "Body"}));
    QCOMPARE(ini.readString("Style", "body"), QStringLiteral("Style"));
    QCOMPARE(ini.readString("Missing", "key", "dflt"), QStringLiteral("dflt"));
}

void TestSettings::writeReplacesInPlaceAndKeepsOrder() {
    TempProgramFolder folder(0);
    // The file is read with bare LF line ends, but the expected bytes below show it written back
    // whole with CRLF.
    folder.writeFile("a.ini",
                     "[Option]\nlanguage=Deutsch\nLanguage=Other\nZ=1\n\n[Style]\nA=Style\n");
    IniFile ini(folder.path("a.ini"));
    ini.writeString("Option", "LANGUAGE", "English(US)");
    ini.writeInt("option", "NewKey", 7);
    ini.writeString("Fresh", "k", "v");
    // The existing key keeps its place and its spelling in the file, and only the value changes. A
    // new key goes after the last line of its section, before the blank line. A new section goes
    // at the end after a blank line.
    QCOMPARE(folder.readFile("a.ini"),
             QByteArray("[Option]\r\nlanguage=English(US)\r\nLanguage=Other\r\nZ=1\r\nNewKey=7\r\n"
                        "\r\n[Style]\r\nA=Style\r\n\r\n[Fresh]\r\nk=v\r\n"));
    // deleteKey and eraseSection match names whatever their case too, which leaves Style with no
    // keys and Fresh gone.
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
    // The write throws, and the listing below includes hidden entries, so a temporary file whose
    // name starts with a dot would also be caught.
    QVERIFY_THROWS_EXCEPTION(IniWriteError, blocked.writeString("Option", "a", "1"));
    QDir dir(folder.path(""));
    const QStringList leftovers = dir.entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(leftovers, QStringList({"config.ini"}));  // no temporary file left behind
}

void TestSettings::fullDiskKeepsTheOldFile_data() {
    QTest::addColumn<QByteArray>("before");  // null: no file
    // A null before means no file is made; an empty but non-null array would make an empty file.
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
    // The size limit is set in a forked child, so it binds only that process and the test process
    // keeps writing freely.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // child, so the IniFile code sees the failure.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kRoom, kRoom};
        // Exit codes tell the parent what happened: 2 means the limit could not be set, 3 means
        // IniWriteError was thrown, and 0 means the write went through.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        try {
            // The 2000-byte value on its own is far past the 512-byte limit, so this write cannot
            // complete.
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
    // After the failed write the old file is the same byte for byte, or is still absent, and
    // nothing else is left in the folder.
    QCOMPARE(QFile::exists(folder.paths().configIni()), !before.isNull());
    QCOMPARE(folder.readFile("config.ini"), before.isNull() ? QByteArray() : before);
    const QStringList left = QDir(folder.path("")).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, before.isNull() ? QStringList() : QStringList{"config.ini"});
}

void TestSettings::malformedFilesNeverFail_data() {
    QTest::addColumn<QByteArray>("content");
    // The explicit length of 24 keeps the NUL bytes; without it the literal would end at its first
    // byte.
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
    // None of these files yields Maximize=0 or a language from section Option, so the defaults,
    // maximized and English(US), come out, and the read neither throws nor fails.
    QVERIFY(s.maximize);
    QCOMPARE(s.language, QStringLiteral("English(US)"));
}

void TestSettings::numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // Decimal and two hexadecimal forms, with $ and with 0x, are read, and blanks around the
    // number are dropped; a word or an empty value gives the default of 99.
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("blanks") << "  7 " << 7;
    QTest::newRow("word") << "five" << 99;
    QTest::newRow("empty") << "" << 99;
    // Numbers that do not fit an int read as the default instead of wrapping round.
    QTest::newRow("largest int") << "2147483647" << 2147483647;
    QTest::newRow("smallest int") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("one above int") << "2147483648" << 99;
    QTest::newRow("one below int") << "-2147483649" << 99;
    QTest::newRow("unsigned -1") << "4294967295" << 99;
    QTest::newRow("beyond 32 bits") << "99999999999" << 99;
    QTest::newRow("beyond 64 bits") << "18446744073709551617" << 99;
    // $FFFFFFFF is above the largest int, so hexadecimal is bounded like decimal and does not wrap
    // round to -1.
    QTest::newRow("hex all ones") << "$FFFFFFFF" << 99;
    QTest::newRow("hex beyond int") << "0x80000000" << 99;
    QTest::newRow("hex largest int") << "0x7fffffff" << 2147483647;
}

void TestSettings::numbers() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    TempProgramFolder folder(0);
    IniFile ini(folder.path("n.ini"));
    // The text is written as a string and read back as an int, so the row checks only readInt's
    // parsing, with 99 as the default.
    ini.writeString("S", "k", text);
    QCOMPARE(ini.readInt("S", "k", 99), expected);
}

void TestSettings::firstStartDefaults() {
    TempProgramFolder folder(0);
    const QDate today(2026, 12, 12);
    // With no config.ini, StartupRead gives every default and writes BackTime and LastBackTime
    // into a new file, with today as the date.
    const Settings s = Settings::StartupRead(folder.paths(), today);
    QVERIFY(!s.showTableToolBar);
    QVERIFY(s.showDragWindow && s.showAccessWindow && s.allowBalloonHints && s.maximize &&
            s.minimizeToTray && s.optimize && s.useUnicode && s.autoBack && s.showTip &&
            s.clearTempDir && s.spellCheck);
    QCOMPARE(s.language, QStringLiteral("English(US)"));
    QCOMPARE(s.backDir, DefaultBackupFolder());
    QCOMPARE(s.compressLevel, 2);
    QCOMPARE(s.hintTimeMs, 2000);
    QCOMPARE(s.maxAccessMB, 5);
    // Both paths are built from the program folder, so the temp folder and the language file
    // follow wherever the program folder is.
    QCOMPARE(s.accessTempDir, folder.paths().programFolder() + "temp");
    QCOMPARE(s.backTimeDays, 10);
    QCOMPARE(s.backKeep, 5);
    QCOMPARE(s.languageFile, folder.paths().programFolder() + "Language/English(US).ini");
    QCOMPARE(s.scrambleKey, QStringLiteral("Copper Lattice"));
    QVERIFY(!folder.readFile("config.ini").contains("ScrambleKey"));  // read only
    IniFile ini(folder.paths().configIni());
    QCOMPARE(ini.readInt("Option", "BackTime", 0), 10);
    QCOMPARE(ini.readDate("Option", "LastBackTime", QDate()), today);
}

void TestSettings::backTimeZeroIsReplaced() {
    TempProgramFolder folder(0);
    const QByteArray config = "[Option]\nBackTime=0\nLastBackTime=2020-01-01\n";
    folder.writeFile("config.ini", config);
    // The plain read leaves the file alone.
    QCOMPARE(Settings::Read(folder.paths()).backTimeDays, 0);
    QCOMPARE(folder.readFile("config.ini"), config);
    // StartupRead treats BackTime=0 as unset: it writes 10 and stamps LastBackTime with today,
    // unlike the plain read above.
    const Settings s = Settings::StartupRead(folder.paths(), QDate(2026, 3, 4));
    QCOMPARE(s.backTimeDays, 10);
    IniFile ini(folder.paths().configIni());
    QCOMPARE(ini.readDate("Option", "LastBackTime", QDate()), QDate(2026, 3, 4));
    // A set interval is left alone.
    ini.writeInt("Option", "BackTime", 3);
    // With a nonzero interval, StartupRead leaves LastBackTime at the earlier date even when today
    // is later.
    QCOMPARE(Settings::StartupRead(folder.paths(), QDate(2027, 1, 1)).backTimeDays, 3);
    QCOMPARE(ini.readDate("Option", "LastBackTime", QDate()), QDate(2026, 3, 4));
}

void TestSettings::unusableBackTimeIsReplaced_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("negative") << QByteArray("-1");
    QTest::newRow("unsigned -1") << QByteArray("4294967295");
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999");
    QTest::newRow("smallest int") << QByteArray("-2147483648");
}

void TestSettings::unusableBackTimeIsReplaced() {
    QFETCH(QByteArray, text);
    TempProgramFolder folder(0);
    folder.writeFile("config.ini", "[Option]\nBackTime=" + text + "\nLastBackTime=2020-01-01\n");
    const QDate today(2026, 3, 4);
    // Each value is negative or does not fit an int, and all are handled like BackTime=0: 10 is
    // written and LastBackTime becomes today.
    QCOMPARE(Settings::StartupRead(folder.paths(), today).backTimeDays, 10);
    IniFile ini(folder.paths().configIni());
    QCOMPARE(ini.readInt("Option", "BackTime", 0), 10);
    QCOMPARE(ini.readDate("Option", "LastBackTime", QDate()), today);
}

void TestSettings::numbersAreBroughtIntoRange_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("hintTimeMs");
    QTest::addColumn<int>("maxAccessMB");
    QTest::addColumn<int>("backTimeDays");
    QTest::addColumn<int>("backKeep");
    QTest::addColumn<int>("maxBodyMB");
    // HintTime is in seconds and becomes milliseconds, 7 giving 7000; the other values are kept as
    // written.
    QTest::newRow("in range") << QByteArray(
                                     "HintTime=7\nMaxAccess=300\nBackTime=30\nBackKeep=12\n"
                                     "MaxBodyMB=300")
                              << 7000 << 300 << 30 << 12 << 300;
    // Upper bounds: HintTime at 60 seconds, MaxAccess and MaxBodyMB at 2047, BackTime at 3650
    // days, BackKeep at 99.
    QTest::newRow("too large") << QByteArray(
                                      "HintTime=100000\nMaxAccess=100000\nBackTime=100000\n"
                                      "BackKeep=100000\nMaxBodyMB=100000")
                               << 60000 << 2047 << 3650 << 99 << 2047;
    // HintTime of 2147483647 seconds comes out as 60000, so the clamp to 60 seconds comes before
    // the multiplication by 1000, which would overflow an int.
    QTest::newRow("largest int") << QByteArray(
                                        "HintTime=2147483647\nMaxAccess=2147483647\nBackTime="
                                        "2147483647\nBackKeep=2147483647\nMaxBodyMB=2147483647")
                                 << 60000 << 2047 << 3650 << 99 << 2047;
    // HintTime 0 gives 1000, so at least one second; negative MaxAccess and BackKeep become 0, and
    // MaxBodyMB 0 becomes 1; BackTime=5 is kept as written.
    QTest::newRow("too small") << QByteArray(
                                      "HintTime=0\nMaxAccess=-3\nBackTime=5\nBackKeep=-1\n"
                                      "MaxBodyMB=0")
                               << 1000 << 0 << 5 << 0 << 1;
    QTest::newRow("negative body limit") << QByteArray("MaxBodyMB=-5") << 2000 << 5 << 10 << 5 << 1;
    // No attachment stored at all: every file with a byte in it is only linked.
    QTest::newRow("nothing stored") << QByteArray("MaxAccess=0") << 2000 << 0 << 10 << 5 << 1024;
    QTest::newRow("only the newest backup")
        << QByteArray("BackKeep=0") << 2000 << 5 << 10 << 0 << 1024;
    // Numbers that do not fit an int are not clamped to the top of the range but read as the
    // default, as a word would: 2000, 5, 5 and 1024.
    QTest::newRow("beyond an int") << QByteArray(
                                          "HintTime=99999999999\nMaxAccess=4294967295\nBackTime=5\n"
                                          "BackKeep=4294967295\nMaxBodyMB=4294967295")
                                   << 2000 << 5 << 5 << 5 << 1024;
}

void TestSettings::numbersAreBroughtIntoRange() {
    QFETCH(QByteArray, line);
    QFETCH(int, hintTimeMs);
    QFETCH(int, maxAccessMB);
    QFETCH(int, backTimeDays);
    QFETCH(int, backKeep);
    QFETCH(int, maxBodyMB);
    TempProgramFolder folder(0);
    // Only the listed keys are set, so every other limit in a row keeps its default of 2000 ms, 5
    // MB, 10 days, 5 backups or 1024 MB.
    folder.writeFile("config.ini", "[Option]\n" + line + "\n");
    const Settings s = Settings::StartupRead(folder.paths());
    QCOMPARE(s.hintTimeMs, hintTimeMs);
    QCOMPARE(s.maxAccessMB, maxAccessMB);
    QCOMPARE(s.backTimeDays, backTimeDays);
    QCOMPARE(s.backKeep, backKeep);
    QCOMPARE(s.maxBodyMB, maxBodyMB);
}

void TestSettings::packFontIsBroughtIntoRange() {
    TempProgramFolder folder(0);
    folder.writeFile("Language/Huge.ini", "[Translation]\ncharset=4294967295\nsize=100000\n");
    folder.writeFile("Language/Tiny.ini", "[Translation]\ncharset=300\nsize=1\n");
    const PackFont huge = LanguagePacks::ReadPackFont(folder.path("Language/Huge.ini"));
    // A charset that does not fit an int and one of 300 both give 0, while size is clamped between
    // 6 and 72.
    QCOMPARE(huge.charset, 0);
    QCOMPARE(huge.size, 72);
    const PackFont tiny = LanguagePacks::ReadPackFont(folder.path("Language/Tiny.ini"));
    QCOMPARE(tiny.charset, 0);
    QCOMPARE(tiny.size, 6);
}

void TestSettings::languageNameStaysInTheLanguageFolder_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain name") << QByteArray("Deutsch") << "Deutsch";
    QTest::newRow("dots inside a name") << QByteArray("Deutsch.v2..alt") << "Deutsch.v2..alt";
    // Only a bare file name is taken: any slash or backslash, a name of dot or dot dot, an empty
    // name, or one holding a NUL byte falls back to English(US), while dots inside a name are
    // allowed.
    QTest::newRow("up and out") << QByteArray("../../../tmp/x/evilpack") << "English(US)";
    QTest::newRow("absolute path") << QByteArray("/tmp/x/evilpack") << "English(US)";
    QTest::newRow("sub-folder") << QByteArray("packs/Deutsch") << "English(US)";
    QTest::newRow("backslash") << QByteArray("..\\..\\evilpack") << "English(US)";
    QTest::newRow("dot") << QByteArray(".") << "English(US)";
    QTest::newRow("dot dot") << QByteArray("..") << "English(US)";
    QTest::newRow("empty") << QByteArray("") << "English(US)";
    QTest::newRow("NUL") << QByteArray("Deutsch") + '\0' + "x"
                         << "English(US)";
}

void TestSettings::languageNameStaysInTheLanguageFolder() {
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    TempProgramFolder folder(0);
    folder.writeFile("config.ini", "[Option]\nBackTime=5\nlanguage=" + name + "\n");
    const Settings s = Settings::StartupRead(folder.paths());
    QCOMPARE(s.language, expected);
    // The language file is always the chosen name plus .ini in the language folder, so a refused
    // name resets the file path as well.
    QCOMPARE(s.languageFile, folder.paths().languageDir() + expected + ".ini");
}

void TestSettings::startupReadOpensTheFileOnce() {
    TempProgramFolder folder(0);
    folder.writeFile("config.ini", "[Option]\nBackTime=5\nMaximize=0\nlanguage=Deutsch\n");
    // IN_NONBLOCK lets the read loop below stop once the queue is empty instead of waiting.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watcher >= 0);
    // Opens and closes alternate, so the queue keeps every open (equal neighbours would merge).
    QVERIFY(inotify_add_watch(watcher, QFile::encodeName(folder.paths().configIni()).constData(),
                              IN_OPEN | IN_CLOSE_NOWRITE) >= 0);
    // StartupRead must take every key, Maximize and language among them, from a single open of the
    // file.
    const Settings s = Settings::StartupRead(folder.paths());
    QVERIFY(!s.maximize);
    QCOMPARE(s.language, QStringLiteral("Deutsch"));
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watcher, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            opens += (event->mask & IN_OPEN) ? 1 : 0;
            at += sizeof(inotify_event) + event->len;
        }
    close(watcher);
    QCOMPARE(opens, 1);
}

void TestSettings::overlongLinesAreSkipped_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("read");
    const QByteArray key = "BackDir=";
    // room is what the line limit leaves after the key, so the first row's line is exactly
    // kMaxLineBytes long and the second is one byte over.
    const qsizetype room = IniSnapshot::kMaxLineBytes - key.size();
    QTest::newRow("line of the largest size") << QByteArray(room, 'x') << true;
    QTest::newRow("one byte more") << QByteArray(room + 1, 'x') << false;
    QTest::newRow("megabyte") << QByteArray(1 << 20, 'x') << false;
    // Fewer characters than the limit, but more bytes.
    QTest::newRow("three-byte characters")
        << QString(room / 3 + 1, QChar(0x20AC)).toUtf8() << false;
}

void TestSettings::overlongLinesAreSkipped() {
    QFETCH(QByteArray, value);
    QFETCH(bool, read);
    TempProgramFolder folder(0);
    const QByteArray before = "[Option]\r\nBackDir=" + value + "\r\nMaximize=0\r\n";
    folder.writeFile("config.ini", before);
    const Settings s = Settings::StartupRead(folder.paths(), QDate(2026, 3, 4));
    // A skipped line reads as absent, so BackDir takes its default.
    QCOMPARE(s.backDir, read ? QString::fromUtf8(value) : DefaultBackupFolder());
    QVERIFY(!s.maximize);  // the rest of the file is read
    // The line is kept as it stands by the write of BackTime.
    QCOMPARE(folder.readFile("config.ini"), before + "BackTime=10\r\nLastBackTime=2026-03-04\r\n");
}

void TestSettings::legacyBytesSurviveAWrite_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("backDir");
    QTest::newRow("Windows-1252")
        << QByteArray(
               "; Folionest\r\n[Option]\r\nBackDir=C:\\J\xF6rg\\\x80 \x93neu\x94\r\n"
               "AccessTempDir=C:\\Tempor\xE4r\r\n\r\n[Style]\r\nGro\xDF=Style\r\n")
        << QString::fromUtf8("C:\\Jörg\\€ “neu”");
    QTest::newRow("Windows-1252, the odd byte in a comment only")
        << QByteArray("; \xA9 2009\r\n[Option]\r\nBackDir=C:\\Backup\r\n")
        << QStringLiteral("C:\\Backup");
    QTest::newRow("undefined bytes of the code page")
        << QByteArray("[Option]\r\nBackDir=\x81\x8D\x8F\x90\x9D\r\n")
        << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("overlong UTF-8 form")
        << QByteArray("[Option]\r\nBackDir=\xC0\xAF\r\n") << QString::fromUtf16(u"\u00C0\u00AF");
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Option]\r\nBackDir=C:\\J\xC3\xB6rg\r\n")
        << QString::fromUtf8("C:\\Jörg");
}

void TestSettings::legacyBytesSurviveAWrite() {
    QFETCH(QByteArray, before);
    QFETCH(QString, backDir);
    TempProgramFolder folder(0);
    folder.writeFile("config.ini", before);
    const Settings s = Settings::StartupRead(folder.paths(), QDate(2026, 3, 4));
    QCOMPARE(s.backDir, backDir);
    // The start-up write adds its two keys to section Option; every other byte stays.
    QByteArray after = before;
    const QByteArray added = "BackTime=10\r\nLastBackTime=2026-03-04\r\n";
    const qsizetype style = after.indexOf("\r\n[Style]");
    // The expected file is the original bytes with the two keys inserted before the line break
    // ahead of [Style], or at the end when there is none, so neither legacy bytes nor a byte-order
    // mark are touched.
    after.insert(style >= 0 ? style : after.size(), added);
    QCOMPARE(folder.readFile("config.ini"), after);
}

void TestSettings::legacyFileTakesNewValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // A value the code page holds is written in it.
    QTest::newRow("in the code page")
        << QString::fromUtf8("Zoë")
        << QByteArray("[Option]\r\nBackDir=J\xF6rg\r\nlanguage=Zo\xEB\r\n");
    // One it does not hold turns the file into UTF-8 rather than into question marks.
    QTest::newRow("outside the code page")
        << QString::fromUtf8("Русский")
        << QByteArray("[Option]\r\nBackDir=J\xC3\xB6rg\r\nlanguage=") +
               QString::fromUtf8("Русский").toUtf8() + "\r\n";
}

void TestSettings::legacyFileTakesNewValues() {
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    TempProgramFolder folder(0);
    folder.writeFile("config.ini", "[Option]\r\nBackDir=J\xF6rg\r\nlanguage=Deutsch\r\n");
    IniFile ini(folder.paths().configIni());
    ini.writeString("Option", "language", value);
    // The second row shows that the existing BackDir is re-encoded to UTF-8 along with the new
    // value, so the whole file stays in one encoding.
    QCOMPARE(folder.readFile("config.ini"), after);
    // Reading back gives the written value and the old BackDir, whichever encoding the file ended
    // in.
    QCOMPARE(ini.readString("Option", "language"), value);
    QCOMPARE(ini.readString("Option", "BackDir"), QString::fromUtf8("Jörg"));
}

void TestSettings::valuesAsWrittenByHand() {
    TempProgramFolder folder(0);
    folder.writeFile("config.ini",
                     "[Option]\nCompressLevel=7\nMaxAccess=five\nShowDragWindow=0\nMaximize=2\n"
                     "HintTime=$3\nlanguage=Deutsch\nLanguage=English(US)\nscramblekey=Other Key\n"
                     "spellcheck=0\n");
    const Settings s = Settings::StartupRead(folder.paths());
    // CompressLevel=7 is kept. MaxAccess=five falls back to 5. HintTime=$3 is read as hexadecimal,
    // giving 3 seconds. Keys in lower case, such as scramblekey and spellcheck, are still found.
    // The first language line wins.
    QCOMPARE(s.compressLevel, 7);
    QCOMPARE(s.maxAccessMB, 5);
    QVERIFY(!s.showDragWindow);
    QVERIFY(!s.spellCheck);
    QVERIFY(s.maximize);
    QCOMPARE(s.hintTimeMs, 3000);
    QCOMPARE(s.language, QStringLiteral("Deutsch"));
    QCOMPARE(s.scrambleKey, QStringLiteral("Other Key"));
    // The start-up read does not write ShowDragWindow back as 1 over the hand-written 0.
    QVERIFY(!folder.readFile("config.ini").contains("ShowDragWindow=1"));
}

void TestSettings::packTextsInEitherEncoding_data() {
    QTest::addColumn<QByteArray>("pack");
    // The same two texts come as a code-page file with CRLF, as UTF-8, and as UTF-8 with a
    // byte-order mark and bare LF; each must read to the same strings.
    const QByteArray legacy = "[Translation]\r\nN8.caption=&Einf\xFCgen\r\nbtn_OK=\x84OK\x93\r\n";
    QTest::newRow("Windows-1252") << legacy;
    QTest::newRow("UTF-8") << QByteArray(
        "[Translation]\r\nN8.caption=&Einf\xC3\xBCgen\r\n"
        "btn_OK=\xE2\x80\x9EOK\xE2\x80\x9C\r\n");
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray(
        "\xEF\xBB\xBF[Translation]\nN8.caption=&Einf\xC3\xBCgen\n"
        "btn_OK=\xE2\x80\x9EOK\xE2\x80\x9C\n");
}

void TestSettings::packTextsInEitherEncoding() {
    QFETCH(QByteArray, pack);
    TempProgramFolder folder(0);
    folder.writeFile("Language/Deutsch.ini", pack);
    // While deutsch exists, ReadTranslation looks its keys up in that pack.
    const LanguagePackInUse deutsch(folder.path("Language/Deutsch.ini"));
    QCOMPARE(ReadTranslation(QStringLiteral("N8.caption")), QString::fromUtf8("&Einfügen"));
    QCOMPARE(ReadTranslation(QStringLiteral("btn_OK")), QString::fromUtf8("„OK“"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
