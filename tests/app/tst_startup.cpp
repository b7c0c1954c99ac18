/*
 * Checks how the program starts, runs and ends. Each case builds a temporary program folder, or an
 * installed layout under a prefix with temporary XDG homes, then either calls RunProgram for a
 * whole run with its exit code, or starts a MainWindow directly. Either way a ScriptedPrompter
 * records each message box instead of showing it. The checks then read back those recorded boxes,
 * the files on disk and widgets found by object name. The collection's bytes are read before a
 * failing start and compared after it, which shows that a start that stops writes nothing to the
 * collection.
 */
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "config/IniFile.h"
#include "config/Translation.h"
#include "config/VersionInfo.h"
#include "dragdrop/DropWindow.h"
#include "store/CollectionLock.h"
#include "store/CollectionModel.h"
#include "store/SqliteDb.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "widgets/MarqueeLabel.h"

namespace {

// Starts the main window over the folder with the given settings and shows it.
bool showNormalWindow(const TempProgramFolder& folder, MainWindow& window,
                      const QByteArray& config) {
    // The settings must be on disk before start(), which reads them; when start() fails the window
    // is never shown.
    folder.writeFile("config.ini", config);
    if (!window.start())
        return false;
    window.show();
    return true;
}

// The pack's text of key ConfigWriteFail with its two placeholders as groups.
// key: ConfigWriteFail, or ConfigReadFail for a file that is there but cannot be read.
QRegularExpression settingsFailure(const TempProgramFolder& folder, const QString& pack,
                                   const QString& key) {
    // The format comes from the named pack's Translation section, so the pattern follows whatever
    // text the pack holds.
    const QString format =
        IniFile(folder.path("Language/" + pack + ".ini")).readString("Translation", key);
    // Escaping the whole format first makes every other character of the text literal, so
    // punctuation in a translation cannot act as regex syntax.
    const QString escaped = QRegularExpression::escape(format);
    // The search is for the escaped form of "%s", since escaping changed it; a format shaped "A %s
    // B %s" becomes ^A (.+) B (.+)$, so captured(1) and captured(2) are the two filled-in values.
    return QRegularExpression(
        "^" + QString(escaped).replace(QRegularExpression::escape("%s"), "(.+)") + "$");
}

// A program installed under a prefix (bin/, share/folionest/ with the shipped packs) and the
// user's XDG folders, all temporary.
class InstalledProgram {
public:
    // share/folionest is made a link to the folder that holds the shipped Language folder, since
    // absolutePath gives the parent of that path; the three XDG variables point the user folders
    // into m_homes for the whole process.
    InstalledProgram() {
        QDir(m_prefix.path()).mkpath("bin");
        QDir(m_prefix.path()).mkpath("share");
        QFile::link(QFileInfo(m_shipped.path("Language")).absolutePath(),
                    m_prefix.filePath("share/folionest"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home("config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home("cache")));
    }
    // Only unsets the variables, so a later case resolves user folders without them instead of
    // into a deleted temporary folder.
    ~InstalledProgram() {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qunsetenv(variable);
    }
    // Not copyable: a copy's destructor would unset the variables while the original still relies
    // on them, and the temporary folders have one owner.
    InstalledProgram(const InstalledProgram&) = delete;
    InstalledProgram& operator=(const InstalledProgram&) = delete;

    // The prefix's bin folder is handed to AppPaths::Resolve as the program's own folder.
    AppPaths paths() const { return AppPaths::Resolve(m_prefix.filePath("bin")); }
    QString home(const QString& relative) const { return m_homes.filePath(relative); }

private:
    // Declared first, so the shipped folder exists before the constructor body links to it.
    TempProgramFolder m_shipped{TempProgramFolder::WithLanguages};
    QTemporaryDir m_prefix;
    QTemporaryDir m_homes;
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondInstanceChangesNothing();
    void instanceLockThatNamesNobodyIsTakenOver();
    void instanceLockOfAnotherCollectionStopsNothing();
    void installedFirstStartLaysOutTheUserFolders();
    void installedStartLeavesADataFolderAlone();
    void missingCollection();
    void noLanguagePack();
    void unusableCollection_data();
    void unusableCollection();
    void startupMessageNotUnderSplash_data();
    void startupMessageNotUnderSplash();
    void startupLoadsTreeAndPanes();
    void statusTipKeepsThePanes();
    void languageSwitch();
    void settingsFileNotWritable_data();
    void settingsFileNotWritable();
    void restartRequestCloses();
    void minimiseHidesToTrayOnlyWhenThereIsOne_data();
    void minimiseHidesToTrayOnlyWhenThereIsOne();
    void collectionLockedForTheWholeRun();
    void collectionChangedByAnotherEndsWithoutTouchingIt();
    void exitFromTheTrayEndsTheProgram_data();
    void exitFromTheTrayEndsTheProgram();

private:
    // Made usable once in initTestCase; if that QVERIFY fails, QtTest runs none of the cases.
    PrivateRuntimeFolder m_runtime;
};

void TestStartup::initTestCase() {
    QVERIFY(m_runtime.use());
}

// A held instance lock stands for a program already running: RunProgram must return 0 after a
// single information box without an owner window.
void TestStartup::secondInstanceChangesNothing() {
    TempProgramFolder folder;
    const QByteArray before = folder.readFile("data/data.fnd");
    QLockFile running(folder.paths().instanceLockPath());
    // A zero timeout takes the lock now or fails, so the case never waits on a lock it cannot get.
    QVERIFY(running.tryLock(0));
    ScriptedPrompter prompter;
    QCOMPARE(RunProgram(*qApp, folder.paths(), prompter), 0);
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].text, QStringLiteral("Folionest already run!"));
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Folionest"));
    QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Information);
    QVERIFY(!prompter.shown[0].hasOwner);
    // No settings file appears, so the second run stops before it reads or writes any settings.
    QVERIFY(!QFile::exists(folder.paths().configIni()));
    QCOMPARE(folder.readFile("data/data.fnd"), before);
}

// A lock file with no holder written in it and dated a minute back must not block the start.
void TestStartup::instanceLockThatNamesNobodyIsTakenOver() {
    // An instance killed between making its lock file and writing its lines into it.
    TempProgramFolder folder(TempProgramFolder::WithLanguages);
    QFile left(folder.paths().instanceLockPath());
    QVERIFY(left.open(QIODevice::WriteOnly));
    QVERIFY(left.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                             QFileDevice::FileModificationTime));
    left.close();
    ScriptedPrompter prompter;
    // It starts, and stops only at the missing collection.
    QCOMPARE(RunProgram(*qApp, folder.paths(), prompter), 1);
    QCOMPARE(prompter.messageTexts(), QStringList{IniFile(folder.path("Language/English(US).ini"))
                                                      .readString("Translation", "ErrorDataBase")});
    // The leftover lock file is gone once the run ends.
    QVERIFY(!QFile::exists(folder.paths().instanceLockPath()));
}

