#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/OpenCollection.h"
#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "documents/PasswordHash.h"
#include "documents/ui/DocumentManager.h"
#include "store/CollectionModel.h"
#include "store/SqliteDb.h"
#include "support/MainWindowFixture.h"
#include "support/NewNodePlacements.h"
#include "tree/TreeCommands.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// Tree, in the loader's order: 1(4(6) 3) 2 5
const QStringList kRows{"1:0:one", "2:0:two", "3:1:three", "4:1:four", "5:0:five", "6:4:six"};

int dialogsShown(const ScriptedPrompter& prompter, const QString& name) {
    int count = 0;
    for (const auto& shown : prompter.shown)
        count += shown.kind == QLatin1String("dialog") && shown.title == name;
    return count;
}

// The viewport point at x over the node's row.
QPoint over(MainWindowFixture& f, NodeId id, int x) {
    f.treeView()->scrollTo(f.model()->indexOf(f.node(id)));
    const QRect rect = f.treeView()->visualRect(f.model()->indexOf(f.node(id)));
    return QPoint(x, rect.center().y());
}

}  // namespace

class TestTreeCommands : public QObject {
    Q_OBJECT
public:
    // Captions sort as the system's locale does, and these tests expect the English order that a
    // C system sorts by too. Set before the application first reads the locale, so the tests do
    // not depend on the locale they were started under.
    static void initMain() { qputenv("LC_ALL", "C.UTF-8"); }

private slots:
    void newNode_data();
    void newNode();
    void deletingTheOpenDocumentDropsItsChanges();
    void renameToABlankCaptionIsRefused_data();
    void renameToABlankCaptionIsRefused();
    void mouseOnTheTree_data();
    void mouseOnTheTree();
    void deepLabelsAreNeverCutShort();
    void deepChainOpensDownToTheLimit();
    void keyboard();
    void heldArrowChangesTheNodeOnceAtTheRealRelease();
    void shiftF10OpensThePopupForTheSelectedNode_data();
    void shiftF10OpensThePopupForTheSelectedNode();
    void newFromClipboard();
    void treeItemsRunTheTreeCommands();
};

void TestTreeCommands::newNode_data() {
    AddNewNodePlacementRows(kRows);
}

void TestTreeCommands::newNode() {
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(bool, child);
    MainWindowFixture f(rows);
    if (current)
        f.putText(current, "old");
    QVERIFY(f.start());
    if (current) {
        f.click(current);
        QTest::keyClicks(f.editor(), "edit");
        f.prompter.answers.enqueue(false);                 // do not store into the node
        f.prompter.choices.enqueue(Prompter::Answer::No);  // nor into a file
    }
    f.answerNewNode("fresh", child);
    f.window().actions().get(Action::NewNode)->trigger();
    QTEST(f.shape(), "shape");
    const NodeId id = rows.isEmpty() ? 1 : 7;
    QCOMPARE(f.window().collection().documents().currentId(), id);
    QCOMPARE(f.model()->nodeAt(f.treeView()->currentIndex())->id, id);
    QCOMPARE(f.captionOf(id), QStringLiteral("fresh"));
    QVERIFY(!f.storedBody(id));
    QVERIFY(f.editor()->toPlainText().isEmpty());
    QVERIFY(!f.editor()->isReadOnly());
    if (current)
        QCOMPARE(*f.storedText(current), QStringLiteral("old"));
}

void TestTreeCommands::deletingTheOpenDocumentDropsItsChanges() {
    MainWindowFixture f(kRows);
    f.putText(4, "four's text");
    f.putText(5, "five's text");
    QVERIFY(f.start());
    f.click(4);
    QTest::keyClicks(f.editor(), "unsaved");
    f.prompter.answers.enqueue(true);  // delete: yes
    f.window().actions().get(Action::DeleteNode)->trigger();
    QCOMPARE(f.shape(), QStringLiteral("1(3) 2 5"));
    QVERIFY(!f.storedBody(4));
    QVERIFY(!f.storedBody(6));
    // Only the deletion was asked; the newly selected node's document is shown.
    QCOMPARE(f.prompter.shown.size(), 1);
    const int now = f.model()->nodeAt(f.treeView()->currentIndex())->id;
    QCOMPARE(f.window().collection().documents().currentId(), now);
    QVERIFY(!f.editor()->toPlainText().contains(QLatin1String("unsaved")));
    QVERIFY(!f.storedBody(now) || !f.storedText(now)->contains(QLatin1String("unsaved")));
}

