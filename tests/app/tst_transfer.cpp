/*
 * Drives the real main window through a MainWindowFixture to test folder import, opening and
 * inserting files, drops on the tree and the editor, and export. Each test seeds the collection
 * from "id:parent:caption" strings, where parent 0 is the top level. It queues the
 * ScriptedPrompter's replies (files, yes/no answers, dialog handlers, save filter entries) before
 * triggering an action. Afterwards it reads prompter.shown to check which prompts appeared, in
 * what order, with what title, icon and text. Files are written into QTemporaryDir folders, and
 * results are read back from the model, the editor and the stored texts.
 */
#include <sys/stat.h>

#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/OpenCollection.h"
#include "config/Translation.h"
#include "documents/DocumentStream.h"
#include "documents/ui/DocumentManager.h"
#include "editor/RichTextEditor.h"
#include "store/CollectionModel.h"
#include "store/TreeNode.h"
#include "support/FormatFixtures.h"
#include "support/MainWindowFixture.h"
#include "support/RandomBytes.h"
#include "support/TestFiles.h"
#include "transfer/FileOpening.h"
#include "transfer/ui/FileOpenCommands.h"
#include "transfer/ui/FolderImportCommand.h"
#include "transfer/ui/ImportProgressWindow.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// Encodes a solid width-by-height RGB32 image as PNG through PngBytes;
// exportTwoPicturesGoBesideThePage embeds two of them, 8 by 6, one red and one blue.
QByteArray pngBytes(int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return PngBytes(image);
}

// Accepts the file-type dialog with item choice checked.
void answerFileType(ScriptedPrompter& prompter, int choice) {
    // Queues a handler for the next dialog the prompter shows: it checks the radio button named
    // "rg1.item" plus the choice, for example "rg1.item1" for 1, then accepts, so the dialog
    // reports Accepted with that button set.
    prompter.dialogs.enqueue([choice](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(QStringLiteral("rg1.item%1").arg(choice))->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
}

// The kind of every prompt shown, in order, so a test can compare the whole sequence at once, for
// example dialog, ask, folder.
QStringList kinds(const ScriptedPrompter& prompter) {
    QStringList list;
    for (const auto& shown : prompter.shown) list << shown.kind;
    return list;
}

// Tests read the tree as soon as trigger() returns, without waiting, so the whole import has run
// by then.
QAction* importAction(MainWindow& window) {
    return window.actions().get(Action::ImportFolder);
}

}  // namespace

// Import From Folder, Open, Insert File, dropped files and Export in the real window.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void importCancelledInTheTypeDialogAsksNothing();
    void importCancelledInTheFolderBrowser();
    void importFindingNothingLeavesTheTree();
    void importMakesTheLastNodeCurrent();
    void importWithoutSelectionGoesToTheEnd();
    void importReportsWhatItLeftOut_data();
    void importReportsWhatItLeftOut();

    void fileKinds_data();
    void fileKinds();
    void openDialogListsEveryReadableKind_data();
    void openDialogListsEveryReadableKind();
    void openIntoAnEmptyCollection_data();
    void openIntoAnEmptyCollection();
    void insertIntoAnEmptyCollectionNamesANode();
    void pictureIsInsertedWithoutNaming_data();
    void pictureIsInsertedWithoutNaming();
    void cancelledNamingLeavesTheEditorEmpty();
    void unreadableFileReportsN1_data();
    void unreadableFileReportsN1();
    void fileBeyondTheLimitsIsRefused_data();
    void fileBeyondTheLimitsIsRefused();
    void textWithControlCharactersOpens_data();
    void textWithControlCharactersOpens();
    void utf16RefusedOnTheTreeButOpenedByTheDialog();
    void mixedDropOnTheTree();
    void dropIntoTheEditor();
    void nothingReachesADocumentWhileAFileLoads_data();
    void nothingReachesADocumentWhileAFileLoads();
    void filesDroppedOnTheTreeAreOpened();
    void fileDroppedOnTheEditorIsInserted();
    void treeDropsFollowTheDropRules_data();
    void treeDropsFollowTheDropRules();

    void exportNeedsASelectedNode();
    void exportNames_data();
    void exportNames();
    void exportTextFollowsUseUnicode_data();
    void exportTextFollowsUseUnicode();
    void exportAsksBeforeReplacingTheFileWritten_data();
    void exportAsksBeforeReplacingTheFileWritten();
    void exportTwoPicturesGoBesideThePage();
    void exportFailureSaysSaveFail();
};

// No handler is queued for the file-type dialog, and the prompts must stop at that one dialog: no
// save question, no folder browser, no new row, and the unsaved typing stays in the editor.
void TestTransfer::importCancelledInTheTypeDialogAsksNothing() {
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    fixture.editor()->insertPlainText(QStringLiteral("unsaved"));
    importAction(fixture.window())->trigger();
    QCOMPARE(kinds(fixture.prompter), QStringList{"dialog"});
    QCOMPARE(fixture.prompter.shown[0].title, QStringLiteral("FrmFileType"));
    QCOMPARE(fixture.rowCount(), 1);
    QVERIFY(fixture.editor()->document()->isModified());
}

// Type 0 is chosen and the save question is answered No, but no folder is queued, so the folder
// browser returns nothing and the tree keeps its single node.
void TestTransfer::importCancelledInTheFolderBrowser() {
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    fixture.editor()->insertPlainText(QStringLiteral("unsaved"));
    answerFileType(fixture.prompter, 0);
    fixture.prompter.answers.enqueue(false);  // the save prompt: No
    importAction(fixture.window())->trigger();
    QCOMPARE(kinds(fixture.prompter), (QStringList{"dialog", "ask", "folder"}));
    QCOMPARE(fixture.rowCount(), 1);
    QCOMPARE(fixture.shape(), QStringLiteral("1"));
}