// The instance lock belongs to one program folder; one held for another folder must not stop this
// start.
void TestStartup::instanceLockOfAnotherCollectionStopsNothing() {
    TempProgramFolder other;
    QLockFile running(other.paths().instanceLockPath());
    QVERIFY(running.tryLock(0));
    TempProgramFolder folder(TempProgramFolder::WithLanguages);
    ScriptedPrompter prompter;
    // It starts, and stops only at the missing collection.
    QCOMPARE(RunProgram(*qApp, folder.paths(), prompter), 1);
    QCOMPARE(prompter.messageTexts(), QStringList{IniFile(folder.path("Language/English(US).ini"))
                                                      .readString("Translation", "ErrorDataBase")});
}

// A first start of the installed layout makes the collection and the settings file under the XDG
// homes, with no message and an empty tree.
void TestStartup::installedFirstStartLaysOutTheUserFolders() {
    InstalledProgram installed;
    const AppPaths paths = installed.paths();
    {
        ScriptedPrompter prompter;
        MainWindow window(paths, prompter);
        QVERIFY(window.start());
        QCOMPARE(prompter.messageTexts(), QStringList());
        QCOMPARE(window.collectionModel()->rowCount(), 0);
        // shutDown inside the scope ends the first run before its files are checked and reopened.
        window.shutDown();
    }
    QCOMPARE(paths.dataFile(), installed.home("data/folionest/data/data.fnd"));
    QVERIFY(QFileInfo(paths.dataFile()).isFile());
    QCOMPARE(paths.configIni(), installed.home("config/folionest/config.ini"));
    QVERIFY(QFileInfo(paths.configIni()).isFile());
    // A later start, as after installing a newer build, opens what is there.
    InsertRowWithId(paths.dataFile(), 1, 0, "kept");
    IniFile(paths.configIni()).writeString("Option", "DFont", "Kept Font");
    ScriptedPrompter prompter;
    MainWindow window(paths, prompter);
    QVERIFY(window.start());
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(window.collectionModel()->rowCount(), 1);
    window.shutDown();
    // The font written between runs is still there, so a start over existing files keeps their
    // settings.
    QCOMPARE(IniFile(paths.configIni()).readString("Option", "DFont"), QStringLiteral("Kept Font"));
}