void TestTreeCommands::renameToABlankCaptionIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("tab and blank") << "\t ";
}

// As the new-node dialog does: the same warning, and the node keeps its caption.
void TestTreeCommands::renameToABlankCaptionIsRefused() {
    QFETCH(QString, typed);
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    f.treeView()->setCurrentIndex(f.model()->indexOf(f.node(2)));
    f.window().findChild<QAction*>("Rename1")->trigger();
    auto* label = f.treeView()->findChild<QLineEdit*>();
    QVERIFY(label);
    label->setText(typed);
    QTest::keyClick(label, Qt::Key_Return);
    QTRY_COMPARE(
        f.prompter.messageTexts(),
        QStringList{QStringLiteral("The caption must not be empty. Please enter a caption.")});
    QCOMPARE(f.prompter.shown.first().title, ReadTranslation(QStringLiteral("Hint")));
    QCOMPARE(f.prompter.shown.first().icon, Prompter::Icon::Warning);
    QCOMPARE(f.captionOf(2), QStringLiteral("two"));
    QCOMPARE(f.node(2)->caption, QStringLiteral("two"));
}

void TestTreeCommands::mouseOnTheTree_data() {
    // Clicks in order: "R3" a right click on node 3, "L5" a left click on node 5. Node 5 is
    // protected; its prompt is answered with the right password.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<NodeId>("current");  // the node whose document is open afterwards
    QTest::addColumn<NodeId>("context");  // the last popup menu's node, 0: no popup
    QTest::addColumn<int>("prompts");     // password prompts shown
    QTest::newRow("right click chooses only the popup's node")
        << "R3" << NodeId(1) << NodeId(3) << 0;
    QTest::newRow("left click opens") << "L3" << NodeId(3) << NodeId(0) << 0;
    QTest::newRow("left click after a right click opens, never renames")
        << "R3 L3" << NodeId(3) << NodeId(3) << 0;
    QTest::newRow("protected node after a right click: one prompt")
        << "R5 L5" << NodeId(5) << NodeId(5) << 1;
}

