#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "dragdrop/DropWindow.h"
#include "support/MainWindowFixture.h"

namespace {

const QStringList kRows{"1:0:Inbox", "2:0:Archive"};

// Drops text on the drop window as the desktop would.
void dropText(DropWindow& window, const QString& text) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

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
};

void TestDropWindow::floatsAtTheTopRight() {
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
    QCOMPARE(qRound(window->windowOpacity() * 255), 180);
    window->move(5, 400);
    window->hide();
    window->show();
    QCOMPARE(window->pos(), DropWindow::PlaceOn(window->screen()->geometry()));
}

void TestDropWindow::textGoesWhereTheUserChooses_data() {
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("newNodeGiven");
    QTest::addColumn<bool>("landsInNewNode");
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
    f.window().hide();  // in the tray
    f.prompter.dialogs.enqueue(answer(create ? QDialog::Accepted : QDialog::Rejected));
    if (newNodeGiven)
        f.answerNewNode(QStringLiteral("Dropped"), false);

    dropText(*f.window().dropWindow(), QStringLiteral("  from the browser\n"));
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.prompter.shown.value(0).title, QStringLiteral("FrmDragText"));
    QCOMPARE(f.rowCount(), landsInNewNode ? 3 : 2);
    QCOMPARE(f.editor()->toPlainText(), landsInNewNode
                                            ? QStringLiteral("  from the browser\n")
                                            : QStringLiteral("Inbox text.   from the browser\n"));
}

void TestDropWindow::singleByteTextWithoutUnicode() {
    MainWindowFixture f(kRows);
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
    QCOMPARE(f.window().dropWindow()->droppedFiles(), files);
    QCOMPARE(presets, (QStringList{"second", "first"}));
    QCOMPARE(f.rowCount(), 4);
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("text of first.txt"));
}

void TestDropWindow::viewItemShowsAndHidesIt() {
    MainWindowFixture f(kRows);
    QVERIFY(f.start("ShowDragWindow=0\n"));
    DropWindow* window = f.window().dropWindow();
    QVERIFY(!window->isVisible());
    QAction* item = f.window().actions().get(Action::ShowDropWindow);
    item->setChecked(true);
    QVERIFY(window->isVisible());
    item->setChecked(false);
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestDropWindow)
#include "tst_dropwindow.moc"