void TestStartup::installedStartLeavesADataFolderAlone() {
    // A collection being restored or still arriving through a synced folder: the start says it
    // is missing rather than putting an empty one in its place.
    InstalledProgram installed;
    const AppPaths paths = installed.paths();
    // Only the data folder is made; the collection file itself is missing.
    QVERIFY(QDir().mkpath(QFileInfo(paths.dataFile()).absolutePath()));
    ScriptedPrompter prompter;
    MainWindow window(paths, prompter);
    QVERIFY(!window.start());
    QCOMPARE(prompter.messageTexts().size(), 1);
    QVERIFY(!QFile::exists(paths.dataFile()));
}

void TestStartup::missingCollection() {
    TempProgramFolder folder(TempProgramFolder::WithLanguages);
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    QVERIFY(!window.start());
    QCOMPARE(prompter.messageTexts(), QStringList{IniFile(folder.path("Language/English(US).ini"))
                                                      .readString("Translation", "ErrorDataBase")});
    QVERIFY(!prompter.messageTexts().first().isEmpty());
    QVERIFY(!QFile::exists(folder.dataFile()));  // the program never makes the collection
}

void TestStartup::noLanguagePack() {
    // Without any pack there is nothing to translate with, so the box carries fixed English text
    // with an error icon.
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const QByteArray before = folder.readFile("data/data.fnd");
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    QVERIFY(!window.start());
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Wrong"));
    QCOMPARE(prompter.shown[0].text,
             QStringLiteral("No Language pack been find! Please reinstall this application."));
    QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
    QCOMPARE(folder.readFile("data/data.fnd"), before);
}

// Five ways the collection cannot be used; each must end in one error box naming the file.
void TestStartup::unusableCollection_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("not SQLite") << "text";
    QTest::newRow("missing table") << "noAccess";
    QTest::newRow("damaged pages") << "pages";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("read-only folder") << "readOnly";
}

