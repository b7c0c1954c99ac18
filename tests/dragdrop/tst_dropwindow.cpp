/*
 * Checks the DropWindow floating beside the main window through MainWindowFixture, whose prompter
 * replays queued dialog results and records the boxes shown. Text dropped on it raises the
 * "FrmDragText" question: accepted creates a new node for the text, rejected inserts it at the
 * editor's cursor. Dropped files each open as a new named node in drop order. The tests also cover
 * placement and window flags, the view item that toggles it, holding drops until a window-modal
 * box closes, and restoring a minimised main window when no tray exists.
 */
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "dragdrop/DropWindow.h"
#include "support/MainWindowFixture.h"

namespace {

// Two starting rows, so the row count begins at 2.
const QStringList kRows{"1:0:Inbox", "2:0:Archive"};

// Drops text on the drop window as the desktop would.
void dropText(DropWindow& window, const QString& text) {
    // Enter is sent before drop as the desktop does; neither result is checked here.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

// A scripted dialog answer that ignores the dialog and returns the code as an int.
std::function<int(QDialog&)> answer(QDialog::DialogCode code) {
    return [code](QDialog&) { return int(code); };
}

}  // namespace

class TestDropWindow : public QObject {
    Q_OBJECT
private slots:
    void floatsAtTheTopRight();
    void textGoesWhereTheUserChooses_data();
    void textGoesWhereTheUserChooses();
    void singleByteTextWithoutUnicode();
    void droppedFilesOpenAsNewNodesInOrder();
    void viewItemShowsAndHidesIt();
    void dropsWaitForAnOpenBox_data();
    void dropsWaitForAnOpenBox();
    void minimisedWindowComesBackWithoutATray_data();
    void minimisedWindowComesBackWithoutATray();
};

void TestDropWindow::floatsAtTheTopRight() {
    // The x offset is an eighth of the screen width: 1280 − 160 = 1120, and 1920 + 1000 − 125; y
    // is 30 on both screens.
    QCOMPARE(DropWindow::PlaceOn(QRect(0, 0, 1280, 800)), QPoint(1120, 30));
    QCOMPARE(DropWindow::PlaceOn(QRect(1920, 0, 1000, 700)), QPoint(1920 + 1000 - 125, 30));
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    DropWindow* window = f.window().dropWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(32, 32));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::Tool) && flags.testFlag(Qt::FramelessWindowHint) &&
            flags.testFlag(Qt::WindowStaysOnTopHint));
    // Opacity is stored as a fraction; 180/255 rounds back to 180.
    QCOMPARE(qRound(window->windowOpacity() * 255), 180);
    // After being moved away and re-shown, the window must return to PlaceOn's spot for its
    // screen.
    window->move(5, 400);
    window->hide();
    window->show();
    QCOMPARE(window->pos(), DropWindow::PlaceOn(window->screen()->geometry()));
}

void TestDropWindow::textGoesWhereTheUserChooses_data() {
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("newNodeGiven");
    QTest::addColumn<bool>("landsInNewNode");
    // An accepted question means create and a rejected one means insert; cancelling the new-node
    // name makes the text fall back to insertion in the current node.
    QTest::newRow("insert") << false << false << false;
    QTest::newRow("create") << true << true << true;
    QTest::newRow("create, new node cancelled") << true << false << false;
}

void TestDropWindow::textGoesWhereTheUserChooses() {
    QFETCH(bool, create);
    QFETCH(bool, newNodeGiven);
    QFETCH(bool, landsInNewNode);
    MainWindowFixture f(kRows);
    f.putText(1, QStringLiteral("Inbox text. "));
    QVERIFY(f.start());
    f.click(1);
    f.editor()->moveCursor(QTextCursor::End);
    // Hidden first so the test can show that a drop brings it back.
    f.window().hide();  // in the tray
    f.prompter.dialogs.enqueue(answer(create ? QDialog::Accepted : QDialog::Rejected));
    if (newNodeGiven)
        f.answerNewNode(QStringLiteral("Dropped"), false);

    dropText(*f.window().dropWindow(), QStringLiteral("  from the browser\n"));
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.prompter.shown.value(0).title, QStringLiteral("FrmDragText"));
    QCOMPARE(f.rowCount(), landsInNewNode ? 3 : 2);
    // The dropped text keeps its leading spaces and final newline.
    QCOMPARE(f.editor()->toPlainText(), landsInNewNode
                                            ? QStringLiteral("  from the browser\n")
                                            : QStringLiteral("Inbox text.   from the browser\n"));
}

void TestDropWindow::singleByteTextWithoutUnicode() {
    MainWindowFixture f(kRows);
    // Without Unicode, é and € survive but Ω becomes '?'.
    QVERIFY(f.start("UseUnicode=0\n"));
    f.click(2);
    f.prompter.dialogs.enqueue(answer(QDialog::Rejected));
    dropText(*f.window().dropWindow(), QStringLiteral("café € Ω"));
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("café € ?"));
}

