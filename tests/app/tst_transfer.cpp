#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QWindow>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "config/Translation.h"
#include "documents/DocumentStream.h"
#include "documents/ui/DocumentManager.h"
#include "editor/RichTextEditor.h"
#include "store/CollectionModel.h"
#include "store/TreeNode.h"
#include "store/ui/CollectionTreeView.h"
#include "support/MainWindowFixture.h"
#include "support/RandomBytes.h"
#include "support/TestFiles.h"
#include "transfer/FileOpening.h"
#include "transfer/ui/FileOpenCommands.h"
#include "transfer/ui/FolderImportCommand.h"
#include "transfer/ui/ImportProgressWindow.h"

namespace {

QByteArray pngBytes(int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return PngBytes(image);
}

// Accepts the file-type dialog with item choice checked.
void answerFileType(ScriptedPrompter& prompter, int choice) {
    prompter.dialogs.enqueue([choice](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(QStringLiteral("rg1.item%1").arg(choice))->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
}

QStringList kinds(const ScriptedPrompter& prompter) {
    QStringList list;
    for (const auto& shown : prompter.shown) list << shown.kind;
    return list;
}

QAction* importAction(MainWindow& window) {
    return window.menuBar()->findChild<QAction*>(QStringLiteral("IFF"));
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

    void fileKinds_data();
    void fileKinds();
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
    void filesDroppedOnTheTreeAreOpened();

    void exportNeedsASelectedNode();
    void exportNames_data();
    void exportNames();
    void exportTextFollowsUseUnicode_data();
    void exportTextFollowsUseUnicode();
    void exportTwoPicturesGiveTwoBulletFiles();
    void exportFailureSaysSaveFail();
};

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
    QCOMPARE(fixture.rowCount(), 2);
    QCOMPARE(fixture.shape(), QStringLiteral("1(2)"));
    // The removed branch root is not left current: the node current before stays.
    QCOMPARE(fixture.window().documentManager()->currentId(), NodeId(2));
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("second"));
    QCOMPARE(fixture.treeView()->currentIndex(), fixture.model()->indexOf(fixture.node(2)));
}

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
    connect(fixture.window().folderImport(), &FolderImportCommand::runningChanged, this,
            [&](bool running) {
                ImportProgressWindow* progress = fixture.window().folderImport()->progressWindow();
                if (!running || !progress)
                    return;
                QVERIFY(progress->isVisible());
                QVERIFY(progress->isModal());
                auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("pb1"));
                connect(bar, &QProgressBar::valueChanged, this, [&, bar, progress](int value) {
                    barMaximum = bar->maximum();
                    barValue = value;
                    labels << progress->text();
                });
            });
    importAction(fixture.window())->trigger();
    QVERIFY(fixture.window().folderImport()->progressWindow() == nullptr);
    QCOMPARE(fixture.rowCount(), 5);
    // Folder "sub" is made first, then the files folder by folder: "a" stands first, and "b",
    // made last, is current now.
    const TreeNode* branch = fixture.node(1)->children.front();
    QCOMPARE(branch->caption, QStringLiteral("Notes"));
    QCOMPARE(branch->children.size(), size_t(2));
    QCOMPARE(branch->children[0]->caption, QStringLiteral("a"));
    QCOMPARE(branch->children[1]->caption, QStringLiteral("sub"));
    const TreeNode* last = branch->children[1]->children.front();
    QCOMPARE(fixture.window().documentManager()->currentId(), last->id);
    QCOMPARE(fixture.treeView()->currentIndex(), fixture.model()->indexOf(last));
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("second file"));
    QCOMPARE(*fixture.storedText(branch->children[0]->id), QStringLiteral("first file"));
    QVERIFY(!fixture.editor()->document()->isModified());
    QCOMPARE(barMaximum, 2);
    QCOMPARE(barValue, 2);
    QCOMPARE(labels.last(),
             ReadTranslation(QStringLiteral("NowImport")) + root + QStringLiteral("/sub/b.txt"));
}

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

void TestTransfer::openIntoAnEmptyCollection_data() {
    QTest::addColumn<bool>("child");
    QTest::newRow("sibling") << false;
    QTest::newRow("child") << true;
}

void TestTransfer::openIntoAnEmptyCollection() {
    QFETCH(bool, child);
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("Shopping list.txt"), "milk\r\nbread");
    fixture.prompter.files.enqueue(dir.filePath("Shopping list.txt"));
    fixture.answerNewNode(QStringLiteral("Groceries"), child);
    QString preset;
    fixture.prompter.dialogs.head() = [inner = fixture.prompter.dialogs.head(),
                                       &preset](QDialog& dialog) {
        preset = dialog.findChild<QLineEdit*>(QStringLiteral("edt1"))->text();
        return inner(dialog);
    };
    fixture.window().actions().get(Action::Open)->trigger();
    QCOMPARE(preset, QStringLiteral("Shopping list"));
    QCOMPARE(fixture.rowCount(), 1);
    const TreeNode* node = fixture.model()->root()->children.front();
    QCOMPARE(node->caption, QStringLiteral("Groceries"));
    QCOMPARE(fixture.window().documentManager()->currentId(), node->id);
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("milk\nbread"));
    QVERIFY(fixture.editor()->document()->isModified());
    QVERIFY(!fixture.editor()->isReadOnly());
    // Stored by the next save, not before.
    QVERIFY(!fixture.storedBody(node->id));
    fixture.window().documentManager()->save();
    QCOMPARE(*fixture.storedText(node->id), QStringLiteral("milk\nbread"));
}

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