void TestStartup::unusableCollection() {
    QFETCH(QString, damage);
    TempProgramFolder folder;
    const QString file = folder.dataFile();
    if (damage == "text") {
        folder.writeFile("data/data.fnd", "This is a letter, not a collection.\n");
    } else if (damage == "empty") {
        folder.writeFile("data/data.fnd", QByteArray());
    } else if (damage == "readOnly") {
        // root writes through missing permission bits, so the folder would not be read-only for
        // it.
        if (geteuid() == 0)
            QSKIP("root writes to read-only folders");
        // Owner read and traverse only: the collection can be opened for reading, but nothing can
        // be created in its folder.
        QFile::setPermissions(folder.path("data"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else if (damage == "noAccess") {
        // Drops the table named Access from an otherwise valid collection.
        SqliteDb(file, SqliteDb::Mode::ReadWrite).exec("DROP TABLE Access");
    } else {
        {
            // 3000 rows with 40-character captions inside one transaction make the file large
            // enough that several overwrite offsets land inside it.
            SqliteDb db(file, SqliteDb::Mode::ReadWrite);
            db.exec("BEGIN");
            for (int i = 1; i <= 3000; ++i)
                db.prepare("INSERT INTO Node (PID, Caption) VALUES (0, ?1)")
                    .bind(1, QString(40, QChar('a' + i % 26)))
                    .run();
            db.exec("COMMIT");
        }
        QByteArray bytes = folder.readFile("data/data.fnd");
        // From offset 8192 on, 600 bytes at every multiple of 8192 become 0xA5 while the start of
        // the file is kept; for a 40960-byte file the writes land at 8192, 16384, 24576 and 32768,
        // and stop before 40960, where at + 4096 is no longer below the size.
        for (qsizetype at = 8192; at + 4096 < bytes.size(); at += 8192)
            bytes.replace(at, 600, QByteArray(600, '\xA5'));
        folder.writeFile("data/data.fnd", bytes);
    }
    // Read after the damage, so the comparison below shows the failed start changed nothing.
    const QByteArray before = folder.readFile("data/data.fnd");
    ScriptedPrompter prompter;
    {
        MainWindow window(folder.paths(), prompter);
        QVERIFY(!window.start());
    }
    QCOMPARE(prompter.messageTexts().size(), 1);
    // The message must contain the collection's path; on failure QVERIFY2 prints the actual text.
    QVERIFY2(prompter.messageTexts().first().contains(file),
             qPrintable(prompter.messageTexts().first()));
    QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
    QCOMPARE(folder.readFile("data/data.fnd"), before);
    // A failed start leaves no collection lock file behind.
    QVERIFY(!QFile::exists(CollectionLock::PathFor(file)));
}

void TestStartup::startupMessageNotUnderSplash_data() {
    QTest::addColumn<int>("contents");
    // A null QByteArray means no data.fnd is written; an empty one would be written as an empty
    // file.
    QTest::addColumn<QByteArray>("collection");  // written as data.fnd unless null
    QTest::newRow("missing data.fnd") << int(TempProgramFolder::WithLanguages) << QByteArray();
    QTest::newRow("damaged data.fnd")
        << int(TempProgramFolder::Everything) << QByteArray("not a collection");
    QTest::newRow("no Language folder") << int(TempProgramFolder::WithCollection) << QByteArray();
}

void TestStartup::startupMessageNotUnderSplash() {
    QFETCH(int, contents);
    QFETCH(QByteArray, collection);
    TempProgramFolder folder(contents);
    if (!collection.isNull())
        folder.writeFile("data/data.fnd", collection);
    ScriptedPrompter prompter;
    // Whether the splash existed, and whether it was visible, as the message box came up.
    bool splashExisted = false;
    bool splashVisible = false;
    // Runs as each box comes up; the flag is ORed, so being visible at any box counts against the
    // start.
    prompter.onMessage = [&](const ScriptedPrompter::Shown&) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QLatin1String("FrmSlp"))
                continue;
            splashExisted = true;
            splashVisible = splashVisible || top->isVisible();
        }
    };
    // Each row ends the whole run with exit code 1 after exactly one box.
    QCOMPARE(RunProgram(*qApp, folder.paths(), prompter), 1);
    QCOMPARE(prompter.messageTexts().size(), 1);
    // The top-level widget named FrmSlp must exist and still be hidden, so the box was shown after
    // it was taken down rather than before it was made.
    QVERIFY(splashExisted);
    QVERIFY(!splashVisible);
}

