/*
 * Checks that the put, export and settings-reading parts of the command line never copy bytes from
 * a file outside what they were given, and never block on or read without end from a FIFO or a
 * device. init makes a new program folder holding one page node (node 1) and an outside folder
 * with a picture and a text file. Each test then names those files from a page, a stored document
 * or config.ini, runs the command in process through runOn and checks the exit status and error
 * text. It also checks what got stored and that the FifoTrap was never opened. The helpers read
 * and write node bodies straight through SQLite, so the checks do not depend on the commands under
 * test.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QtTest>

#include "cli/CliCommands.h"
#include "cli/CliTestRun.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "store/SqliteDb.h"
#include "store/Statement.h"
#include "support/FifoTrap.h"
#include "support/TempProgramFolder.h"
#include "support/TestFiles.h"

namespace {

// Opens the data file read-only and returns node id's body column as stored (still compressed); an
// id with no row gives an empty array.
QByteArray storedBody(const TempProgramFolder& folder, NodeId id) {
    SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT OLE FROM Node WHERE ID = ?1");
    st.bind(1, id);
    return st.step() ? st.columnBlob(0) : QByteArray();
}

// Stores doc the way the other helpers expect to read it: saved with DocumentStream, then
// compressed with BodyCodec using the same argument 2 that the maintenance tests use.
void storeBody(const TempProgramFolder& folder, NodeId id, const QTextDocument& doc) {
    SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadWrite);
    db.prepare("UPDATE Node SET OLE = ?2 WHERE ID = ?1")
        .bind(1, id)
        .bind(2, BodyCodec::CompressStream(DocumentStream::Save(doc), 2))
        .run();
}

// The names of the pictures whose bytes the stored document holds.
QStringList storedPictures(const TempProgramFolder& folder, NodeId id) {
    // A SelfContainedDocument is needed so that DocumentStream::PictureBytes can answer from the
    // document's own embedded data.
    SelfContainedDocument doc;
    DocumentStream::Load(BodyCodec::DecompressStream(storedBody(folder, id)), doc);
    QStringList names;
    for (const QTextFormat& format : doc.allFormats()) {
        // A picture is named either by an image format's name or, for CSS and table-cell
        // backgrounds, by the BackgroundImageUrl property; both sources are checked for every
        // format.
        QString name = format.isImageFormat() ? format.toImageFormat().name() : QString();
        if (name.isEmpty())
            name = format.stringProperty(QTextFormat::BackgroundImageUrl);
        // A name that the document only refers to does not count; only names whose bytes are
        // embedded in the stored body are listed.
        if (!name.isEmpty() && !DocumentStream::PictureBytes(doc, name).isEmpty())
            names << name;
    }
    return names;
}

// Restores the working folder a test changed.
struct WorkingFolder {
    // Captured at construction, so an object declared before QDir::setCurrent puts the folder back
    // even when a failing QVERIFY returns early.
    QString saved = QDir::currentPath();
    ~WorkingFolder() { QDir::setCurrent(saved); }
};

}  // namespace

// Pages, pictures and settings that name a file outside what the command was given: the
// command line stores no byte of such a file, and a FIFO or a device named anywhere neither
// blocks nor fills the memory.
class TestCliLocalFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void putStoresNoOutsideFile_data();
    void putStoresNoOutsideFile();
    void putRefusesWhatIsNoRegularFile_data();
    void putRefusesWhatIsNoRegularFile();
    void exportWritesNoOutsideFile();
    void settingsThatAreNoRegularFileAreSaidAndSkipped_data();
    void settingsThatAreNoRegularFileAreSaidAndSkipped();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_outside;
    QString m_secretPicture;  // a picture outside everything the commands are given
    QString m_secretText;     // a text file outside, such as a file of passwords
};

void TestCliLocalFiles::init() {
    // Every test gets new folders, so links, FIFOs and named.html left by one data row never reach
    // the next.
    m_folder = std::make_unique<TempProgramFolder>();
    m_outside = std::make_unique<QTemporaryDir>();
    // The picture only needs to be a valid PNG that put could read if it followed the name; its
    // size and colour matter to no check.
    QImage picture(37, 23, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    m_secretPicture = m_outside->filePath(QStringLiteral("secret.png"));
    WriteTestFile(m_secretPicture, PngBytes(picture));
    m_secretText = m_outside->filePath(QStringLiteral("private.txt"));
    WriteTestFile(m_secretText, "FOLIONEST_PASSWORD=hunter2\n");
    // Makes node 1, named page, under the root 0; put and export work on it, and the settings test
    // expects tree to list it as 1 and page.
    QCOMPARE(runOn(*m_folder, {"new", "0", "page"}).status, 0);
}

void TestCliLocalFiles::putStoresNoOutsideFile_data() {
    QTest::addColumn<QString>("fileName");  // the page, in a folder of its own
    QTest::addColumn<QString>("content");   // %PICTURE%, %TEXT%, %FIFO%: what it names
    QTest::addColumn<QString>("link");      // page_files/p.png becomes a link to the picture
    QTest::addColumn<bool>("fromOutside");  // run in the folder of the outside files
    QTest::newRow("a picture by its path") << "page.html"
                                           << "<p>Hi</p><img src=\"%PICTURE%\">"
                                           << "" << false;
    QTest::newRow("a picture by a file: address") << "page.html"
                                                  << "<p>Hi</p><img src=\"file://%PICTURE%\">"
                                                  << "" << false;
    QTest::newRow("a text file as a picture") << "page.html"
                                              << "<p>Hi</p><img src=\"%TEXT%\">"
                                              << "" << false;
    QTest::newRow("a CSS background picture")
        << "page.html"
        << "<p style=\"background-image: url(%PICTURE%)\">Hi</p>"
        << "" << false;
    QTest::newRow("a table cell's background")
        << "page.html"
        << "<table><tr><td background=\"%PICTURE%\">Hi</td></tr></table>"
        << "" << false;
    QTest::newRow("a Markdown picture") << "page.md"
                                        << "Hi\n\n![p](%PICTURE%)\n"
                                        << "" << false;
    // A bare relative name, which resolves to the outside picture only because fromOutside makes
    // the outside folder the working folder.
    QTest::newRow("a name found in the working folder") << "page.html"
                                                        << "<p>Hi</p><img src=\"secret.png\">"
                                                        << "" << true;
    // The link sits inside the page's own folder but points to the outside picture, so a check by
    // path alone would let it through.
    QTest::newRow("a link inside the page's own folder")
        << "page.html"
        << "<p>Hi</p><img src=\"page_files/p.png\">"
        << "page_files/p.png" << false;
    QTest::newRow("a FIFO") << "page.html"
                            << "<p>Hi</p><img src=\"%FIFO%\">"
                            << "" << false;
    // Reading /dev/zero never reaches an end, so following this name would block the command or
    // fill the memory.
    QTest::newRow("a device") << "page.html"
                              << "<p>Hi</p><img src=\"/dev/zero\">"
                              << "" << false;
}

void TestCliLocalFiles::putStoresNoOutsideFile() {
    QFETCH(QString, fileName);
    QFETCH(QString, content);
    QFETCH(QString, link);
    QFETCH(bool, fromOutside);
    // Made for every row, so the final check on fifo.opened() also shows that rows without %FIFO%
    // open nothing there.
    const FifoTrap fifo(m_outside->filePath(QStringLiteral("fifo")));
    content.replace(QLatin1String("%PICTURE%"), m_secretPicture)
        .replace(QLatin1String("%TEXT%"), m_secretText)
        .replace(QLatin1String("%FIFO%"), fifo.path());
    const QTemporaryDir pageFolder;
    const QString page = pageFolder.filePath(fileName);
    WriteTestFile(page, content.toUtf8());
    if (!link.isEmpty()) {
        QDir().mkpath(QFileInfo(pageFolder.filePath(link)).path());
        QVERIFY(QFile::link(m_secretPicture, pageFolder.filePath(link)));
    }
    // Declared before the working folder changes, so its destructor restores the folder when the
    // test ends.
    const WorkingFolder restore;
    QVERIFY(QDir::setCurrent(fromOutside ? m_outside->path() : pageFolder.path()));

    // Outside names are dropped quietly: put must report nothing on stderr and still exit with 0.
    const CliRun run = runOn(*m_folder, {"put", "1", page});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // The list must be empty, so no picture bytes of any kind reach node 1, not just the bytes of
    // the outside files.
    QCOMPARE(storedPictures(*m_folder, 1), QStringList());
    QVERIFY(!fifo.opened());
}

void TestCliLocalFiles::putRefusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("target");  // FIFO: a FIFO; else a link to this
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "FIFO"
                            << "not a regular file";
    QTest::newRow("a link to a device") << "/dev/zero"
                                        << "not a regular file";
    QTest::newRow("a folder") << "/"
                              << "not a file";
}

void TestCliLocalFiles::putRefusesWhatIsNoRegularFile() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    // One path serves as a FIFO or as a symbolic link, so put is always given the same name and
    // only the kind of file differs.
    const QString name = m_outside->filePath(QStringLiteral("named.html"));
    std::unique_ptr<FifoTrap> fifo;
    if (target == QLatin1String("FIFO"))
        fifo = std::make_unique<FifoTrap>(name);
    else
        QVERIFY(QFile::link(target, name));
    const CliRun run = runOn(*m_folder, {"put", "1", name});
    QCOMPARE(run.status, 1);
    // Only the end of the trimmed message is compared: the reason must follow a colon and a space.
    QVERIFY2(run.err.trimmed().endsWith(": " + reason), qPrintable(run.err));
    // For link rows fifo stays null and the check passes.
    QVERIFY(!fifo || !fifo->opened());
}

// A stored document may name a picture it holds no bytes for: written out as a page, it gets
// no copy of a file of that name.
void TestCliLocalFiles::exportWritesNoOutsideFile() {
    // Builds the document in memory and stores it directly, because put would refuse to store such
    // a name.
    SelfContainedDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Before "));
    QTextImageFormat picture;
    // The image format holds only the absolute path of the outside picture; no bytes are added, so
    // the stored body names a file without holding it.
    picture.setName(m_secretPicture);
    cursor.insertImage(picture);
    storeBody(*m_folder, 1, doc);
    const QTemporaryDir out;
    const CliRun run = runOn(*m_folder, {"export", "1", out.filePath(QStringLiteral("page.htm"))});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // The output folder must hold only page.htm; export copies no picture file beside the page.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"page.htm"});
}

void TestCliLocalFiles::settingsThatAreNoRegularFileAreSaidAndSkipped_data() {
    QTest::addColumn<QString>("target");  // FIFO: a FIFO; else a link to this
    QTest::newRow("a FIFO") << "FIFO";
    QTest::newRow("a link to a device") << "/dev/zero";
}

void TestCliLocalFiles::settingsThatAreNoRegularFileAreSaidAndSkipped() {
    QFETCH(QString, target);
    const QString config = m_folder->paths().configIni();
    // QFile::link does not replace an existing file, so config.ini is removed first so that the
    // FIFO or the link can take its name.
    QFile::remove(config);
    std::unique_ptr<FifoTrap> fifo;
    if (target == QLatin1String("FIFO"))
        fifo = std::make_unique<FifoTrap>(config);
    else
        QVERIFY(QFile::link(target, config));
    // tree must still succeed with the default settings and list node 1; a blocked read of the
    // FIFO would stop it here.
    const CliRun run = runOn(*m_folder, {"tree"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("1\tpage\n"));
    // The message must say that config.ini is no regular file and that the default settings are
    // used, not just that it failed.
    QVERIFY2(run.err.contains(QStringLiteral("config.ini cannot be read (not a regular file); "
                                             "the default settings are used")),
             qPrintable(run.err));
    QVERIFY(!fifo || !fifo->opened());
}

QTEST_MAIN(TestCliLocalFiles)
#include "tst_clilocalfiles.moc"