// The folder's only file is a PDF one level down, and with type 0 nothing comes in; the message
// uses the ImportFile title and the Information icon.
void TestTransfer::importFindingNothingLeavesTheTree() {
    MainWindowFixture fixture({"1:0:One", "2:1:Two"});
    fixture.putText(2, QStringLiteral("second"));
    QVERIFY(fixture.start());
    fixture.click(2);
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("sub/x.pdf"), "pdf");
    answerFileType(fixture.prompter, 0);
    fixture.prompter.files.enqueue(dir.path());
    importAction(fixture.window())->trigger();
    QCOMPARE(fixture.prompter.messageTexts(),
             QStringList{ReadTranslation(QStringLiteral("NoFindFile"))});
    QCOMPARE(fixture.prompter.shown.last().title, ReadTranslation(QStringLiteral("ImportFile")));
    QCOMPARE(fixture.prompter.shown.last().icon, Prompter::Icon::Information);
    // rowCount counts every node, nested ones too: One and Two here, so 2, with shape "1(2)".
    QCOMPARE(fixture.rowCount(), 2);
    QCOMPARE(fixture.shape(), QStringLiteral("1(2)"));
    // The removed branch root is not left current: the node current before stays.
    QCOMPARE(fixture.window().collection().documents().currentId(), NodeId(2));
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("second"));
    QCOMPARE(fixture.treeView()->currentIndex(), fixture.model()->indexOf(fixture.node(2)));
}

// Type 1 is chosen, and the folder holds a.txt, sub/b.txt and empty/c.pdf.
void TestTransfer::importMakesTheLastNodeCurrent() {
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    const QString root = dir.filePath("Notes");
    WriteTestFile(root + "/a.txt", "first file");
    WriteTestFile(root + "/sub/b.txt", "second file");
    WriteTestFile(root + "/empty/c.pdf", "skipped");
    answerFileType(fixture.prompter, 1);
    fixture.prompter.files.enqueue(root);
    // The bar, watched from the moment the import starts.
    int barMaximum = 0;
    int barValue = 0;
    QStringList labels;
    // Runs when the import starts. It checks that the progress window is shown and modal, then
    // follows the bar's valueChanged to keep the bar's maximum, its value and the window's text at
    // each step. Returning on running false or on no window keeps the end of the import out of it.
    connect(&fixture.window().collection().folderImport(), &FolderImportCommand::runningChanged,
            this, [&](bool running) {
                ImportProgressWindow* progress =
                    fixture.window().collection().folderImport().progressWindow();
                if (!running || !progress)
                    return;
                QVERIFY(progress->isVisible());
                QVERIFY(progress->isModal());
                auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("pb1"));
                // bar and progress are captured by value because the outer handler's locals are
                // gone by the time valueChanged fires; the counters and the list are this test's
                // locals and live until it ends.
                connect(bar, &QProgressBar::valueChanged, this, [&, bar, progress](int value) {
                    barMaximum = bar->maximum();
                    barValue = value;
                    labels << progress->text();
                });
            });
    importAction(fixture.window())->trigger();
    // Once trigger() returns, the progress window is gone.
    QVERIFY(fixture.window().collection().folderImport().progressWindow() == nullptr);
    // One, Notes, a, sub and b: five nodes. The "empty" folder gets none, because its only file,
    // c.pdf, is not imported with type 1.
    QCOMPARE(fixture.rowCount(), 5);
    // Folder "sub" is made first, then the files folder by folder: "a" stands first, and "b",
    // made last, is current now.
    const TreeNode* branch = fixture.node(1)->children.front();
    QCOMPARE(branch->caption, QStringLiteral("Notes"));
    QCOMPARE(branch->children.size(), size_t(2));
    QCOMPARE(branch->children[0]->caption, QStringLiteral("a"));
    QCOMPARE(branch->children[1]->caption, QStringLiteral("sub"));
    const TreeNode* last = branch->children[1]->children.front();
    QCOMPARE(fixture.window().collection().documents().currentId(), last->id);
    QCOMPARE(fixture.treeView()->currentIndex(), fixture.model()->indexOf(last));
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("second file"));
    QCOMPARE(*fixture.storedText(branch->children[0]->id), QStringLiteral("first file"));
    QVERIFY(!fixture.editor()->document()->isModified());
    // Two files came in, so the bar ends at 2 of 2, and its last text is NowImport followed by
    // b.txt's full path.
    QCOMPARE(barMaximum, 2);
    QCOMPARE(barValue, 2);
    QCOMPARE(labels.last(),
             ReadTranslation(QStringLiteral("NowImport")) + root + QStringLiteral("/sub/b.txt"));
}

// With no current node, the imported branch goes after the two top-level nodes, which makes three.
void TestTransfer::importWithoutSelectionGoesToTheEnd() {
    MainWindowFixture fixture({"1:0:One", "2:0:Two"});
    QVERIFY(fixture.start());
    fixture.treeView()->setCurrentIndex(QModelIndex());
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("Box/n.txt"), "note");
    answerFileType(fixture.prompter, 0);
    fixture.prompter.files.enqueue(dir.filePath("Box"));
    importAction(fixture.window())->trigger();
    const auto& top = fixture.model()->root()->children;
    QCOMPARE(top.size(), size_t(3));
    QCOMPARE(top.back()->caption, QStringLiteral("Box"));
    QCOMPARE(top.back()->children.front()->caption, QStringLiteral("n"));
    QCOMPARE(*fixture.storedText(top.back()->children.front()->id), QStringLiteral("note"));
}

// The number of named pipes made in the chosen folder: 1 keeps the list short, and 26 pushes it
// past its 25 lines.
void TestTransfer::importReportsWhatItLeftOut_data() {
    QTest::addColumn<int>("fifos");
    QTest::newRow("every entry listed") << 1;
    QTest::newRow("a long list ends with how many more") << 26;
}