void TestStartup::startupLoadsTreeAndPanes() {
    TempProgramFolder folder;
    InsertRowWithId(folder.dataFile(), 1, 0, "open");
    InsertRowWithId(folder.dataFile(), 2, 0, "guarded");
    InsertRowWithId(folder.dataFile(), 3, 1, "child");
    InsertRowWithId(folder.dataFile(), 4, 2, "secret child");
    // Any PassWord value marks node 2 as guarded; the tree must then leave it closed, while node 1
    // opens to show its child.
    SqliteDb(folder.dataFile(), SqliteDb::Mode::ReadWrite)
        .exec("UPDATE Node SET PassWord = 'x' WHERE ID = 2");
    // ShowTableToolBar=1 is why tbTable must be visible; Maximize=0 starts the window at its
    // normal size.
    folder.writeFile("config.ini", "[Option]\nMaximize=0\nShowTableToolBar=1\n");
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    QVERIFY(window.start());
    FixedVersionRecord own = OwnVersionRecord();
    // The title is the program name and the suffix made from the program's own version record.
    QCOMPARE(window.windowTitle(), "Folionest " + VersionCaptionSuffix(own));
    window.show();
    QVERIFY(window.shownOnce());
    auto* tree = window.findChild<QTreeView*>("tv1");
    CollectionModel* model = window.collectionModel();
    QVERIFY(tree->isExpanded(model->indexOf(model->find(1))));
    QVERIFY(!tree->isExpanded(model->indexOf(model->find(2))));  // a password guards it
    // The count covers all four rows, including the child under the guarded node that is not
    // shown.
    QCOMPARE(window.findChild<QLabel*>("spn3")->text(), QStringLiteral("Nodes: 4"));
    QCOMPARE(window.findChild<QLabel*>("spn2")->text(), QStringLiteral("Language: English(US)"));
    QVERIFY(window.findChild<QWidget*>("tbTable")->isVisible());
    // Node 3 has no children, so it must carry the leaf image.
    QCOMPARE(int(model->find(3)->image), int(CollectionModel::ImageLeaf));
    QVERIFY(prompter.shown.isEmpty());
}

// A status tip may only change the marquee; every status pane stays visible and keeps its text.
void TestStartup::statusTipKeepsThePanes() {
    TempProgramFolder folder;
    InsertRowWithId(folder.dataFile(), 1, 0, "open");
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    QVERIFY(showNormalWindow(folder, window, "[Option]\nMaximize=0\n"));
    const QStringList names{"stspn1", "spn1", "spn2", "RzClockStatus1", "spn3"};
    QStringList before;
    for (const QString& name : names) before << window.findChild<QLabel*>(name)->text();
    const auto* marquee = window.findChild<MarqueeLabel*>("mqst1");
    const QString welcome = marquee->text();

    // As Qt sends it when the pointer rests on a toolbar button, then leaves it.
    QStatusTipEvent tip(QStringLiteral("Saves the document"));
    QApplication::sendEvent(window.findChild<QWidget*>("tbGeneral"), &tip);
    // The index pairs each pane with the text read from it before the tip.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto* pane = window.findChild<QLabel*>(names[i]);
        QVERIFY2(pane->isVisible(), qPrintable(names[i]));
        if (names[i] != QLatin1String("RzClockStatus1"))  // the clock ticks on its own
            QCOMPARE(pane->text(), before[i]);
    }
    QVERIFY(marquee->isVisible());
    QCOMPARE(marquee->text(), QStringLiteral("Saves the document"));
    // An empty tip, as sent when the pointer leaves, must bring back the text the marquee had
    // before.
    QStatusTipEvent noTip{QString()};
    QApplication::sendEvent(window.findChild<QWidget*>("tbGeneral"), &noTip);
    QCOMPARE(marquee->text(), welcome);
}

