/*
 * Drives a full main window through a fixture and feeds it pages, clipboard HTML, stored bodies,
 * language packs and settings paths that name files outside the collection: a PNG, a text file, a
 * FIFO or a device. After each action, storedPictures decodes the stored body to list the pictures
 * whose bytes it holds, and the FIFO trap reports whether anything opened it. Outside creates
 * those files in a temporary folder, and its fill method writes their paths into page templates.
 * addPageRows shares one set of pages among the open, import and paste tests, and the scripted
 * prompter has every file and dialog answer queued in advance.
 */
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "config/Translation.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "documents/ui/DocumentManager.h"
#include "store/CollectionModel.h"
#include "store/TreeNode.h"
#include "support/FifoTrap.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace {

// The names of the pictures whose bytes a stored document holds.
QStringList storedPictures(const MainWindowFixture& fixture, NodeId id) {
    // A missing body yields a marker entry instead of an empty list, so a node that was never
    // stored cannot pass an empty-list check.
    const std::optional<QByteArray> body = fixture.storedBody(id);
    if (!body)
        return {QStringLiteral("(no body)")};
    SelfContainedDocument doc;
    DocumentStream::Load(BodyCodec::DecompressStream(*body), doc);
    QStringList names;
    for (const QTextFormat& format : doc.allFormats()) {
        // A picture can be named either as an image format or as a background image URL on any
        // other format, and both are checked.
        QString name = format.isImageFormat() ? format.toImageFormat().name() : QString();
        if (name.isEmpty())
            name = format.stringProperty(QTextFormat::BackgroundImageUrl);
        // Only names whose bytes are inside the document are listed: a name left without bytes is
        // allowed, but copied file contents are not.
        if (!name.isEmpty() && !DocumentStream::PictureBytes(doc, name).isEmpty())
            names << name;
    }
    return names;
}