// After the import the files and folders left out are listed with why, however few were
// imported; nothing from outside the chosen folder comes in.
void TestTransfer::importReportsWhatItLeftOut() {
    QFETCH(int, fifos);
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString root = dir.filePath("Notes");
    WriteTestFile(root + "/a.txt", "first file");
    WriteTestFile(outside.filePath("secret.txt"), "secret");
    // A link inside the folder to a file in another temporary folder; it must be reported with its
    // canonical target and not imported.
    QVERIFY(QFile::link(outside.filePath("secret.txt"), root + "/secret.txt"));
    QStringList lines;
    for (int n = 0; n < fifos; ++n) {
        // Names run pipe00, pipe01 and so on; the padding keeps name order the same as number
        // order after pipe09, and every pipe sorts before secret.txt, the order the expected lines
        // follow.
        const QString fifo = root + QStringLiteral("/pipe%1.txt").arg(n, 2, 10, QLatin1Char('0'));
        // mkfifo returns 0 on success, so the test stops here if a pipe cannot be made.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        lines << fifo + ": " + ReadTranslation(QStringLiteral("LeftOutNotRegular"));
    }
    lines << root + "/secret.txt: " +
                 FormatTranslation(ReadTranslation(QStringLiteral("LeftOutLinkOutside")),
                                   {QFileInfo(outside.filePath("secret.txt")).canonicalFilePath()});
    // Every entry of the folder: the pipes, the link and a.txt; with one pipe the heading reports
    // 1 of 3.
    const int total = fifos + 2;
    constexpr int kListed = 25;
    // With 26 pipes there are 27 lines: the first 25 stay, and a final line says 2 more. With one
    // pipe both lines stay.
    if (lines.size() > kListed) {
        const int more = int(lines.size()) - kListed;
        lines = lines.mid(0, kListed);
        lines << FormatTranslation(ReadTranslation(QStringLiteral("ImportLeftOutMore")),
                                   {QString::number(more)});
    }
    // The heading goes first, and everything is joined by newlines into a single Warning message.
    lines.prepend(FormatTranslation(ReadTranslation(QStringLiteral("ImportLeftOut")),
                                    {QStringLiteral("1"), QString::number(total)}));
    answerFileType(fixture.prompter, 0);
    fixture.prompter.files.enqueue(root);
    importAction(fixture.window())->trigger();
    QCOMPARE(fixture.prompter.messageTexts(), QStringList{lines.join('\n')});
    QCOMPARE(fixture.prompter.shown.last().title, ReadTranslation(QStringLiteral("ImportFile")));
    QCOMPARE(fixture.prompter.shown.last().icon, Prompter::Icon::Warning);
    const TreeNode* branch = fixture.node(1)->children.front();
    QCOMPARE(branch->caption, QStringLiteral("Notes"));
    QCOMPARE(branch->children.size(), size_t(1));
    QCOMPARE(*fixture.storedText(branch->children[0]->id), QStringLiteral("first file"));
}

// Kinds 1 to 4 are rtf, txt, htm or html, and doc; anything else is 5. The rows cover extensions
// in any case, a trailing blank ignored, only the last extension counted, and a dot in a folder
// name not counted.
void TestTransfer::fileKinds_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::newRow("rtf") << "/a/b.RTF" << 1;
    QTest::newRow("mixed case text") << "/a/notes.Txt" << 2;
    QTest::newRow("blank after the extension") << "/a/notes.txt " << 2;
    QTest::newRow("htm") << "/a/page.htm" << 3;
    QTest::newRow("html") << "/a/page.html" << 3;
    QTest::newRow("doc") << "/a/letter.doc" << 4;
    QTest::newRow("docx is another kind") << "/a/letter.docx" << 5;
    QTest::newRow("two extensions") << "/a/archive.tar.gz" << 5;
    QTest::newRow("no dot at all") << "/a/README" << 5;
    QTest::newRow("a dot only in the folder") << "/a.txt/README" << 5;
}

void TestTransfer::fileKinds() {
    QFETCH(QString, path);
    QFETCH(int, kind);
    QCOMPARE(FileOpening::KindOf(path), kind);
}

// For each name: whether the first filter entry and the fourth (index 3) accept it; the pdf
// matches neither.
void TestTransfer::openDialogListsEveryReadableKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allFiles");
    QTest::addColumn<bool>("word");
    QTest::newRow("doc") << "letter.doc" << true << true;
    QTest::newRow("docx") << "letter.docx" << true << true;
    QTest::newRow("odt") << "letter.odt" << true << false;
    QTest::newRow("md") << "notes.md" << true << false;
    QTest::newRow("html") << "page.html" << true << false;
    QTest::newRow("pdf") << "manual.pdf" << false << false;
}

// The filter entries are matched as the file dialog matches them: by their patterns.
void TestTransfer::openDialogListsEveryReadableKind() {
    QFETCH(QString, name);
    QFETCH(bool, allFiles);
    QFETCH(bool, word);
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    fixture.window().actions().get(Action::Open)->trigger();
    QCOMPARE(fixture.prompter.shown.last().kind, QStringLiteral("openMany"));
    // For an open-many prompt the prompter's text holds the filter string, with entries separated
    // by ";;".
    const QStringList entries = fixture.prompter.shown.last().text.split(QStringLiteral(";;"));
    const auto matches = [&name](const QString& entry) {
        // The patterns are the text after the last opening parenthesis, minus the closing one:
        // "Name (*.a *.b)" gives "*.a *.b", and each is tried as an anchored wildcard.
        const QString patterns = entry.section(QLatin1Char('('), -1).chopped(1);
        for (const QString& pattern : patterns.split(QLatin1Char(' ')))
            if (QRegularExpression::fromWildcard(pattern).match(name).hasMatch())
                return true;
        return false;
    };
    QCOMPARE(matches(entries.at(0)), allFiles);
    QCOMPARE(matches(entries.at(3)), word);
}

void TestTransfer::openIntoAnEmptyCollection_data() {
    QTest::addColumn<bool>("child");
    QTest::newRow("sibling") << false;
    QTest::newRow("child") << true;
}