// The Language menu lists one action per pack found, and only the current one is checked.
void TestStartup::languageSwitch() {
    TempProgramFolder folder;
    folder.writeFile("config.ini", "[Option]\nlanguage=English(US)\n");
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    QVERIFY(window.start());
    auto* languages = window.findChild<QMenu*>("L2");
    QStringList names;
    QAction* german = nullptr;
    for (QAction* item : languages->actions()) {
        names << item->text();
        if (item->text() == "Deutsch")
            german = item;
        QCOMPARE(item->isChecked(), item->text() == "English(US)");
    }
    names.sort();
    QCOMPARE(names, QStringList({"Deutsch", "English(US)"}));
    auto* exit = window.findChild<QAction*>("X1");
    const QString englishExit = exit->text();
    // The accelerator mark is added just before the trigger, so the pack must be chosen from the
    // text without the '&'.
    german->setText("&Deutsch");  // an accelerator mark must not change the pack
    german->trigger();
    IniFile ini(folder.paths().configIni());
    QCOMPARE(ini.readString("Option", "language"), QStringLiteral("Deutsch"));
    // Switching to this pack writes its font settings too: Arial, character set 0, size 8.
    QCOMPARE(ini.readString("Option", "DFont"), QStringLiteral("Arial"));
    // The -5 default can never equal an expected value, so a missing key fails the comparison.
    QCOMPARE(ini.readInt("Option", "DCharSet", -5), 0);
    QCOMPARE(ini.readInt("Option", "DFontSize", -5), 8);
    QVERIFY(exit->text() != englishExit);
    // Menu captions are reloaded from the new pack at once, with no restart.
    QCOMPARE(exit->text(),
             IniFile(folder.path("Language/Deutsch.ini")).readString("Translation", "X1.caption"));
    QVERIFY(window.findChild<QLabel*>("spn2")->text().endsWith("Deutsch"));
}

void TestStartup::settingsFileNotWritable_data() {
    // "folder" makes config.ini a directory, "none" leaves it missing and "file" writes the row's
    // settings.
    QTest::addColumn<QString>("settingsFile");  // "file" (with config), "none" or "folder"
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("maximize");
    QTest::newRow("settings file is a folder")
        << "folder" << QByteArray() << false << "English(US)" << true;
    // Both the start-up read and the Language menu try to create the file: one box.
    QTest::newRow("read-only folder, no settings file")
        << "none" << QByteArray() << true << "English(US)" << true;
    // Deutsch and Maximize=0 must still be read from a file that cannot be written.
    QTest::newRow("read-only folder, interval to replace")
        << "file" << QByteArray("[Option]\nMaximize=0\nlanguage=Deutsch\nBackTime=0\n") << true
        << "Deutsch" << false;
}

void TestStartup::settingsFileNotWritable() {
    QFETCH(QString, settingsFile);
    QFETCH(QByteArray, config);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, language);
    QFETCH(bool, maximize);
    TempProgramFolder folder;
    InsertRowWithId(folder.dataFile(), 1, 0, "kept");
    const QString configIni = folder.paths().configIni();
    if (settingsFile == "folder")
        QVERIFY(QDir().mkdir(configIni));
    else if (settingsFile == "file")
        folder.writeFile("config.ini", config);
    // Read-only is made over the whole program folder; when it does not take, for example for
    // root, the row is skipped.
    std::optional<ReadOnlyFolder> readOnly;
    if (readOnlyFolder) {
        readOnly.emplace(folder.path(""));
        if (!readOnly->holds())
            QSKIP("the folder cannot be made read-only here");
    }
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    // The program starts on what it could read.
    QVERIFY(window.start());
    QCOMPARE(window.settings().language, language);
    QCOMPARE(window.settings().maximize, maximize);
    // 10 in every row, including the one whose file gives BackTime=0.
    QCOMPARE(window.settings().backTimeDays, 10);
    QCOMPARE(window.collectionModel()->nodeCount(), 1);
    // It says so once, in the language it starts in.
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
    // A folder is no settings file to read: that is what is said.
    const QString key = settingsFile == "folder" ? QStringLiteral("ConfigReadFail")
                                                 : QStringLiteral("ConfigWriteFail");
    // Matched against the pack the program started in, so the box must be in that language, not in
    // English.
    const auto match = settingsFailure(folder, language, key).match(prompter.shown[0].text);
    QVERIFY2(match.hasMatch(), qPrintable(prompter.shown[0].text));
    // The first placeholder is the settings path, in native separators.
    QCOMPARE(match.captured(1), QDir::toNativeSeparators(configIni));
    QVERIFY(!match.captured(2).trimmed().isEmpty());  // the reason
    // The start must neither remove the directory nor create a file where none was.
    QCOMPARE(QFileInfo(configIni).isDir(), settingsFile == "folder");
    QCOMPARE(QFileInfo(configIni).isFile(), settingsFile == "file");
    QCOMPARE(folder.readFile("config.ini"), config);
}

