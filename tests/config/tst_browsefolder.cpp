/*
 * Tests BrowseForFolder against a scripted prompter, with HOME pointed at a temporary folder so
 * that start and result paths can be compared exactly. The prompter subclass records the start
 * folder it receives, and the scripted base class returns the queued answer. initTestCase must run
 * first: it redirects HOME, clears XDG_CONFIG_HOME and creates the "chosen" folder and "file.txt"
 * that the data rows name. chosenFolder checks the returned pair and the single folder prompt, and
 * startsAtTheDesktop checks where browsing begins.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "config/ui/BrowseForFolder.h"
#include "support/ScriptedPrompter.h"

namespace {

// Also records the folder the browser was asked to start in.
class StartRecordingPrompter : public ScriptedPrompter {
public:
    QString startDir;
    // Keeps the start folder before delegating, so a test can inspect it after BrowseForFolder
    // returns. Each call overwrites the previous value.
    QString folder(QWidget* owner, const QString& title, const QString& start) override {
        startDir = start;
        return ScriptedPrompter::folder(owner, title, start);
    }
};

}  // namespace

class TestBrowseForFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void chosenFolder_data();
    void chosenFolder();
    void startsAtTheDesktop_data();
    void startsAtTheDesktop();

private:
    // One temporary home serves every row and lives as long as the test object. Folders made in
    // initTestCase therefore persist between rows, which is why startsAtTheDesktop creates or
    // removes Desktop itself.
    QTemporaryDir m_home;
};

void TestBrowseForFolder::initTestCase() {
    QVERIFY(m_home.isValid());
    // HOME is changed before any BrowseForFolder call, so the desktop lookup resolves inside the
    // temporary folder and not in the real home.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // Without XDG_CONFIG_HOME, Qt's standard-location lookup on XDG systems reads its user-dirs
    // settings from under HOME, so the lookup stays inside the temporary home.
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QDir(m_home.path()).mkpath("chosen"));
    // Gives the "a file" row a path that exists but is not a folder.
    QFile file(m_home.filePath("file.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestBrowseForFolder::chosenFolder_data() {
    // Answers and results are relative to the home folder; "" is a cancel.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("path");
    QTest::newRow("existing folder") << "chosen" << true << "chosen";
    QTest::newRow("trailing separator dropped") << "chosen/" << true << "chosen";
    QTest::newRow("cancel") << "" << false << "";
    QTest::newRow("typed name of no folder") << "nowhere" << false << "";
    QTest::newRow("a file") << "file.txt" << false << "";
}

void TestBrowseForFolder::chosenFolder() {
    QFETCH(QString, answer);
    QFETCH(bool, ok);
    QFETCH(QString, path);
    StartRecordingPrompter prompter;
    // An empty answer queues a null string, which stands for a cancel. Any other answer is made
    // absolute under home, so "chosen/" becomes "<home>/chosen/".
    prompter.files.enqueue(answer.isEmpty() ? QString() : m_home.filePath(answer));
    QWidget owner;

    // An owner widget is passed so that the recorded prompt can be checked for hasOwner.
    const auto [chosen, folder] = BrowseForFolder(prompter, &owner, "Select folder", "desktop");

    QCOMPARE(chosen, ok);
    // "chosen/" must come back as "<home>/chosen" with the separator dropped. Every failing row
    // expects a null string, not the typed path.
    QCOMPARE(folder, path.isEmpty() ? QString() : m_home.filePath(path));
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].kind, "folder");
    QCOMPARE(prompter.shown[0].title, "Select folder");
    QVERIFY(prompter.shown[0].hasOwner);
}

void TestBrowseForFolder::startsAtTheDesktop_data() {
    QTest::addColumn<QString>("rootName");
    QTest::addColumn<bool>("haveDesktop");
    QTest::addColumn<QString>("start");  // relative to the home folder
    QTest::newRow("desktop") << "desktop" << true << "Desktop";
    QTest::newRow("Desktop") << "Desktop" << true << "Desktop";
    QTest::newRow("no desktop folder: home") << "desktop" << false << "";
}

void TestBrowseForFolder::startsAtTheDesktop() {
    QFETCH(QString, rootName);
    QFETCH(bool, haveDesktop);
    QFETCH(QString, start);
    QDir home(m_home.path());
    // The folder is made or removed per row because m_home persists. removeRecursively also
    // returns true when Desktop is already absent, so the "no desktop" row holds either way.
    QVERIFY(haveDesktop ? home.mkpath("Desktop")
                        : QDir(home.filePath("Desktop")).removeRecursively());
    StartRecordingPrompter prompter;

    BrowseForFolder(prompter, nullptr, "Select folder", rootName);

    // Both sides go through cleanPath, so an empty start compares equal to the home folder itself.
    // Both the "desktop" and "Desktop" rows expect <home>/Desktop.
    QCOMPARE(QDir::cleanPath(prompter.startDir), QDir::cleanPath(home.filePath(start)));
}

QTEST_MAIN(TestBrowseForFolder)
#include "tst_browsefolder.moc"