// Both rows open into a collection with no nodes, where a child and a sibling end up the same: one
// top-level node.
void TestTransfer::openIntoAnEmptyCollection() {
    QFETCH(bool, child);
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("Shopping list.txt"), "milk\r\nbread");
    fixture.prompter.files.enqueue(dir.filePath("Shopping list.txt"));
    fixture.answerNewNode(QStringLiteral("Groceries"), child);
    QString preset;
    // Replaces the queued new-node handler with one that first reads the caption field edt1, to
    // see what the dialog offered, and then runs the queued handler.
    fixture.prompter.dialogs.head() = [inner = fixture.prompter.dialogs.head(),
                                       &preset](QDialog& dialog) {
        preset = dialog.findChild<QLineEdit*>(QStringLiteral("edt1"))->text();
        return inner(dialog);
    };
    fixture.window().actions().get(Action::Open)->trigger();
    // The offered caption is the file name without its extension.
    QCOMPARE(preset, QStringLiteral("Shopping list"));
    QCOMPARE(fixture.rowCount(), 1);
    const TreeNode* node = fixture.model()->root()->children.front();
    QCOMPARE(node->caption, QStringLiteral("Groceries"));
    QCOMPARE(fixture.window().collection().documents().currentId(), node->id);
    // The file's CRLF comes out as a single line break.
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("milk\nbread"));
    QVERIFY(fixture.editor()->document()->isModified());
    QVERIFY(!fixture.editor()->isReadOnly());
    // Stored by the next save, not before.
    QVERIFY(!fixture.storedBody(node->id));
    fixture.window().collection().documents().save();
    QCOMPARE(*fixture.storedText(node->id), QStringLiteral("milk\nbread"));
}

// The new-node dialog is answered, so the RTF's text lands in a node named T; the first prompt,
// the file chooser, carries the InsertFile title.
void TestTransfer::insertIntoAnEmptyCollectionNamesANode() {
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("t.rtf"), "{\\rtf1\\ansi inserted words}");
    fixture.prompter.files.enqueue(dir.filePath("t.rtf"));
    fixture.answerNewNode(QStringLiteral("T"), false);
    fixture.window().actions().get(Action::InsertFile)->trigger();
    QCOMPARE(fixture.rowCount(), 1);
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("inserted words"));
    QCOMPARE(fixture.prompter.shown.first().title, ReadTranslation(QStringLiteral("InsertFile")));
}

void TestTransfer::pictureIsInsertedWithoutNaming_data() {
    QTest::addColumn<bool>("insert");
    QTest::newRow("insert") << true;
    QTest::newRow("open") << false;
}

// A picture needs no name. Insert puts it after node 1's text, Open leaves the editor holding only
// the picture, and neither adds a node. For Open, a No answer is queued as well.
void TestTransfer::pictureIsInsertedWithoutNaming() {
    QFETCH(bool, insert);
    MainWindowFixture fixture({"1:0:One"});
    fixture.putText(1, QStringLiteral("before"));
    QVERIFY(fixture.start());
    fixture.click(1);
    fixture.editor()->moveCursor(QTextCursor::End);
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("dot.bmp"), QByteArray());
    // The file is filled with a 4 by 3 BMP image.
    QImage(4, 3, QImage::Format_RGB32).save(dir.filePath("dot.bmp"), "BMP");
    fixture.prompter.files.enqueue(dir.filePath("dot.bmp"));
    if (!insert)
        fixture.prompter.answers.enqueue(false);
    fixture.window().actions().get(insert ? Action::InsertFile : Action::Open)->trigger();
    QVERIFY(!kinds(fixture.prompter).contains("dialog"));
    QCOMPARE(fixture.rowCount(), 1);
    const QString text = fixture.editor()->toPlainText();
    // In plain text the picture appears as one object replacement character.
    QCOMPARE(text, insert ? QStringLiteral("before") + QChar::ObjectReplacementCharacter
                          : QString(QChar::ObjectReplacementCharacter));
    QVERIFY(fixture.editor()->document()->isModified());
}

// No new-node handler is queued, so the naming dialog is rejected.
void TestTransfer::cancelledNamingLeavesTheEditorEmpty() {
    MainWindowFixture fixture({"1:0:One"});
    fixture.putText(1, QStringLiteral("kept"));
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("x.txt"), "opened");
    fixture.prompter.files.enqueue(dir.filePath("x.txt"));
    fixture.window().actions().get(Action::Open)->trigger();  // the naming dialog is rejected
    QCOMPARE(kinds(fixture.prompter), (QStringList{"openMany", "dialog"}));
    QCOMPARE(fixture.rowCount(), 1);
    // The editor is emptied but stays unmodified, node 1 stays current, and its stored text is
    // kept.
    QCOMPARE(fixture.editor()->toPlainText(), QString());
    QVERIFY(!fixture.editor()->document()->isModified());
    QCOMPARE(fixture.window().collection().documents().currentId(), NodeId(1));
    QCOMPARE(*fixture.storedText(1), QStringLiteral("kept"));
    // The emptied editor is not node 1's document: nothing typed there replaces it.
    QVERIFY(fixture.editor()->isReadOnly());
    fixture.editor()->insertPlainText(QStringLiteral("typed"));
    fixture.window().actions().get(Action::Save)->trigger();
    QCOMPARE(*fixture.storedText(1), QStringLiteral("kept"));
    // Opening node 1 again shows its own document.
    fixture.click(1);
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("kept"));
    QVERIFY(!fixture.editor()->isReadOnly());
}

// Each row is a file that opening must refuse with N1; the last three are 4096 bytes from
// RandomBytes under word-processor extensions.
void TestTransfer::unreadableFileReportsN1_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("binary") << "tool.exe" << QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8);
    // Converters would take these for text and show a page of mojibake.
    QTest::newRow("damaged Word file") << "report.doc" << RandomBytes(4096, 3);
    QTest::newRow("damaged Word XML file") << "report.docx" << RandomBytes(4096, 4);
    QTest::newRow("damaged OpenDocument file") << "report.odt" << RandomBytes(4096, 5);
}

// The message names the file, and the naming dialog follows as for any opening.
void TestTransfer::unreadableFileReportsN1() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    WriteTestFile(dir.filePath(name), bytes);
    fixture.prompter.files.enqueue(dir.filePath(name));
    fixture.window().actions().get(Action::Open)->trigger();
    // The message is the N1 text, a blank line and the path in native separators; it is the second
    // prompt, after the file chooser, and is titled TitleError.
    QCOMPARE(fixture.prompter.messageTexts(),
             QStringList{ReadTranslation(QStringLiteral("N1")) + QStringLiteral("\n\n") +
                         QDir::toNativeSeparators(dir.filePath(name))});
    QCOMPARE(fixture.prompter.shown[1].title, ReadTranslation(QStringLiteral("TitleError")));
    QCOMPARE(kinds(fixture.prompter), (QStringList{"openMany", "message", "dialog"}));
}