void TestStartup::restartRequestCloses() {
    TempProgramFolder folder;
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    QVERIFY(showNormalWindow(folder, window, "[Option]\nMaximize=0\n"));
    // The custom event type is sent synchronously, so its box and the hide have both happened by
    // the next line.
    QEvent request(static_cast<QEvent::Type>(MainWindow::kRestartRequest));
    QCoreApplication::sendEvent(&window, &request);
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].text,
             IniFile(folder.path("Language/English(US).ini")).readString("Translation", "ReStart"));
    QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
    QVERIFY(!window.isVisible());
}

// Minimising hides to the tray only when the setting is on and a tray exists.
void TestStartup::minimiseHidesToTrayOnlyWhenThereIsOne_data() {
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<QByteArray>("minimizeToTray");
    QTest::addColumn<bool>("toTray");
    QTest::newRow("tray") << true << QByteArray("1") << true;
    // Hidden without a tray, the window could not be reached again.
    QTest::newRow("no tray") << false << QByteArray("1") << false;
    QTest::newRow("setting off") << true << QByteArray("0") << false;
}

void TestStartup::minimiseHidesToTrayOnlyWhenThereIsOne() {
    QFETCH(bool, trayAvailable);
    QFETCH(QByteArray, minimizeToTray);
    QFETCH(bool, toTray);
    TempProgramFolder folder;
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    // Tray availability is injected, so each row decides it whatever the desktop offers.
    window.setTrayAvailable([trayAvailable] { return trayAvailable; });
    QVERIFY(showNormalWindow(folder, window,
                             "[Option]\nMaximize=0\nMinimizeToTray=" + minimizeToTray + "\n"));
    auto* tray = window.findChild<QSystemTrayIcon*>(QStringLiteral("ticn1"));
    QVERIFY(tray);
    // While the window is shown the tray icon stays hidden.
    QVERIFY(!tray->isVisible());

    window.setWindowState(Qt::WindowMinimized);
    // The window hides once the state change is over, from the event queue.
    QCoreApplication::processEvents();
    QCOMPARE(window.isVisible(), !toTray);
    QCOMPARE(tray->isVisible(), toTray);
    if (!toTray) {
        // Without hiding, the window must stay in the minimised state.
        QVERIFY(window.isMinimized());
        return;
    }

    // Showing from the tray must restore the window to its normal state and hide the icon again.
    window.actions().get(Action::TrayShowWindow)->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(!tray->isVisible());
}

void TestStartup::collectionLockedForTheWholeRun() {
    TempProgramFolder folder;
    const QString lockPath = CollectionLock::PathFor(folder.dataFile());
    ScriptedPrompter prompter;
    MainWindow window(folder.paths(), prompter);
    QVERIFY(window.start());
    window.show();
    CollectionLock writer(folder.dataFile());
    // A zero timeout reports the lock as held right away, and the holder's pid is this process.
    QCOMPARE(writer.take(std::chrono::milliseconds(0)), CollectionLock::Outcome::Held);
    QCOMPARE(writer.holder().value().pid, QCoreApplication::applicationPid());
    window.shutDown();
    // shutDown removes the lock file, after which the same CollectionLock takes the lock.
    QVERIFY(!QFile::exists(lockPath));
    QCOMPARE(writer.take(std::chrono::milliseconds(0)), CollectionLock::Outcome::Taken);
}