void TestDropWindow::droppedFilesOpenAsNewNodesInOrder() {
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    QTemporaryDir dir;
    QStringList files;
    // Files are named in reverse alphabetical order so that drop order, not name, is seen to
    // decide node order.
    for (const char* name : {"second.txt", "first.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("text of ") + name);
        files << file.fileName();
    }
    // Each file asks for its node's name, preset with the file's.
    QStringList presets;
    for (int i = 0; i < 2; ++i)
        f.prompter.dialogs.enqueue([&presets](QDialog& dialog) {
            // The name field "edt1" must be preset with the file name without its extension.
            presets << dialog.findChild<QLineEdit*>(QStringLiteral("edt1"))->text();
            dialog.accept();
            return dialog.result();
        });
    f.prompter.answers.enqueue(true);  // store the first before the second opens
    f.window().hide();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1])});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window().dropWindow(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window().dropWindow(), &drop);

    QVERIFY(f.window().isVisible());
    // Two new nodes give 4 rows; the editor shows the file opened last.
    QCOMPARE(f.window().dropWindow()->droppedFiles(), files);
    QCOMPARE(presets, (QStringList{"second", "first"}));
    QCOMPARE(f.rowCount(), 4);
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("text of first.txt"));
}

void TestDropWindow::viewItemShowsAndHidesIt() {
    MainWindowFixture f(kRows);
    // Starting with ShowDragWindow=0 leaves it hidden; the view item's checked state shows and
    // hides it.
    QVERIFY(f.start("ShowDragWindow=0\n"));
    DropWindow* window = f.window().dropWindow();
    QVERIFY(!window->isVisible());
    QAction* item = f.window().actions().get(Action::ShowDropWindow);
    item->setChecked(true);
    QVERIFY(window->isVisible());
    item->setChecked(false);
    QVERIFY(!window->isVisible());
}

void TestDropWindow::dropsWaitForAnOpenBox_data() {
    QTest::addColumn<bool>("text");
    QTest::newRow("files") << false;
    QTest::newRow("text") << true;
}

// A box open on the main window (a question in the middle of a command) does not refuse the
// drop; what was dropped is handed on once the box has closed, never under it.
void TestDropWindow::dropsWaitForAnOpenBox() {
    QFETCH(bool, text);
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    f.click(1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("later.txt"));
    {
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write("text of later.txt");
    }
    if (text)
        f.prompter.dialogs.enqueue(answer(QDialog::Rejected));  // Insert
    else
        f.answerNewNode(QStringLiteral("later"), false);

    // A window-modal box on the main window stands in for a question asked mid-command.
    QDialog box(&f.window());
    box.setWindowModality(Qt::WindowModal);
    box.show();
    QVERIFY(QGuiApplication::modalWindow());
    QMimeData data;
    if (text)
        data.setText(QStringLiteral("dropped meanwhile"));
    else
        data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window().dropWindow(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window().dropWindow(), &drop);
    // The drop is accepted at once even though the box is open.
    QVERIFY(drop.isAccepted());
    QCoreApplication::processEvents();
    // Even after pending events run, no question is shown and no node is added while the box stays
    // open.
    QCOMPARE(f.prompter.shown.size(), 0);
    QCOMPARE(f.rowCount(), 2);

    box.reject();
    // QTRY waits because the hand-on happens through the event loop after the box closes.
    QTRY_COMPARE(f.prompter.shown.size(), 1);
    if (text)
        QVERIFY(f.editor()->toPlainText().endsWith(QStringLiteral("dropped meanwhile")));
    else
        QTRY_COMPARE(f.rowCount(), 3);
}

void TestDropWindow::minimisedWindowComesBackWithoutATray_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Open/Hide") << "menu";
    QTest::newRow("double click") << "double click";
    QTest::newRow("drop") << "drop";
}

// Without a tray Open/Hide minimises the window; the same item, a double click on the drop
// window and a drop on it bring it back.
void TestDropWindow::minimisedWindowComesBackWithoutATray() {
    QFETCH(QString, how);
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    // With the tray reported unavailable, Open/Hide minimises instead of hiding.
    f.window().setTrayAvailable([] { return false; });
    f.click(1);
    DropWindow* window = f.window().dropWindow();
    // "Show1" is the object name of the Open/Hide item in the drop window's menu.
    QAction* openHide = window->menu()->findChild<QAction*>(QStringLiteral("Show1"));
    QVERIFY(openHide);
    openHide->trigger();
    QCoreApplication::processEvents();
    QVERIFY(f.window().isVisible());
    QVERIFY(f.window().isMinimized());

    if (how == QLatin1String("menu")) {
        openHide->trigger();
    } else if (how == QLatin1String("double click")) {
        QTest::mouseDClick(window, Qt::LeftButton);
    } else {
        // The drop path first asks the text question, so a rejected answer is queued, which
        // inserts the text.
        f.prompter.dialogs.enqueue(answer(QDialog::Rejected));
        dropText(*window, QStringLiteral("back"));
    }
    QCoreApplication::processEvents();
    QVERIFY(f.window().isVisible());
    QVERIFY(!f.window().isMinimized());
}

QTEST_MAIN(TestDropWindow)
#include "tst_dropwindow.moc"
