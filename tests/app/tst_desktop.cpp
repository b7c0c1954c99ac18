/*
 * Runs the built program, its command-line companion and the desktop-entry install script as child
 * processes with a tailored environment, then checks their exit status, standard output, standard
 * error and the files they leave behind. Every child goes through runProgram, and entryValue and
 * readText read the resulting desktop entries and icons. The program folder and the script path
 * come from build-time definitions, so each test runs against the freshly built folder. None of
 * the tests needs a display: options that only print must answer before any window system is
 * opened.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "config/AppPaths.h"
#include "config/VersionInfo.h"
#include "support/TempProgramFolder.h"

namespace {
// Outcome of one child run. The status stays -1 and both texts stay empty when the child never
// finished normally, so a crash fails any check for a zero status or an expected output.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Waits with no time limit (-1) and reads both channels only after the child exits, decoding each
// as UTF-8.
Run runProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A failed start, a wait error and a crash all return the default Run rather than partial
    // output.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The key's value in a desktop entry's text; a null text when missing.
QString entryValue(const QString& entry, const QString& key) {
    // Splits on line feeds only and returns the first match. Appending '=' to the key stops Name
    // from matching a line such as NameX= or a localized Name[de]=.
    for (const QString& line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return {};
}

QString readText(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives a null text, which makes entryValue return null for every
    // key.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Both paths are string literals joined at compile time from definitions the build passes in. The
// script path points into the source tree and the program path into the build.
const QString kProgramDir = QStringLiteral(FOLIONEST_PROGRAM_DIR);
const QString kInstallScript =
    QStringLiteral(FOLIONEST_SOURCE_DIR "/scripts/install-desktop-entry");
}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void informationOptions_data();
    void informationOptions();
    void chosenFolderMustExist_data();
    void chosenFolderMustExist();
    void quietWithoutRuntimeFolder_data();
    void quietWithoutRuntimeFolder();
    void programFolderHasItsDesktopEntry();
    void installScriptAddsAndRemovesTheEntry_data();
    void installScriptAddsAndRemovesTheEntry();
};

// Each row names the executable, its arguments and the text that standard output must begin with.
// Only the start is compared, so longer help text still passes.
void TestDesktop::informationOptions_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");  // the start of standard output
    const FixedVersionRecord own = OwnVersionRecord();
    // Built from the program's own version record. For example, major 2, minor 1, release 0 and
    // build 7 give the program name followed by " 2.1.0 (build 7)" and a line feed.
    const QString version = QStringLiteral("Folionest %1.%2.%3 (build %4)\n")
                                .arg(own.major())
                                .arg(own.minor())
                                .arg(own.release())
                                .arg(own.build());
    QTest::newRow("folionest --version") << "folionest" << QStringList{"--version"} << version;
    QTest::newRow("folionest --help") << "folionest" << QStringList{"--help"}
                                      << "Usage: folionest [--folder DIR] [--version | --help]\n";
    // Qt's -platform option comes first and must be consumed before --version is seen, so the
    // answer is the same as without it.
    QTest::newRow("after Qt's own options")
        << "folionest" << QStringList{"-platform", "xcb", "--version"} << version;
    QTest::newRow("folionest-cli --help")
        << "folionest-cli" << QStringList{"--help"} << "Usage: folionest-cli";
}

void TestDesktop::informationOptions() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    // No display to open and another instance running: answering must need neither.
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both display variables are removed and xcb is forced, so any attempt to open the window
    // system would fail. A passing row therefore shows the option was answered before that point.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    // The instance lock of the program folder's own collection.
    QFile lock(runtime.filePath(QFileInfo(AppPaths(kProgramDir).instanceLockPath()).fileName()));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nother\nhost\n");
    lock.close();
    // The command-line tool gets the offscreen platform instead, which overrides the xcb value
    // inserted above.
    if (program == QLatin1String("folionest-cli"))
        environment.insert("QT_QPA_PLATFORM", "offscreen");

    const Run run = runProgram(kProgramDir + '/' + program, arguments, environment);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
}

// Three spellings reach the same check: the folder as a separate argument, the folder joined by
// '=', and no folder at all.
void TestDesktop::chosenFolderMustExist_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::newRow("missing folder") << QStringList{"--folder", "/nonexistent/folionest-collection"}
                                    << "folionest: no folder /nonexistent/folionest-collection\n";
    QTest::newRow("missing folder, one argument")
        << QStringList{"--folder=/nonexistent/folionest-collection"}
        << "folionest: no folder /nonexistent/folionest-collection\n";
    QTest::newRow("no folder named")
        << QStringList{"--folder"} << "folionest: --folder needs a folder\n";
}

void TestDesktop::chosenFolderMustExist() {
    // A mistyped name starts no empty collection anywhere.
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const Run run = runProgram(kProgramDir + "/folionest", arguments, environment);
    QCOMPARE(run.err, err);
    // Exit status 2 tells a usage error apart from success (0) and from a crash (-1 from
    // runProgram).
    QCOMPARE(run.status, 2);
    // The top of the named path is checked, so creating any part of that path is caught, not only
    // its last folder.
    QVERIFY(!QFileInfo::exists("/nonexistent"));
}

void TestDesktop::quietWithoutRuntimeFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("help") << QStringList{"--help"};
    QTest::newRow("tree") << QStringList{"tree"};
}

void TestDesktop::quietWithoutRuntimeFolder() {
    // As from cron, ssh or sudo.
    QFETCH(QStringList, arguments);
    TempProgramFolder folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An unset runtime folder must still leave standard error empty for both a plain and a working
    // command.
    environment.remove("XDG_RUNTIME_DIR");
    const Run run = runProgram(kProgramDir + "/folionest-cli",
                               QStringList{"--folder", folder.paths().programFolder()} + arguments,
                               environment);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
}

void TestDesktop::programFolderHasItsDesktopEntry() {
    // A missing entry file gives null for every key, so the first comparison already fails.
    const QString entry = readText(kProgramDir + "/folionest.desktop");
    QCOMPARE(entryValue(entry, "Type"), QStringLiteral("Application"));
    QCOMPARE(entryValue(entry, "Name"), QStringLiteral("Folionest"));
    QCOMPARE(entryValue(entry, "Terminal"), QStringLiteral("false"));
    QCOMPARE(entryValue(entry, "Categories"), QStringLiteral("Office;"));
    // The command is the absolute path in quotes, so a program folder with blanks in it still
    // runs.
    QCOMPARE(entryValue(entry, "Exec"), '"' + kProgramDir + "/folionest\"");
    const QString icon = entryValue(entry, "Icon");
    // Here Icon holds a path, and the file it names must have the same text as the source tree's
    // SVG.
    QCOMPARE(readText(icon), readText(FOLIONEST_SOURCE_DIR "/resources/folionest.svg"));
    // A missing file has size 0, so this also requires the PNG to exist.
    QVERIFY(QFileInfo(kProgramDir + "/folionest.png").size() > 0);
}

void TestDesktop::installScriptAddsAndRemovesTheEntry_data() {
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("exec");  // the Exec value, the folder written as FOLDER
    QTest::newRow("plain") << "folionest"
                           << "\"FOLDER/folionest/folionest\"";
    // Quoted for the command line, then each backslash doubled as in every value.
    QTest::newRow("blank, dollar, quote, backslash")
        << "my $HOME \"nest\"\\x"
        << "\"FOLDER/my \\\\$HOME \\\\\"nest\\\\\"\\\\\\\\x/folionest\"";
}

void TestDesktop::installScriptAddsAndRemovesTheEntry() {
    QFETCH(QString, folderName);
    QFETCH(QString, exec);
    QTemporaryDir root;
    const QString programFolder = root.filePath(folderName);
    QVERIFY(QDir().mkpath(programFolder));
    // The script gets a minimal program folder: the icon copied from the build and an empty file
    // made executable by its owner.
    QVERIFY(QFile::copy(kProgramDir + "/folionest.svg", programFolder + "/folionest.svg"));
    QFile program(programFolder + "/folionest");
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    program.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME points into the temporary root and XDG_DATA_HOME is removed, so the script must fall
    // back to HOME/.local/share, where both expected paths lie.
    environment.insert("HOME", root.filePath("home"));
    environment.remove("XDG_DATA_HOME");
    const QString entryPath = root.filePath("home/.local/share/applications/folionest.desktop");
    const QString iconPath =
        root.filePath("home/.local/share/icons/hicolor/scalable/apps/folionest.svg");

    // The script runs through bash with the program folder as its only argument, and its error
    // text is printed if it fails.
    const Run installed = runProgram("bash", {kInstallScript, programFolder}, environment);
    QVERIFY2(installed.status == 0, qPrintable(installed.err));
    const QString entry = readText(entryPath);
    // FOLDER stands for the temporary root, whose path is substituted before comparing.
    QCOMPARE(entryValue(entry, "Exec"), QString(exec).replace("FOLDER", root.path()));
    // Once installed, the entry names its icon by theme name rather than by path, unlike the entry
    // in the program folder.
    QCOMPARE(entryValue(entry, "Icon"), QStringLiteral("folionest"));
    QCOMPARE(entryValue(entry, "Categories"), QStringLiteral("Office;"));
    QCOMPARE(readText(iconPath), readText(kProgramDir + "/folionest.svg"));

    // --remove takes no folder, and afterwards both the entry and the icon must be gone.
    const Run removed = runProgram("bash", {kInstallScript, "--remove"}, environment);
    QCOMPARE(removed.status, 0);
    QVERIFY(!QFile::exists(entryPath));
    QVERIFY(!QFile::exists(iconPath));
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