void TestStartup::collectionChangedByAnotherEndsWithoutTouchingIt() {
    TempProgramFolder folder;
    InsertRowWithId(folder.dataFile(), 1, 0, "node");
    // A writer that holds the collection until its input comes.
    QProcess writer;
    // folionest-cli's passwd command on node 1 holds the collection until it reads a password from
    // its input.
    writer.start(QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
                 {"--folder", folder.paths().programFolder(), "passwd", "1"});
    // The probe never locks; it only reads the pid written in the lock file.
    const QLockFile probe(CollectionLock::PathFor(folder.dataFile()));
    const auto named = [&] {
        qint64 pid = 0;
        return probe.getLockInfo(&pid, nullptr, nullptr) && pid == writer.processId();
    };
    // Waits up to 60 s for the lock to name the writer, or for the writer to end; the next check
    // then fails if it ended first.
    QVERIFY(
        QTest::qWaitFor([&] { return named() || writer.state() == QProcess::NotRunning; }, 60000));
    QVERIFY(named());
    const QByteArray before = folder.readFile("data/data.fnd");

    ScriptedPrompter prompter;
    {
        MainWindow window(folder.paths(), prompter);
        // A collection held by another process is not loaded at all, so the model stays empty.
        QVERIFY(!window.start());
        QCOMPARE(window.collectionModel()->nodeCount(), 0);
    }
    const QString format =
        IniFile(folder.path("Language/English(US).ini")).readString("Translation", "DataBaseInUse");
    QVERIFY(format.contains("%s"));
    // The DataBaseInUse text is filled with the collection's path, the holder's program name and
    // its pid.
    QCOMPARE(prompter.messageTexts(),
             QStringList{FormatTranslation(format, {folder.dataFile(), "folionest-cli",
                                                    QString::number(writer.processId())})});
    QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
    QVERIFY(!prompter.shown[0].hasOwner);
    QCOMPARE(folder.readFile("data/data.fnd"), before);

    // The writer was never disturbed.
    writer.write("pw\n");
    writer.closeWriteChannel();
    QVERIFY(writer.waitForFinished(-1));
    QCOMPARE(writer.exitCode(), 0);
}

void TestStartup::exitFromTheTrayEndsTheProgram_data() {
    QTest::addColumn<QString>("exit");
    QTest::newRow("the drop window's Exit") << "drop window";
    QTest::newRow("the tray's Exit") << "tray";
    QTest::newRow("File > Exit") << "file";
}

// The main window hidden in the tray: Exit ends the program as it does with the window in view.
void TestStartup::exitFromTheTrayEndsTheProgram() {
    QFETCH(QString, exit);
    TempProgramFolder folder;
    folder.writeFile("config.ini", "[Option]\nMaximize=0\n");
    ScriptedPrompter prompter;
    bool exitChosen = false;
    // RunProgram makes the window itself, so this timer finds it by polling every 20 ms for a
    // visible MainWindow.
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        MainWindow* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<MainWindow*>(widget); main && main->isVisible())
                window = main;
        // exitChosen makes sure the exit is chosen once, even if the timer fires again before the
        // program ends.
        if (!window || exitChosen)
            return;
        exitChosen = true;
        // Hidden first, so each Exit is triggered as it would be with the window in the tray.
        window->hide();  // in the tray
        if (exit == QLatin1String("drop window"))
            window->dropWindow()->menu()->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
        else
            window->actions()
                .get(exit == QLatin1String("tray") ? Action::TrayExit : Action::Exit)
                ->trigger();
    });
    user.start(20);
    // After 10 s, QApplication::exit(7) ends the event loop so that a program that keeps running
    // stops the case instead of hanging it.
    QTimer stillRunning;  // the program went on running: its window can no longer be reached
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, this, [] { QApplication::exit(7); });
    stillRunning.start(10000);
    QCOMPARE(RunProgram(*qApp, folder.paths(), prompter), 0);
    // Confirms the window was found and that the exit came from the timer.
    QVERIFY(exitChosen);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