void answerFileType(ScriptedPrompter& prompter, int choice) {
    // Handler for the next dialog: it ticks the radio button numbered choice and accepts, so the
    // result it returns is Accepted.
    prompter.dialogs.enqueue([choice](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(QStringLiteral("rg1.item%1").arg(choice))->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
}

// What a page or a stored document names: a picture, a text file, a FIFO, all outside.
struct Outside {
    // Declared first because members are initialised in declaration order, and the three paths
    // below are built from this folder.
    QTemporaryDir folder;
    QString picture = folder.filePath(QStringLiteral("secret.png"));
    QString text = folder.filePath(QStringLiteral("private.txt"));
    FifoTrap fifo{folder.filePath(QStringLiteral("fifo"))};

    Outside() {
        // A small solid picture written as real PNG bytes, so anything that did read it would get
        // valid image data.
        QImage image(37, 23, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        WriteTestFile(picture, PngBytes(image));
        WriteTestFile(text, "FOLIONEST_PASSWORD=hunter2\n");
    }
    // Takes the template by value, so every placeholder is replaced in a copy and the caller's
    // text stays unchanged.
    QString fill(QString content) const {
        return content.replace(QLatin1String("%PICTURE%"), picture)
            .replace(QLatin1String("%TEXT%"), text)
            .replace(QLatin1String("%FIFO%"), fifo.path());
    }
};

// Rows shared by the open, import and paste tests. Each page also carries the text Hi so a test
// can check that the page arrived.
void addPageRows() {
    QTest::addColumn<QString>("page");  // %PICTURE%, %TEXT%, %FIFO%: what it names
    QTest::newRow("a picture by its path") << "<p>Hi</p><img src=\"%PICTURE%\">";
    QTest::newRow("a picture by a file: address") << "<p>Hi</p><img src=\"file://%PICTURE%\">";
    QTest::newRow("a text file as a picture") << "<p>Hi</p><img src=\"%TEXT%\">";
    QTest::newRow("a CSS background picture")
        << "<p style=\"background-image: url(%PICTURE%)\">Hi</p>";
    QTest::newRow("a FIFO") << "<p>Hi</p><img src=\"%FIFO%\">";
}

}  // namespace

// Whatever a page, a pasted text, a stored document, a language pack or the settings file
// names, the window reads no file by that name: nothing outside is stored, shown or waited for.
class TestLocalFiles : public QObject {
    Q_OBJECT
private slots:
    void openedPageStoresNoOutsideFile_data() { addPageRows(); }
    void openedPageStoresNoOutsideFile();
    void importedPageStoresNoOutsideFile_data() { addPageRows(); }
    void importedPageStoresNoOutsideFile();
    void pastedPageStoresNoOutsideFile_data() { addPageRows(); }
    void pastedPageStoresNoOutsideFile();
    void storedDocumentNamingAPictureStoresNothing_data();
    void storedDocumentNamingAPictureStoresNothing();
    void packTextsAndCaptionsAreShownAsWritten();
    void settingsThatAreNoRegularFileAreSaid_data();
    void settingsThatAreNoRegularFileAreSaid();
};

void TestLocalFiles::openedPageStoresNoOutsideFile() {
    QFETCH(QString, page);
    const Outside outside;
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("page.html"), outside.fill(page).toUtf8());
    // The answers are queued before the action fires, and its prompts consume them in order.
    fixture.prompter.files.enqueue(dir.filePath("page.html"));
    fixture.answerNewNode(QStringLiteral("Page"), false);
    fixture.window().actions().get(Action::Open)->trigger();
    QCOMPARE(fixture.rowCount(), 1);
    // The opened page becomes the only node, the root's first child.
    const NodeId id = fixture.model()->root()->children.front()->id;
    QVERIFY(fixture.editor()->toPlainText().contains(QStringLiteral("Hi")));
    // Painting the editor makes it resolve the pictures it shows, so a read at display time would
    // reach the outside files before the checks.
    fixture.editor()->viewport()->repaint();
    fixture.window().documentManager()->save();
    QCOMPARE(storedPictures(fixture, id), QStringList());
    // The trap would record an open of the FIFO, and reading a FIFO that has no writer can block,
    // so this must stay false.
    QVERIFY(!outside.fifo.opened());
}

void TestLocalFiles::importedPageStoresNoOutsideFile() {
    QFETCH(QString, page);
    const Outside outside;
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("Pages/page.html"), outside.fill(page).toUtf8());
    // The import asks for a file type and then for a folder, so choice 3 and the folder path are
    // queued in that order.
    answerFileType(fixture.prompter, 3);
    fixture.prompter.files.enqueue(dir.filePath("Pages"));
    fixture.window().actions().get(Action::ImportFolder)->trigger();
    // Three rows are expected: the existing node, one for the imported folder and one for the page
    // inside it, which lies two levels below node 1.
    QCOMPARE(fixture.rowCount(), 3);
    QCOMPARE(fixture.node(1)->children.size(), size_t(1));
    const TreeNode* imported = fixture.node(1)->children.front()->children.front();
    // The caption is the file name without its extension.
    QCOMPARE(imported->caption, QStringLiteral("page"));
    fixture.editor()->viewport()->repaint();
    QCOMPARE(storedPictures(fixture, imported->id), QStringList());
    QVERIFY(!outside.fifo.opened());
}

void TestLocalFiles::pastedPageStoresNoOutsideFile() {
    QFETCH(QString, page);
    const Outside outside;
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    auto* data = new QMimeData;
    data->setHtml(outside.fill(page));
    QGuiApplication::clipboard()->setMimeData(data);
    fixture.window().actions().get(Action::Paste)->trigger();
    QVERIFY(fixture.editor()->toPlainText().contains(QStringLiteral("Hi")));
    fixture.editor()->viewport()->repaint();
    fixture.window().documentManager()->save();
    // The paste lands in node 1, selected above, so that node's stored body is checked by its id.
    QCOMPARE(storedPictures(fixture, 1), QStringList());
    QVERIFY(!outside.fifo.opened());
}

void TestLocalFiles::storedDocumentNamingAPictureStoresNothing_data() {
    QTest::addColumn<QString>("name");  // of the picture the stored document has no bytes for
    QTest::newRow("a picture") << "%PICTURE%";
    QTest::newRow("a text file") << "%TEXT%";
    QTest::newRow("a FIFO") << "%FIFO%";
    QTest::newRow("a device") << "/dev/zero";
}

// An older or damaged body may name a picture it holds no bytes for: shown and saved again,
// it stays without them.
void TestLocalFiles::storedDocumentNamingAPictureStoresNothing() {
    QFETCH(QString, name);
    const Outside outside;
    // The body is built without the fixture: an image format names a file, but no picture bytes
    // are added to the document.
    SelfContainedDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Hi "));
    QTextImageFormat picture;
    picture.setName(outside.fill(name));
    cursor.insertImage(picture);
    MainWindowFixture fixture({"1:0:One"});
    // Written into storage before the window starts, as a body already on disk would be.
    fixture.putRawBody(1, BodyCodec::CompressStream(DocumentStream::Save(doc), 2));
    QVERIFY(fixture.start());
    fixture.click(1);
    fixture.editor()->viewport()->repaint();
    QTextCursor end(fixture.editor()->document());
    end.movePosition(QTextCursor::End);
    // Appending text gives the save a change to write.
    end.insertText(QStringLiteral(" more"));
    fixture.window().documentManager()->save();
    // The stored text must keep its start, so the reloaded document was saved with its content and
    // not replaced.
    QVERIFY(fixture.storedText(1)->startsWith(QStringLiteral("Hi ")));
    QCOMPARE(storedPictures(fixture, 1), QStringList());
    QVERIFY(!outside.fifo.opened());
}