void TestTreeCommands::mouseOnTheTree() {
    QFETCH(QString, clicks);
    MainWindowFixture f(kRows);
    f.putText(1, "first");
    f.putText(5, "fifth");
    f.setPassword(5, HashPassword("pw"));
    QVERIFY(f.start());  // opens node 1's branch, which has no password
    f.click(1);
    f.answerPassword(QString("pw"));
    QSignalSpy popups(&f.window().collection().treeCommands(), &TreeCommands::popupAboutToShow);
    QWidget* viewport = f.treeView()->viewport();
    for (const QString& click : clicks.split(QLatin1Char(' '))) {
        const NodeId id = click.mid(1).toLongLong();
        const QPoint at =
            over(f, id, f.treeView()->visualRect(f.model()->indexOf(f.node(id))).center().x());
        if (click.startsWith(QLatin1Char('R'))) {
            // The popup menu runs its own loop; it is closed as a user would leave it.
            QTimer::singleShot(0, [] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
            QTest::mouseClick(viewport, Qt::RightButton, {}, at);
            // The platform follows a right press with a context menu request.
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &request);
        } else {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        }
        // Long enough for a click on a selected node to have started renaming.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }
    QFETCH(NodeId, current);
    QCOMPARE(f.window().collection().documents().currentId(), current);
    // The highlighted node is the one in the editor.
    QCOMPARE(f.model()->nodeAt(f.treeView()->currentIndex())->id, current);
    QTEST(popups.isEmpty() ? NodeId(0) : popups.last().first().value<NodeId>(), "context");
    QTEST(dialogsShown(f.prompter, "FrmInpwd"), "prompts");
    QVERIFY(!f.treeView()->findChild<QLineEdit*>());
}

void TestTreeCommands::deepLabelsAreNeverCutShort() {
    QStringList rows{"1:0:top"};
    for (int id = 2; id <= 12; ++id)
        rows << QStringLiteral("%1:%2:a rather long caption on level %1").arg(id).arg(id - 1);
    MainWindowFixture f(rows);
    QVERIFY(f.start());
    f.treeView()->expandAll();
    const QModelIndex deepest = f.model()->indexOf(f.node(12));
    QCOMPARE(f.treeView()->textElideMode(), Qt::ElideNone);
    QCOMPARE(f.model()->data(deepest, Qt::ToolTipRole).toString(),
             QStringLiteral("a rather long caption on level 12"));
    // The column is wide enough for the deepest caption, and a scroll bar reaches it.
    QTRY_VERIFY(f.treeView()->columnWidth(0) >=
                f.treeView()->visualRect(deepest).left() +
                    f.treeView()->fontMetrics().horizontalAdvance(
                        QStringLiteral("a rather long caption on level 12")));
    QVERIFY(f.treeView()->horizontalScrollBar()->maximum() > 0);
}

void TestTreeCommands::deepChainOpensDownToTheLimit() {
    // A chain far deeper than the view can lay out open, children with lower IDs than parents.
    const int depth = 30000;
    MainWindowFixture f;
    {
        SqliteDb db(f.folder.dataFile(), SqliteDb::Mode::ReadWrite);
        Transaction transaction(db);
        Statement insert = db.prepare("INSERT INTO Node (ID, PID, Caption) VALUES (?1, ?2, 'n')");
        for (int level = 1; level <= depth; ++level)
            insert.bind(1, depth + 1 - level).bind(2, level == 1 ? 0 : depth + 2 - level).run();
        transaction.commit();
    }
    QVERIFY(f.start());
    QCOMPARE(f.model()->nodeCount(), depth);
    f.window().actions().get(Action::FullExpand)->trigger();
    const int limit = TreeCommands::kMaxExpandDepth;
    const auto atLevel = [&](int level) { return f.model()->indexOf(f.node(depth + 1 - level)); };
    QVERIFY(f.treeView()->isExpanded(atLevel(1)));
    QVERIFY(f.treeView()->isExpanded(atLevel(limit)));
    QVERIFY(!f.treeView()->isExpanded(atLevel(limit + 1)));
    QCOMPARE(f.prompter.messageTexts(),
             QStringList{QStringLiteral("Full Expand opened the tree down to level %1. The "
                                        "branches below it are deeper than the tree can show; "
                                        "open them one level at a time.")
                             .arg(limit)});
    f.treeView()->scrollTo(atLevel(limit + 1));
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
}

void TestTreeCommands::keyboard() {
    MainWindowFixture f(kRows);
    f.putText(3, "three's text");
    QVERIFY(f.start());
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.click(2);
    f.treeView()->setFocus();
    // Releasing Up or Down changes the node; other keys that move the selection do not.
    QTest::keyClick(f.treeView(), Qt::Key_Up);
    QCOMPARE(f.window().collection().documents().currentId(), 3);
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("three's text"));
    QTest::keyClick(f.treeView(), Qt::Key_Home);
    QCOMPARE(f.model()->nodeAt(f.treeView()->currentIndex())->id, 1);
    QCOMPARE(f.window().collection().documents().currentId(), 3);
    // Del deletes from the tree only.
    f.editor()->setFocus();
    QTest::keyClick(f.editor(), Qt::Key_Delete);
    QVERIFY(f.prompter.shown.isEmpty());
    f.treeView()->setFocus();
    f.prompter.answers.enqueue(false);
    QTest::keyClick(f.treeView(), Qt::Key_Delete);
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Delete Node"));
}