void TestTransfer::pictureIsInsertedWithoutNaming() {
    QFETCH(bool, insert);
    MainWindowFixture fixture({"1:0:One"});
    fixture.putText(1, QStringLiteral("before"));
    QVERIFY(fixture.start());
    fixture.click(1);
    fixture.editor()->moveCursor(QTextCursor::End);
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("dot.bmp"), QByteArray());
    QImage(4, 3, QImage::Format_RGB32).save(dir.filePath("dot.bmp"), "BMP");
    fixture.prompter.files.enqueue(dir.filePath("dot.bmp"));
    if (!insert)
        fixture.prompter.answers.enqueue(false);
    fixture.window().actions().get(insert ? Action::InsertFile : Action::Open)->trigger();
    QVERIFY(!kinds(fixture.prompter).contains("dialog"));
    QCOMPARE(fixture.rowCount(), 1);
    const QString text = fixture.editor()->toPlainText();
    QCOMPARE(text, insert ? QStringLiteral("before") + QChar::ObjectReplacementCharacter
                          : QString(QChar::ObjectReplacementCharacter));
    QVERIFY(fixture.editor()->document()->isModified());
}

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
    QCOMPARE(fixture.editor()->toPlainText(), QString());
    QVERIFY(!fixture.editor()->document()->isModified());
    QCOMPARE(fixture.window().documentManager()->currentId(), NodeId(1));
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
    QCOMPARE(fixture.prompter.messageTexts(),
             QStringList{ReadTranslation(QStringLiteral("N1")) + QStringLiteral("\n\n") +
                         QDir::toNativeSeparators(dir.filePath(name))});
    QCOMPARE(fixture.prompter.shown[1].title, ReadTranslation(QStringLiteral("TitleError")));
    QCOMPARE(kinds(fixture.prompter), (QStringList{"openMany", "message", "dialog"}));
}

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
    QCOMPARE(fixture.prompter.messageTexts(),
             QStringList{FormatTranslation(ReadTranslation(QStringLiteral("FileBeyondLimits")),
                                           {QDir::toNativeSeparators(path), "1000000", "512"})});
    QVERIFY(fixture.prompter.messageTexts().first().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(kinds(fixture.prompter), (QStringList{"openMany", "message", "dialog"}));
    QCOMPARE(fixture.rowCount(), 1);
    QCOMPARE(fixture.editor()->document()->blockCount(), 1);
}

void TestTransfer::textWithControlCharactersOpens_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("droppedOnTheTree");
    QTest::addColumn<QString>("text");
    const QByteArray log("\x1b[31mERROR\x1b[0m disk full\r\n\x1b[32mok\x1b[0m\r\n");
    const QString logText = QStringLiteral("\x1b[31mERROR\x1b[0m disk full\n\x1b[32mok\x1b[0m\n");
    QTest::newRow("colour codes of a log") << "build.txt" << log << false << logText;
    QTest::newRow("colour codes of a log, unknown kind") << "build.log" << log << false << logText;
    QTest::newRow("colour codes of a log dropped on the tree")
        << "build.log" << log << true << logText;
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
    if (droppedOnTheTree) {
        fixture.window().fileOpening()->openCollectionFiles({path});
    } else {
        fixture.prompter.files.enqueue(path);
        fixture.window().actions().get(Action::Open)->trigger();
    }
    QCOMPARE(fixture.prompter.messageTexts(), QStringList());
    QCOMPARE(fixture.rowCount(), 1);
    QCOMPARE(fixture.editor()->toPlainText(), text);
}

void TestTransfer::utf16RefusedOnTheTreeButOpenedByTheDialog() {
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.txt");
    WriteTestFile(path, QByteArray("\xFF\xFEw\0i\0d\0e\0", 10));
    fixture.window().fileOpening()->openCollectionFiles({path});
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
    fixture.window().fileOpening()->openCollectionFiles(
        {dir.filePath("a.rtf"), dir.filePath("b.exe"), dir.filePath("c.txt")});
    QCOMPARE(kinds(fixture.prompter), (QStringList{"dialog", "message", "ask", "dialog"}));
    QCOMPARE(fixture.prompter.shown[1].text, ReadTranslation(QStringLiteral("NoSupport")));
    QCOMPARE(fixture.prompter.shown[1].title, ReadTranslation(QStringLiteral("err_Title")));
    QCOMPARE(fixture.rowCount(), 2);
    const auto& top = fixture.model()->root()->children;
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
    emit static_cast<RichTextEditor*>(fixture.editor())
        ->filesDropped({dir.filePath("a.txt"), dir.filePath("c.exe"), dir.filePath("b.csv")});
    QCOMPARE(fixture.editor()->toPlainText().simplified(), QStringLiteral("first x;y"));
    QVERIFY(fixture.prompter.shown.isEmpty());
    QCOMPARE(fixture.rowCount(), 1);
}