// Each row goes past one limit: a million line breaks make a million and one lines, over the
// 1000000 the message names; 513 nested div elements are one over 512. Lone CRs must count as
// breaks even for an unknown kind.
void TestTransfer::fileBeyondTheLimitsIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text of empty lines") << "lines.txt" << QByteArray(1'000'000, '\n');
    QTest::newRow("text of lone CRs, unknown kind") << "lines.log" << QByteArray(1'000'000, '\r');
    QTest::newRow("page nested too deep") << "deep.htm" << QByteArray("<div>").repeated(513);
}

// Refused before the editor's document is built, with the limits in the message.
void TestTransfer::fileBeyondTheLimitsIsRefused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    WriteTestFile(path, bytes);
    fixture.prompter.files.enqueue(path);
    fixture.window().actions().get(Action::Open)->trigger();
    // The message names the path and both limits, and the naming dialog still follows, as it does
    // for an unreadable file.
    QCOMPARE(fixture.prompter.messageTexts(),
             QStringList{FormatTranslation(ReadTranslation(QStringLiteral("FileBeyondLimits")),
                                           {QDir::toNativeSeparators(path), "1000000", "512"})});
    QVERIFY(fixture.prompter.messageTexts().first().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(kinds(fixture.prompter), (QStringList{"openMany", "message", "dialog"}));
    QCOMPARE(fixture.rowCount(), 1);
    // A single empty block: the editor's document was not built from the file.
    QCOMPARE(fixture.editor()->document()->blockCount(), 1);
}

void TestTransfer::textWithControlCharactersOpens_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("droppedOnTheTree");
    QTest::addColumn<QString>("text");
    // Escape codes with CRLF line ends; the expected text keeps the escapes and turns each CRLF
    // into one break.
    const QByteArray log("\x1b[31mERROR\x1b[0m disk full\r\n\x1b[32mok\x1b[0m\r\n");
    const QString logText = QStringLiteral("\x1b[31mERROR\x1b[0m disk full\n\x1b[32mok\x1b[0m\n");
    QTest::newRow("colour codes of a log") << "build.txt" << log << false << logText;
    QTest::newRow("colour codes of a log, unknown kind") << "build.log" << log << false << logText;
    QTest::newRow("colour codes of a log dropped on the tree")
        << "build.log" << log << true << logText;
    // 11 bytes, so the last byte has no partner; the expected text is just "wide".
    QTest::newRow("UTF-16 of odd length")
        << "wide.txt" << QByteArray("\xFF\xFEw\0i\0d\0e\0\n", 11) << false << "wide";
}

void TestTransfer::textWithControlCharactersOpens() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, droppedOnTheTree);
    QFETCH(QString, text);
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    WriteTestFile(path, bytes);
    fixture.answerNewNode(QStringLiteral("Log"), false);
    // The tree row calls openCollectionFiles directly, as a drop on the tree does; the other rows
    // go through the Open action and its file chooser.
    if (droppedOnTheTree) {
        fixture.window().collection().fileOpening().openCollectionFiles({path});
    } else {
        fixture.prompter.files.enqueue(path);
        fixture.window().actions().get(Action::Open)->trigger();
    }
    // No message prompt: nothing was refused.
    QCOMPARE(fixture.prompter.messageTexts(), QStringList());
    QCOMPARE(fixture.rowCount(), 1);
    QCOMPARE(fixture.editor()->toPlainText(), text);
}

// Ten bytes like the odd-length row: the tree's opening refuses them with NoSupport and adds no
// node, but the Open action takes the same file and shows "wide".
void TestTransfer::utf16RefusedOnTheTreeButOpenedByTheDialog() {
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.txt");
    WriteTestFile(path, QByteArray("\xFF\xFEw\0i\0d\0e\0", 10));
    fixture.window().collection().fileOpening().openCollectionFiles({path});
    QCOMPARE(fixture.prompter.messageTexts(),
             QStringList{ReadTranslation(QStringLiteral("NoSupport"))});
    QCOMPARE(fixture.rowCount(), 0);
    fixture.prompter.files.enqueue(path);
    fixture.answerNewNode(QStringLiteral("Wide"), false);
    fixture.window().actions().get(Action::Open)->trigger();
    QCOMPARE(fixture.rowCount(), 1);
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("wide"));
}

void TestTransfer::mixedDropOnTheTree() {
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("a.rtf"), "{\\rtf1\\ansi alpha}");
    WriteTestFile(dir.filePath("b.exe"), QByteArray("MZ\0\0", 4));
    WriteTestFile(dir.filePath("c.txt"), "gamma");
    fixture.answerNewNode(QStringLiteral("a"), false);
    fixture.answerNewNode(QStringLiteral("c"), false);
    fixture.prompter.answers.enqueue(true);  // store "a" before "c" is opened
    // Files are handled in the order given: a is named, b is refused, the question about storing a
    // is answered Yes, and then c is named.
    fixture.window().collection().fileOpening().openCollectionFiles(
        {dir.filePath("a.rtf"), dir.filePath("b.exe"), dir.filePath("c.txt")});
    QCOMPARE(kinds(fixture.prompter), (QStringList{"dialog", "message", "ask", "dialog"}));
    // The refusal is the second prompt, titled err_Title, with NoSupport as its text.
    QCOMPARE(fixture.prompter.shown[1].text, ReadTranslation(QStringLiteral("NoSupport")));
    QCOMPARE(fixture.prompter.shown[1].title, ReadTranslation(QStringLiteral("err_Title")));
    QCOMPARE(fixture.rowCount(), 2);
    const auto& top = fixture.model()->root()->children;
    // Finds node a at whichever end of the top level it went to, then checks its stored text.
    QCOMPARE(*fixture.storedText(top.front()->caption == "a" ? top.front()->id : top.back()->id),
             QStringLiteral("alpha"));
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("gamma"));
}