void TestTreeCommands::heldArrowChangesTheNodeOnceAtTheRealRelease() {
    MainWindowFixture f(kRows);
    f.setPassword(4, HashPassword("pw"));  // passed on the way: never asked for
    QVERIFY(f.start());
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.click(1);
    f.treeView()->setFocus();
    QSignalSpy changes(&f.window().collection().documents(), &DocumentManager::currentChanged);
    // Holding Down from one over four to three: the keyboard repeats press and release.
    const auto send = [&f](QEvent::Type type, bool repeated) {
        QKeyEvent key(type, Qt::Key_Down, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(f.treeView(), &key);
    };
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
    QCOMPARE(f.model()->nodeAt(f.treeView()->currentIndex())->id, 3);
    QCOMPARE(changes.count(), 0);
    send(QEvent::KeyRelease, false);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(f.window().collection().documents().currentId(), 3);
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestTreeCommands::shiftF10OpensThePopupForTheSelectedNode_data() {
    QTest::addColumn<bool>("treeFocused");
    QTest::newRow("tree") << true;
    QTest::newRow("editor") << false;
}

void TestTreeCommands::shiftF10OpensThePopupForTheSelectedNode() {
    QFETCH(bool, treeFocused);
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.click(2);
    QWidget* focused = treeFocused ? static_cast<QWidget*>(f.treeView()) : f.editor();
    focused->setFocus();
    QSignalSpy popups(&f.window().collection().treeCommands(), &TreeCommands::popupAboutToShow);
    QString shownMenu;
    // The menu runs its own event loop; this closes it from there, and dies with the test.
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, [&shownMenu] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shownMenu = popup->objectName();
            popup->close();
        }
    });
    closer.start(0);
    QTest::keyClick(focused, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(popups.count(), treeFocused ? 1 : 0);
    QCOMPARE(shownMenu, treeFocused ? QStringLiteral("pm1") : QString());
    if (treeFocused)
        QCOMPARE(popups.first().first().value<NodeId>(), NodeId(2));
}

void TestTreeCommands::newFromClipboard() {
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted text"));
    f.answerNewNode("from clipboard", false);
    f.window().findChild<QAction*>("btn3Action")->trigger();
    QCOMPARE(f.window().collection().documents().currentId(), 7);
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("pasted text"));
    f.prompter.answers.enqueue(true);
    f.click(2);
    QCOMPARE(*f.storedText(7), QStringLiteral("pasted text"));
}

// The tree's items in the window reach the tree commands; what each command does is tested in
// tests/tree.
void TestTreeCommands::treeItemsRunTheTreeCommands() {
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    TreeCommands& commands = f.window().collection().treeCommands();
    ActionRegistry& actions = f.window().actions();
    // Paste Node is offered only while a cut node waits.
    QAction* paste = actions.get(Action::PasteNode);
    QVERIFY(!paste->isEnabled());
    commands.beginPopup(4);
    f.window().findChild<QAction*>("Cut1")->trigger();
    commands.endPopup();
    QVERIFY(paste->isEnabled());
    commands.beginPopup(2);
    paste->trigger();
    commands.endPopup();
    QVERIFY(!paste->isEnabled());
    QCOMPARE(f.shape(), QStringLiteral("1(3) 4(6) 2 5"));
    f.window().findChild<QAction*>("Exp1")->trigger();
    QVERIFY(f.treeView()->isExpanded(f.model()->indexOf(f.node(4))));
    f.window().findChild<QAction*>("s1")->trigger();
    QVERIFY(!f.treeView()->isExpanded(f.model()->indexOf(f.node(4))));
    f.window().findChild<QAction*>("Stroe1")->trigger();
    QCOMPARE(f.shape(), QStringLiteral("5 4(6) 1(3) 2"));
    f.prompter.answers.enqueue(true);
    commands.beginPopup(2);
    actions.get(Action::DeleteNode)->trigger();
    commands.endPopup();
    QCOMPARE(f.rowCount(), 5);
    f.treeView()->setCurrentIndex(f.model()->indexOf(f.node(5)));
    f.window().findChild<QAction*>("Rename1")->trigger();
    QVERIFY(f.treeView()->findChild<QLineEdit*>());
}

QTEST_MAIN(TestTreeCommands)
#include "tst_treecommands.moc"