// A pack whose texts look like HTML naming pictures, and a node caption doing the same: the
// window starts, shows them as they are written and opens none of the files.
void TestLocalFiles::packTextsAndCaptionsAreShownAsWritten() {
    const Outside outside;
    const QString keyword = outside.fill(QStringLiteral("<img src=\"%FIFO%\"> Key word:"));
    const QString welcome = outside.fill(QStringLiteral("<img src=\"%PICTURE%\"> Welcome"));
    const QString caption = outside.fill(QStringLiteral("<img src=\"%FIFO%\">"));
    // The node caption is also HTML-like text naming the FIFO, so the tree shows it too.
    MainWindowFixture fixture({"1:0:" + caption});
    // The English pack is copied, two of its entries are rewritten, and it is saved under a new
    // name that the settings text given to start selects.
    QByteArray pack = fixture.folder.readFile(QStringLiteral("Language/English(US).ini"));
    pack.replace("lblKeyword.caption=Key word:",
                 QByteArray("lblKeyword.caption=" + keyword.toUtf8()));
    pack.replace("Welcome=Welcome to Folionest", QByteArray("Welcome=" + welcome.toUtf8()));
    fixture.folder.writeFile(QStringLiteral("Language/Rich.ini"), pack);
    QVERIFY(fixture.start("language=Rich\n"));
    fixture.click(1);
    fixture.window().repaint();
    auto* label = fixture.window().findChild<QLabel*>(QStringLiteral("lblKeyword"));
    QCOMPARE(label->text(), keyword);
    // Plain-text format makes the label show the img tag as characters instead of loading its
    // source.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(!outside.fifo.opened());
    // Every other label must either use a fixed text format or hold nothing that Qt would take for
    // rich text under automatic format.
    for (QLabel* shown : fixture.window().findChildren<QLabel*>())
        QVERIFY2(shown->textFormat() != Qt::AutoText || !Qt::mightBeRichText(shown->text()),
                 qPrintable(shown->objectName() + ": " + shown->text()));
}

void TestLocalFiles::settingsThatAreNoRegularFileAreSaid_data() {
    QTest::addColumn<QString>("target");  // FIFO: a FIFO; else a link to this
    QTest::newRow("a FIFO") << "FIFO";
    QTest::newRow("a link to a device") << "/dev/zero";
}

void TestLocalFiles::settingsThatAreNoRegularFileAreSaid() {
    QFETCH(QString, target);
    MainWindowFixture fixture({"1:0:One"});
    // The settings file is replaced before the window starts, either by a FIFO trap or by a
    // symbolic link to a device.
    const QString config = fixture.folder.paths().configIni();
    QFile::remove(config);
    std::unique_ptr<FifoTrap> fifo;
    if (target == QLatin1String("FIFO"))
        fifo = std::make_unique<FifoTrap>(config);
    else
        QVERIFY(QFile::link(target, config));
    {
        // The window lives in an inner scope and is destroyed before the checks below, so anything
        // it does on closing is covered too.
        MainWindow window(fixture.folder.paths(), fixture.prompter);
        QVERIFY(window.start());
        QCOMPARE(window.collectionModel()->root()->children.size(), size_t(1));
    }
    // The expected message is the translated ConfigReadFail text with the path and the reason
    // filled in, and it must be the only message shown.
    const QString said = FormatTranslation(ReadTranslation(QStringLiteral("ConfigReadFail")),
                                           {config, QStringLiteral("not a regular file")});
    QCOMPARE(fixture.prompter.messageTexts(), QStringList{said});
    QVERIFY(!fifo || !fifo->opened());
    // Left as it was.
    QCOMPARE(QFileInfo(config).isSymLink(), !fifo);
    QVERIFY(!QFileInfo(config).isFile());
}

QTEST_MAIN(TestLocalFiles)
#include "tst_localfiles.moc"