void TestTransfer::dropIntoTheEditor() {
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("a.txt"), "first ");
    WriteTestFile(dir.filePath("b.csv"), "x;y");
    WriteTestFile(dir.filePath("c.exe"), QByteArray("MZ\0\0", 4));
    // Emits the editor's filesDropped signal directly. The texts go in at the cursor in the order
    // given; the refused file adds nothing and shows no prompt.
    emit static_cast<RichTextEditor*>(fixture.editor())
        ->filesDropped({dir.filePath("a.txt"), dir.filePath("c.exe"), dir.filePath("b.csv")});
    // simplified() collapses the whitespace between the two insertions, so "first " and "x;y" read
    // as "first x;y".
    QCOMPARE(fixture.editor()->toPlainText().simplified(), QStringLiteral("first x;y"));
    QVERIFY(fixture.prompter.shown.isEmpty());
    QCOMPARE(fixture.rowCount(), 1);
}

void TestTransfer::nothingReachesADocumentWhileAFileLoads_data() {
    QTest::addColumn<bool>("insert");
    QTest::newRow("Open") << false;
    QTest::newRow("Insert File") << true;
}

// A Word file converts for seconds. Keys typed, Ctrl+S and a click on another node meanwhile
// reach nothing: the file goes where it was meant to, and no document is replaced.
void TestTransfer::nothingReachesADocumentWhileAFileLoads() {
    // Two nodes with stored texts. Node 1 is open and the focus is in its editor at the end, so
    // typed keys would land in node 1 if they got through.
    QFETCH(bool, insert);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    f.putText(2, "second");
    QVERIFY(f.start());
    f.click(1);
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.editor()->setFocus();
    f.editor()->moveCursor(QTextCursor::End);
    // A stand-in LibreOffice that takes its time.
    QTemporaryDir programs;
    const QString soffice = programs.filePath(QStringLiteral("soffice"));
    // The script takes the folder named after --outdir, sleeps one second, and writes slow.rtf
    // there containing "From the file".
    WriteTestFile(soffice,
                  "#!/bin/sh\nout=; prev=\n"
                  "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
                  "/bin/sleep 1\n/bin/mkdir -p \"$out\"\n"
                  "printf '{\\\\rtf1\\\\ansi From the file\\\\par}' > \"$out/slow.rtf\"\n");
    // Owner read and execute only, which is enough for the shell to run it.
    QVERIFY(QFile::setPermissions(soffice, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // While the action runs, PATH holds only the programs folder, so soffice is found there; the
    // old value is restored once trigger() returns.
    qputenv("PATH", QFile::encodeName(programs.path()));
    const QString file = programs.filePath(QStringLiteral("slow.doc"));
    WriteTestFile(file, ReadFormatFixture(QStringLiteral("doc/basic.doc")));
    f.prompter.files.enqueue(file);
    if (!insert)
        f.answerNewNode(QStringLiteral("slow"), false);
    bool waitingShown = false;
    // The timer can only fire while trigger() keeps the event loop turning. At 300 ms, inside the
    // one-second sleep, it notes whether a visible ImportProgressWindow exists, then types five
    // keys, presses Ctrl+S and clicks node 2 through the window handle.
    QTimer::singleShot(300, [&] {
        waitingShown = f.window().findChild<ImportProgressWindow*>() &&
                       f.window().findChild<ImportProgressWindow*>()->isVisible();
        QWindow* window = f.window().windowHandle();
        for (const char c : QByteArray("typed")) QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        // Node 2's row centre, mapped from the tree's viewport into window coordinates, where the
        // click is delivered.
        const QModelIndex two = f.model()->indexOf(f.node(2));
        const QPoint at =
            f.treeView()->viewport()->mapTo(&f.window(), f.treeView()->visualRect(two).center());
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
    });
    f.window().actions().get(insert ? Action::InsertFile : Action::Open)->trigger();
    qputenv("PATH", path);
    // Neither stored text changed: the typing and the Ctrl+S were not applied.
    QCOMPARE(*f.storedText(1), QStringLiteral("first"));
    QCOMPARE(*f.storedText(2), QStringLiteral("second"));
    QVERIFY2(!f.editor()->toPlainText().contains(QLatin1String("typed")),
             qPrintable(f.editor()->toPlainText()));
    QVERIFY(f.editor()->toPlainText().contains(QLatin1String("From the file")));
    // Insert: into node 1's document; Open: into the new node named after the file.
    QCOMPARE(f.window().collection().documents().currentId(), insert ? NodeId(1) : NodeId(3));
    // Insert keeps node 1's "first" next to the converted text; Open shows only the new node's
    // text.
    QCOMPARE(f.editor()->toPlainText().contains(QLatin1String("first")), insert);
    // The user was told what is going on.
    QVERIFY(waitingShown);
}

namespace {

// A file written in dir for a drop on the tree, with the new-node dialog answered for it.
QString fileToDropOnTheTree(MainWindowFixture& fixture, const QTemporaryDir& dir) {
    // Queues the answer "dropped" for the new-node dialog that the opening will show.
    const QString file = dir.filePath(QStringLiteral("dropped.txt"));
    WriteTestFile(file, "from outside");
    fixture.answerNewNode(QStringLiteral("dropped"), false);
    return file;
}

// A point over the tree, in the window's coordinates, where the platform delivers a drop.
QPointF treeDropPoint(MainWindowFixture& fixture) {
    // Five pixels into the tree's viewport, converted to window coordinates because the events go
    // to the window handle.
    return fixture.treeView()->viewport()->mapTo(&fixture.window(), QPoint(5, 5)).toPointF();
}

}  // namespace

void TestTransfer::filesDroppedOnTheTreeAreOpened() {
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    const QString dropped = fileToDropOnTheTree(fixture, dir);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    // Through the window, as the platform delivers a drag from another program.
    QWindow* window = fixture.window().windowHandle();
    const QPointF at = treeDropPoint(fixture);
    // The enter must be accepted before the drop is sent, as in a platform drag.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QVERIFY(drop.isAccepted());
    // QTRY_COMPARE waits, because the file may be opened after the drop event returns.
    QTRY_COMPARE(fixture.rowCount(), 1);
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("from outside"));
}

// What the editor reports of a dropped file: tests/editor/tst_clipboard.
void TestTransfer::fileDroppedOnTheEditorIsInserted() {
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    // A file of no known kind is inserted as the plain text it holds.
    const QString inserted = QStringLiteral("{\\rtf1\\ansi {\\b dropped} words}");
    // Written with no extension; the RTF markup must come back word for word as plain text.
    WriteTestFile(dir.filePath("dropped"), inserted.toUtf8());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("dropped"))});
    QWidget* viewport = fixture.editor()->viewport();
    // Sent straight to the editor's viewport, in the viewport's own coordinates.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    QVERIFY(fixture.editor()->toPlainText().contains(inserted));
}