void TestTransfer::filesDroppedOnTheTreeAreOpened() {
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("dropped.txt"), "from outside");
    fixture.answerNewNode(QStringLiteral("dropped"), false);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("dropped.txt"))});
    // Through the window, as the platform delivers a drag from another program.
    QWindow* window = fixture.window().windowHandle();
    const QPointF at =
        fixture.treeView()->viewport()->mapTo(&fixture.window(), QPoint(5, 5)).toPointF();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(fixture.rowCount(), 1);
    QCOMPARE(fixture.editor()->toPlainText(), QStringLiteral("from outside"));
}

void TestTransfer::exportNeedsASelectedNode() {
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    fixture.window().actions().get(Action::Export)->trigger();
    QCOMPARE(fixture.prompter.messageTexts(),
             QStringList{ReadTranslation(QStringLiteral("NoNode"))});
}

void TestTransfer::exportNames_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");  // empty: the caption as offered
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("text") << "Minutes"
                          << "" << 1 << "Minutes.txt" << QByteArray("\xFF\xFE", 2);
    QTest::newRow("double extension")
        << "x"
        << "report.rtf" << 0 << "report.rtf.rtf" << QByteArray("{\\rtf1");
    QTest::newRow("a dot in the title") << "Plan 1.2"
                                        << "" << 0 << "Plan 1.2.rtf" << QByteArray("{\\rtf1");
    QTest::newRow("word gets RTF") << "Letter"
                                   << "" << 2 << "Letter.doc" << QByteArray("{\\rtf1");
    QTest::newRow("web page") << "Page"
                              << "" << 3 << "Page.htm" << QByteArray("<!DOCTYPE");
}

void TestTransfer::exportNames() {
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(int, entry);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    MainWindowFixture fixture({"1:0:" + caption});
    fixture.putText(1, QStringLiteral("exported words"));
    QVERIFY(fixture.start());
    fixture.click(1);
    QTemporaryDir dir;
    fixture.prompter.files.enqueue(dir.filePath(typed.isEmpty() ? caption : typed));
    fixture.prompter.saveFilters.enqueue(entry);
    fixture.window().actions().get(Action::Export)->trigger();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(ReadTestFile(dir.filePath(written)).startsWith(start));
    QVERIFY(fixture.prompter.messageTexts().isEmpty());
}

void TestTransfer::exportTextFollowsUseUnicode_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QByteArray>("bytes");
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
    QVERIFY(fixture.start(setting));
    fixture.click(1);
    QTemporaryDir dir;
    fixture.prompter.files.enqueue(dir.filePath("Cafe"));
    fixture.prompter.saveFilters.enqueue(1);
    fixture.window().actions().get(Action::Export)->trigger();
    QCOMPARE(ReadTestFile(dir.filePath("Cafe.txt")), bytes);
}

void TestTransfer::exportTwoPicturesGiveTwoBulletFiles() {
    MainWindowFixture fixture({"1:0:Album"});
    QVERIFY(fixture.start());
    fixture.click(1);
    QTextDocument* doc = fixture.editor()->document();
    QTextCursor cursor(doc);
    for (const auto& [name, colour] : {std::pair{"red.png", Qt::red}, {"blue.png", Qt::blue}}) {
        DocumentStream::AddPicture(*doc, QLatin1String(name), pngBytes(8, 6, colour));
        QTextImageFormat format;
        format.setName(QLatin1String(name));
        cursor.insertImage(format);
        cursor.insertText(QStringLiteral(" "));
    }
    QTemporaryDir dir;
    fixture.prompter.files.enqueue(dir.filePath("Album"));
    fixture.prompter.saveFilters.enqueue(3);
    fixture.window().actions().get(Action::Export)->trigger();
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 3);
    QVERIFY(files.removeOne(QStringLiteral("Album.htm")));
    for (const QString& file : files)
        QVERIFY2(file.startsWith(QLatin1String("bullet")), qPrintable(file));
    QVERIFY(ReadTestFile(dir.filePath("Album.htm")).contains("<title>Album</title>"));
}

void TestTransfer::exportFailureSaysSaveFail() {
    MainWindowFixture fixture({"1:0:One"});
    QVERIFY(fixture.start());
    fixture.click(1);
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
