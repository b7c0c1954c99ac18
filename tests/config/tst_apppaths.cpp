/*
 * Tests how AppPaths::Resolve places the data file, config, temp, backup, language and help paths
 * in four cases: a program in its own folder, an installed program whose bin/ sits beside
 * share/folionest/, a bin folder the program cannot write, and a folder chosen by the caller.
 * init() points HOME at a temporary folder and clears the XDG variables, so every default under
 * home is known in advance, and cleanup() puts HOME back. The last test checks that
 * instanceLockPath gives one lock per collection, whichever spelling of its folder is used.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "config/AppPaths.h"
#include "config/FileUtils.h"
#include "support/PermissionsEnforced.h"
#include "support/ReadOnlyFolder.h"

namespace {

// An installed program: bin/ with its read-only files under share/folionest/ beside it.
QString LayOutInstalled(const QTemporaryDir& prefix) {
    // bin and share/folionest/Language are siblings under the prefix. Only the bin path is handed
    // to Resolve, so the tests expect the read-only files under prefix + "/share/folionest/".
    QDir(prefix.path()).mkpath("bin");
    QDir(prefix.path()).mkpath("share/folionest/Language");
    return prefix.filePath("bin");
}

// A program kept in a folder of its own: its language packs beside the executable.
QString LayOutOwnFolder(const QTemporaryDir& folder) {
    // The folder itself is the executables folder, with Language/ directly inside it.
    QDir(folder.path()).mkpath("Language");
    return folder.path();
}

}  // namespace

class TestAppPaths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ownFolderKeepsEverythingBeside_data();
    void ownFolderKeepsEverythingBeside();
    void installedUsesTheUserHomes_data();
    void installedUsesTheUserHomes();
    void folderTheProgramCannotWriteIsInstalled();
    void chosenFolderHoldsTheUserFiles_data();
    void chosenFolderHoldsTheUserFiles();
    void instanceLockIsOnePerCollection();

private:
    // One temporary folder serves as HOME for every test function, since it lives as long as the
    // test object.
    QTemporaryDir m_home;
    // HOME as it was before init() replaced it, written back by cleanup().
    QByteArray m_savedHome;
};

void TestAppPaths::init() {
    m_savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // With these unset, Resolve must fall back to the defaults under the temporary HOME unless a
    // test sets them again.
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qunsetenv(variable);
}

void TestAppPaths::cleanup() {
    qputenv("HOME", m_savedHome);
}

void TestAppPaths::ownFolderKeepsEverythingBeside_data() {
    QTest::addColumn<bool>("languagePacks");
    QTest::newRow("language packs beside") << true;
    // Without a Language folder beside it, a writable folder alone must still get the own-folder
    // layout.
    QTest::newRow("a writable folder") << false;
}

void TestAppPaths::ownFolderKeepsEverythingBeside() {
    QFETCH(bool, languagePacks);
    QTemporaryDir folder;
    const QString executables = languagePacks ? LayOutOwnFolder(folder) : folder.path();
    const QString beside = folder.path() + '/';
    const AppPaths paths = AppPaths::Resolve(executables);
    QCOMPARE(paths.programFolder(), beside);
    QCOMPARE(paths.dataFile(), beside + "data/data.fnd");
    QCOMPARE(paths.configIni(), beside + "config.ini");
    QCOMPARE(paths.defaultTempDir(), beside + "temp");
    // The backup folder is the only one not placed beside the program.
    QCOMPARE(paths.defaultBackupDir(), DefaultBackupFolder());
    QCOMPARE(paths.languageDir(), beside + "Language/");
    QCOMPARE(paths.helpFile(), beside + "help/index.html");
    // Only the own-folder layout reports false here; the installed and chosen-folder layouts
    // expect true.
    QVERIFY(!paths.makesCollection());
}

void TestAppPaths::installedUsesTheUserHomes_data() {
    QTest::addColumn<bool>("xdgSet");
    QTest::addColumn<QString>("relativeValue");
    QTest::newRow("XDG folders given") << true << QString();
    QTest::newRow("their defaults under home") << false << QString();
    // The XDG rules ignore a relative path.
    QTest::newRow("relative paths ignored") << false << QStringLiteral("relative/place");
}

void TestAppPaths::installedUsesTheUserHomes() {
    QFETCH(bool, xdgSet);
    QFETCH(QString, relativeValue);
    QTemporaryDir prefix;
    const QString executables = LayOutInstalled(prefix);
    QTemporaryDir xdg;
    // The defaults under HOME, replaced by paths in the xdg temporary folder when the row sets the
    // variables.
    QString dataHome = m_home.path() + "/.local/share";
    QString configHome = m_home.path() + "/.config";
    QString cacheHome = m_home.path() + "/.cache";
    if (xdgSet) {
        dataHome = xdg.filePath("data");
        configHome = xdg.filePath("config");
        cacheHome = xdg.filePath("cache");
    }
    const QString given[] = {dataHome, configHome, cacheHome};
    const char* variables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    // The variables are set only when the row gives XDG folders or a relative value. In the
    // relative row all three hold "relative/place", yet the expected paths stay the home defaults.
    for (int i = 0; i < 3; ++i)
        if (xdgSet || !relativeValue.isEmpty())
            qputenv(variables[i], QFile::encodeName(xdgSet ? given[i] : relativeValue));

    const AppPaths paths = AppPaths::Resolve(executables);
    // Data, backups and the program folder come from the data home, config.ini from the config
    // home and temp from the cache home.
    QCOMPARE(paths.programFolder(), dataHome + "/folionest/");
    QCOMPARE(paths.dataFile(), dataHome + "/folionest/data/data.fnd");
    QCOMPARE(paths.configIni(), configHome + "/folionest/config.ini");
    QCOMPARE(paths.defaultTempDir(), cacheHome + "/folionest/temp");
    QCOMPARE(paths.defaultBackupDir(), dataHome + "/folionest/backups");
    QCOMPARE(paths.languageDir(), prefix.path() + "/share/folionest/Language/");
    QCOMPARE(paths.helpFile(), prefix.path() + "/share/folionest/help/index.html");
    QVERIFY(paths.makesCollection());
}

void TestAppPaths::folderTheProgramCannotWriteIsInstalled() {
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath("bin");
    // When write permission cannot be taken from this user, holds() is false and the test is
    // skipped rather than judged.
    ReadOnlyFolder locked(prefix.filePath("bin"));
    PermissionsEnforced enforced;
    if (!locked.holds())
        QSKIP("the folder stays writable to this user");
    // Neither a Language folder nor a share folder exists, so only the unwritable bin folder makes
    // this resolve as installed.
    const AppPaths paths = AppPaths::Resolve(prefix.filePath("bin"));
    QCOMPARE(paths.dataFile(), m_home.path() + "/.local/share/folionest/data/data.fnd");
    QCOMPARE(paths.configIni(), m_home.path() + "/.config/folionest/config.ini");
    QCOMPARE(paths.languageDir(), prefix.path() + "/share/folionest/Language/");
    // Judging left nothing behind.
    QCOMPARE(QDir(prefix.filePath("bin")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestAppPaths::chosenFolderHoldsTheUserFiles_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("program in its own folder") << false;
    QTest::newRow("installed program") << true;
}

void TestAppPaths::chosenFolderHoldsTheUserFiles() {
    QFETCH(bool, installed);
    QTemporaryDir program;
    const QString executables = installed ? LayOutInstalled(program) : LayOutOwnFolder(program);
    // Read-only resources stay with the program (share/folionest/ when installed, the folder root
    // otherwise), while the chosen folder gets only the user files.
    const QString resources = program.path() + (installed ? "/share/folionest/" : "/");
    QTemporaryDir chosen;
    const QString inChosen = chosen.path() + '/';
    // The second argument is the chosen folder that overrides where user files go.
    const AppPaths paths = AppPaths::Resolve(executables, chosen.path());
    QCOMPARE(paths.programFolder(), inChosen);
    QCOMPARE(paths.dataFile(), inChosen + "data/data.fnd");
    QCOMPARE(paths.configIni(), inChosen + "config.ini");
    QCOMPARE(paths.defaultTempDir(), inChosen + "temp");
    QCOMPARE(paths.languageDir(), resources + "Language/");
    QCOMPARE(paths.helpFile(), resources + "help/index.html");
    QVERIFY(paths.makesCollection());
}

void TestAppPaths::instanceLockIsOnePerCollection() {
    QTemporaryDir first;
    QTemporaryDir second;
    // AppPaths built straight from a folder; the lock file name must start with "Mutex_Folio".
    const QString lock = AppPaths(first.path()).instanceLockPath();
    QVERIFY(QFileInfo(lock).fileName().startsWith("Mutex_Folio"));
    QVERIFY(lock != AppPaths(second.path()).instanceLockPath());
    // Another spelling of the same folder is the same collection.
    QCOMPARE(AppPaths(first.path() + "/.").instanceLockPath(), lock);
    // A symbolic link in the second folder that points at the first, so its lock must equal the
    // first folder's lock.
    QVERIFY(QFile::link(first.path(), second.filePath("link")));
    QCOMPARE(AppPaths(second.filePath("link")).instanceLockPath(), lock);
    // Also for a folder the first start has yet to make.
    const QString later = AppPaths(second.filePath("link/folionest")).instanceLockPath();
    QVERIFY(QDir(first.path()).mkdir("folionest"));
    QCOMPARE(AppPaths(first.filePath("folionest")).instanceLockPath(), later);
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