// Columns: formats in the order offered, the action proposed, whether the drop is accepted, and
// whether a node is opened.
void TestTransfer::treeDropsFollowTheDropRules_data() {
    QTest::addColumn<QStringList>("formats");  // in the order the drag offers them
    QTest::addColumn<Qt::DropAction>("proposed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("opened");
    QTest::newRow("files, copy") << QStringList{"files"} << Qt::CopyAction << true << true;
    QTest::newRow("files, move proposed") << QStringList{"files"} << Qt::MoveAction << true << true;
    QTest::newRow("files first, then text")
        << QStringList{"files", "text"} << Qt::CopyAction << true << true;
    // Text decides the kind: the tree takes no text, so nothing opens.
    QTest::newRow("text first, then files")
        << QStringList{"text", "files"} << Qt::CopyAction << true << false;
    QTest::newRow("text first, move proposed")
        << QStringList{"text", "files"} << Qt::MoveAction << true << false;
    QTest::newRow("nothing known") << QStringList{"other"} << Qt::CopyAction << false << false;
}

// What another program drags onto the tree is taken as every drop target of the program takes
// it: the first known kind offered decides, and the answer is always Copy, so the source never
// removes what it dragged.
void TestTransfer::treeDropsFollowTheDropRules() {
    QFETCH(QStringList, formats);
    QFETCH(Qt::DropAction, proposed);
    QFETCH(bool, taken);
    QFETCH(bool, opened);
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    const QString dropped = fileToDropOnTheTree(fixture, dir);
    QMimeData data;
    // Formats are added in the row's order, which is the order the drag offers them.
    for (const QString& format : formats) {
        if (format == QLatin1String("files"))
            data.setUrls({QUrl::fromLocalFile(dropped)});
        else if (format == QLatin1String("text"))
            data.setText(QStringLiteral("a few words"));
        else
            data.setData(QStringLiteral("application/x-other"), "other");
    }
    QWindow* window = fixture.window().windowHandle();
    const QPointF at = treeDropPoint(fixture);
    const Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction;
    // Shift asks the source for a move.
    const Qt::KeyboardModifiers keys =
        proposed == Qt::MoveAction ? Qt::ShiftModifier : Qt::NoModifier;
    // With Copy and Move both possible, Qt proposes Move when Shift is held and Copy otherwise, as
    // the next line checks.
    QDragEnterEvent enter(at.toPoint(), possible, &data, Qt::LeftButton, keys);
    QCOMPARE(enter.proposedAction(), proposed);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    // Copy is the answer even when Move was proposed.
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, possible, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(window, &drop);
    QCOMPARE(drop.isAccepted(), taken);
    // A refused drop carries IgnoreAction.
    QCOMPARE(drop.dropAction(), taken ? Qt::CopyAction : Qt::IgnoreAction);
    if (opened)
        QTRY_COMPARE(fixture.rowCount(), 1);
    // Lets any queued opening run before the count, so rows that expect nothing opened would still
    // see a late node.
    QCoreApplication::processEvents();
    QCOMPARE(fixture.rowCount(), opened ? 1 : 0);
}

// An empty collection has no node to export, so only the NoNode message appears.
void TestTransfer::exportNeedsASelectedNode() {
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    fixture.window().actions().get(Action::Export)->trigger();
    QCOMPARE(fixture.prompter.messageTexts(),
             QStringList{ReadTranslation(QStringLiteral("NoNode"))});
}

// Filter entries: 0 RTF, 1 text, 2 Word (which still writes RTF), 3 web page. A typed extension
// that fits the entry is kept in any case, and the web entry keeps .Html too. Any other extension
// gets the entry's added, so notes.txt becomes notes.txt.rtf. A dot in a caption is not taken for
// an extension.
void TestTransfer::exportNames_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");  // empty: the caption as offered
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("title");  // a web page's; empty: none
    QTest::newRow("text") << "Minutes"
                          << "" << 1 << "Minutes.txt" << QByteArray("\xFF\xFE", 2) << QByteArray();
    QTest::newRow("extension typed")
        << "x"
        << "report.rtf" << 0 << "report.rtf" << QByteArray("{\\rtf1") << QByteArray();
    QTest::newRow("extension typed in capitals")
        << "x"
        << "REPORT.RTF" << 0 << "REPORT.RTF" << QByteArray("{\\rtf1") << QByteArray();
    QTest::newRow("another format's extension")
        << "x"
        << "notes.txt" << 0 << "notes.txt.rtf" << QByteArray("{\\rtf1") << QByteArray();
    QTest::newRow("web page's longer extension")
        << "x"
        << "page.Html" << 3 << "page.Html" << QByteArray("<!DOCTYPE") << QByteArray("page");
    QTest::newRow("a dot in the title")
        << "Plan 1.2"
        << "" << 0 << "Plan 1.2.rtf" << QByteArray("{\\rtf1") << QByteArray();
    QTest::newRow("word gets RTF")
        << "Letter"
        << "" << 2 << "Letter.doc" << QByteArray("{\\rtf1") << QByteArray();
    QTest::newRow("web page") << "Page"
                              << "" << 3 << "Page.htm" << QByteArray("<!DOCTYPE")
                              << QByteArray("Page");
    QTest::newRow("a dot in a web page's title")
        << "Plan 1.2"
        << "" << 3 << "Plan 1.2.htm" << QByteArray("<!DOCTYPE") << QByteArray("Plan 1.2");
}

void TestTransfer::exportNames() {
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(int, entry);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, title);
    MainWindowFixture fixture({"1:0:" + caption});
    fixture.putText(1, QStringLiteral("exported words"));
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    // The save dialog gets the typed name, or the caption as offered when typed is empty.
    fixture.prompter.files.enqueue(dir.filePath(typed.isEmpty() ? caption : typed));
    fixture.prompter.saveFilters.enqueue(entry);
    fixture.window().actions().get(Action::Export)->trigger();
    // The folder holds just the one file, under the expected name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    const QByteArray bytes = ReadTestFile(dir.filePath(written));
    QVERIFY(bytes.startsWith(start));
    const QByteArray titleElement = "<title>" + title + "</title>";
    // Only web-page rows name a title, and it is the caption or the typed base name.
    if (!title.isEmpty())
        QVERIFY2(bytes.contains(titleElement), bytes.constData());
    QVERIFY(fixture.prompter.messageTexts().isEmpty());
}

void TestTransfer::exportTextFollowsUseUnicode_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QByteArray>("bytes");
    // On: the two-byte start, then two bytes for each of the four characters of "café", 10 in all.
    // Off: one byte per character, 4 in all.
    QTest::newRow("on") << QByteArray("UseUnicode=1\n")
                        << QByteArray(
                               "\xFF\xFE"
                               "c\0"
                               "a\0"
                               "f\0"
                               "\xE9\0",
                               10);
    QTest::newRow("off") << QByteArray("UseUnicode=0\n") << QByteArray("caf\xE9");
}

void TestTransfer::exportTextFollowsUseUnicode() {
    QFETCH(QByteArray, setting);
    QFETCH(QByteArray, bytes);
    MainWindowFixture fixture({"1:0:Cafe"});
    fixture.putText(1, QString::fromUtf8("café"));
    // The setting is handed to start() as settings text.
    QVERIFY(fixture.start(setting));
    fixture.click(1);
    QTemporaryDir dir;
    fixture.prompter.files.enqueue(dir.filePath("Cafe"));
    fixture.prompter.saveFilters.enqueue(1);
    fixture.window().actions().get(Action::Export)->trigger();
    QCOMPARE(ReadTestFile(dir.filePath("Cafe.txt")), bytes);
}

void TestTransfer::exportAsksBeforeReplacingTheFileWritten_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("replace");
    // With no filter entry queued, both names end up writing report.rtf.
    QTest::newRow("without extension, replaced") << "report" << true;
    QTest::newRow("without extension, kept") << "report" << false;
    QTest::newRow("with extension, replaced") << "report.rtf" << true;
    QTest::newRow("with extension, kept") << "report.rtf" << false;
}

void TestTransfer::exportAsksBeforeReplacingTheFileWritten() {
    QFETCH(QString, typed);
    QFETCH(bool, replace);
    MainWindowFixture fixture({"1:0:One"});
    fixture.putText(1, QStringLiteral("exported words"));
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("report.rtf"));
    WriteTestFile(written, "earlier");
    fixture.prompter.files.enqueue(dir.filePath(typed));
    fixture.prompter.answers.enqueue(replace);
    fixture.window().actions().get(Action::Export)->trigger();
    // The dialog itself asks nothing: the question names the file that is written.
    QCOMPARE(kinds(fixture.prompter).mid(0, 2), (QStringList{"saveWithoutReplaceQuestion", "ask"}));
    // The question names the full path of report.rtf.
    QVERIFY2(fixture.prompter.shown[1].text.contains(written),
             qPrintable(fixture.prompter.shown[1].text));
    // Replaced, the file starts as RTF; kept, it still holds "earlier".
    QCOMPARE(ReadTestFile(written).startsWith("{\\rtf1"), replace);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.rtf"});
    // Kept: the dialog comes back for another name (here cancelled).
    QCOMPARE(kinds(fixture.prompter).size(), replace ? 2 : 3);
}

void TestTransfer::exportTwoPicturesGoBesideThePage() {
    MainWindowFixture fixture({"1:0:Album"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTextDocument* doc = fixture.editor()->document();
    QTextCursor cursor(doc);
    // Each picture is added to the document under its name, then placed by an image format that
    // refers to that name.
    for (const auto& [name, colour] : {std::pair{"red.png", Qt::red}, {"blue.png", Qt::blue}}) {
        DocumentStream::AddPicture(*doc, QLatin1String(name), pngBytes(8, 6, colour));
        QTextImageFormat format;
        format.setName(QLatin1String(name));
        cursor.insertImage(format);
        cursor.insertText(QStringLiteral(" "));
    }
    QTemporaryDir dir;
    fixture.prompter.files.enqueue(dir.filePath("Album"));
    // Entry 3, the web page.
    fixture.prompter.saveFilters.enqueue(3);
    fixture.window().actions().get(Action::Export)->trigger();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Album.htm"});
    // In a folder named after the page, their names beginning with "bullet".
    const QStringList pictures = QDir(dir.filePath("Album_files")).entryList(QDir::Files);
    QCOMPARE(pictures.size(), 2);
    for (const QString& file : pictures)
        QVERIFY2(file.startsWith(QLatin1String("bullet")), qPrintable(file));
    // The page's title is the node's caption.
    QVERIFY(ReadTestFile(dir.filePath("Album.htm")).contains("<title>Album</title>"));
}

void TestTransfer::exportFailureSaysSaveFail() {
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
    // The folder does not exist, so the write fails; with no entry queued the name gets .rtf, and
    // the message must show that name.
    fixture.prompter.files.enqueue(QStringLiteral("/nonexistent-folder/One"));
    fixture.window().actions().get(Action::Export)->trigger();
    QCOMPARE(fixture.prompter.shown.last().kind, QStringLiteral("message"));
    QCOMPARE(fixture.prompter.shown.last().title, ReadTranslation(QStringLiteral("TitleError")));
    QCOMPARE(fixture.prompter.shown.last().icon, Prompter::Icon::Error);
    QVERIFY(
        fixture.prompter.shown.last().text.contains(QLatin1String("/nonexistent-folder/One.rtf")));
}

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
