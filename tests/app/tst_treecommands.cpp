#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "config/Translation.h"
#include "documents/PasswordHash.h"
#include "documents/ui/DocumentManager.h"
#include "store/CollectionModel.h"
#include "store/SqliteDb.h"
#include "support/MainWindowFixture.h"
#include "tree/NewNodeDialog.h"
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
    void newNodeDialogRefusesBlankCaptions();
    void newNode_data();
    void newNode();
    void newNodeFromPopupUsesTheContextNode();
    void deleteAsksTheGateThenTheUser_data();
    void deleteAsksTheGateThenTheUser();
    void deletingTheOpenDocumentDropsItsChanges();
    void renameStoresAsTypedAfterTheGate();
    void renameToABlankCaptionIsRefused_data();
    void renameToABlankCaptionIsRefused();
    void cutAndPaste_data();
    void cutAndPaste();
    void cutWithoutNodeAndDeletedCut();
    void mouseOnTheTree_data();
    void mouseOnTheTree();
    void selectionStaysInSightAfterADeletion();
    void deepLabelsAreNeverCutShort();
    void dragRule_data();
    void dragRule();
    void fullExpandAsksEachProtectedBranch();
    void passwordIsAskedBeforeANodeOpens_data();
    void passwordIsAskedBeforeANodeOpens();
    void deepChainOpensDownToTheLimit();
    void sortIsShownOnlyAndFollowsRenames();
    void startupExpandsOnlyOpenRoots();
    void keyboard();
    void heldArrowChangesTheNodeOnceAtTheRealRelease();
    void shiftF10OpensThePopupForTheSelectedNode_data();
    void shiftF10OpensThePopupForTheSelectedNode();
    void newFromClipboard();
    void renameRefusedNeverOpensTheEditor();
};

void TestTreeCommands::newNodeDialogRefusesBlankCaptions() {
    TempProgramFolder folder;
    Translation::SetLanguageFile(folder.paths().languageFile("English(US)"));
    ScriptedPrompter prompter;
    NewNodeDialog dialog(prompter, nullptr);
    auto* captionEdit = dialog.findChild<QLineEdit*>("edt1");
    QCOMPARE(captionEdit->text(), QStringLiteral("New Document"));
    captionEdit->setText("   ");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(prompter.messageTexts(),
             QStringList{QStringLiteral("The caption must not be empty. Please enter a caption.")});
    captionEdit->setText("  spaced  ");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.caption(), QStringLiteral("  spaced  "));
    QCOMPARE(dialog.placement(), NewNodeDialog::SiblingNode);
    NewNodeDialog preset(prompter, nullptr, "file.txt");
    QCOMPARE(preset.caption(), QStringLiteral("file.txt"));
}

void TestTreeCommands::newNode_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("child");
    QTest::addColumn<QString>("shape");  // the new node is 7, or 1 in an empty collection
    QTest::newRow("child goes first") << kRows << 1 << true << "1(7 4(6) 3) 2 5";
    QTest::newRow("sibling of top-level goes last") << kRows << 2 << false << "1(4(6) 3) 2 5 7";
    QTest::newRow("sibling of a child") << kRows << 4 << false << "1(7 4(6) 3) 2 5";
    QTest::newRow("no current node, child") << kRows << 0 << true << "1(4(6) 3) 2 5 7";
    QTest::newRow("empty collection") << QStringList() << 0 << false << "1";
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
    QCOMPARE(f.window().documentManager()->currentId(), id);
    QCOMPARE(f.model()->nodeAt(f.treeView()->currentIndex())->id, id);
    QCOMPARE(f.captionOf(id), QStringLiteral("fresh"));
    QVERIFY(!f.storedBody(id));
    QVERIFY(f.editor()->toPlainText().isEmpty());
    QVERIFY(!f.editor()->isReadOnly());
    if (current)
        QCOMPARE(*f.storedText(current), QStringLiteral("old"));
}

void TestTreeCommands::newNodeFromPopupUsesTheContextNode() {
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    f.click(2);
    f.answerNewNode("under five", true);
    f.window().treeCommands()->beginPopup(5);
    f.window().actions().get(Action::NewNode)->trigger();
    f.window().treeCommands()->endPopup();
    QCOMPARE(f.pidOf(7), NodeId(5));
    // The dialog cancelled: nothing is added.
    f.window().actions().get(Action::NewNode)->trigger();
    QCOMPARE(f.rowCount(), 7);
}

void TestTreeCommands::deleteAsksTheGateThenTheUser_data() {
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("right password, yes") << std::optional<QString>("pw") << true << 2;
    QTest::newRow("right password, no") << std::optional<QString>("pw") << false << 6;
    QTest::newRow("wrong password") << std::optional<QString>("PW") << true << 6;
    QTest::newRow("cancelled") << std::optional<QString>() << true << 6;
}

void TestTreeCommands::deleteAsksTheGateThenTheUser() {
    QFETCH(std::optional<QString>, typed);
    QFETCH(bool, answer);
    MainWindowFixture f(kRows);
    f.setPassword(1, HashPassword("pw"));
    QVERIFY(f.start());
    f.click(2);
    f.answerPassword(typed);
    f.prompter.answers.enqueue(answer);
    f.window().treeCommands()->beginPopup(1);
    f.window().actions().get(Action::DeleteNode)->trigger();
    f.window().treeCommands()->endPopup();
    QTEST(f.rowCount(), "rowsLeft");
    QCOMPARE(f.model()->nodeCount(), f.rowCount());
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
    QCOMPARE(f.window().documentManager()->currentId(), now);
    QVERIFY(!f.editor()->toPlainText().contains(QLatin1String("unsaved")));
    QVERIFY(!f.storedBody(now) || !f.storedText(now)->contains(QLatin1String("unsaved")));
}

void TestTreeCommands::renameStoresAsTypedAfterTheGate() {
    MainWindowFixture f(kRows);
    f.setPassword(3, HashPassword("pw"));
    QVERIFY(f.start());
    TreeCommands* commands = f.window().treeCommands();
    QVERIFY(commands->mayRename(2));
    QVERIFY(f.prompter.shown.isEmpty());
    f.answerPassword(QString("wrong"));
    QVERIFY(!commands->mayRename(3));
    f.answerPassword(QString("pw"));
    QVERIFY(commands->mayRename(3));
    f.model()->setData(f.model()->indexOf(f.node(3)), "  new name ", Qt::EditRole);
    QCOMPARE(f.captionOf(3), QStringLiteral("  new name "));
    QCOMPARE(f.node(3)->caption, QStringLiteral("  new name "));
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

void TestTreeCommands::cutAndPaste_data() {
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<NodeId>("pid");
    QTest::newRow("onto top-level") << 4 << 2 << "1(3) 4(6) 2 5" << NodeId(0);
    QTest::newRow("onto a child") << 5 << 6 << "1(4(5 6) 3) 2" << NodeId(4);
    QTest::newRow("onto its own child") << 4 << 6 << "1(4(6) 3) 2 5" << NodeId(1);
    QTest::newRow("onto itself") << 4 << 4 << "1(4(6) 3) 2 5" << NodeId(1);
}

void TestTreeCommands::cutAndPaste() {
    QFETCH(int, cut);
    QFETCH(int, target);
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    TreeCommands* commands = f.window().treeCommands();
    QAction* paste = f.window().actions().get(Action::PasteNode);
    QVERIFY(!paste->isEnabled());
    commands->beginPopup(cut);
    f.window().findChild<QAction*>("Cut1")->trigger();
    commands->endPopup();
    QVERIFY(paste->isEnabled());
    commands->beginPopup(target);
    paste->trigger();
    commands->endPopup();
    QVERIFY(!paste->isEnabled());
    QTEST(f.shape(), "shape");
    QTEST(f.pidOf(cut), "pid");
}

void TestTreeCommands::cutWithoutNodeAndDeletedCut() {
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    TreeCommands* commands = f.window().treeCommands();
    commands->beginPopup(0);
    f.window().findChild<QAction*>("Cut1")->trigger();
    commands->endPopup();
    QCOMPARE(f.prompter.messageTexts(),
             QStringList{QStringLiteral(
                 "No node is selected. Please select a document in the collection first.")});
    QCOMPARE(f.prompter.shown.last().title, QStringLiteral("Cut Node"));
    // A cut node deleted before the paste is never pasted.
    commands->beginPopup(6);
    f.window().findChild<QAction*>("Cut1")->trigger();
    commands->endPopup();
    f.prompter.answers.enqueue(true);
    commands->beginPopup(4);
    f.window().actions().get(Action::DeleteNode)->trigger();
    commands->endPopup();
    QCOMPARE(commands->cutId(), 0);
    QVERIFY(!f.window().actions().get(Action::PasteNode)->isEnabled());
    // The question named the node it deleted.
    QCOMPARE(f.prompter.shown.last().text,
             QStringLiteral("Do you really want to delete \"four\" and all of its sub-nodes? This "
                            "cannot be undone."));
    commands->beginPopup(2);
    f.window().actions().get(Action::PasteNode)->trigger();
    commands->endPopup();
    QCOMPARE(f.shape(), QStringLiteral("1(3) 2 5"));
    QCOMPARE(f.rowCount(), 4);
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
    QSignalSpy popups(f.window().treeCommands(), &TreeCommands::popupAboutToShow);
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
    QCOMPARE(f.window().documentManager()->currentId(), current);
    // The highlighted node is the one in the editor.
    QCOMPARE(f.model()->nodeAt(f.treeView()->currentIndex())->id, current);
    QTEST(popups.isEmpty() ? NodeId(0) : popups.last().first().value<NodeId>(), "context");
    QTEST(dialogsShown(f.prompter, "FrmInpwd"), "prompts");
    QVERIFY(!f.treeView()->findChild<QLineEdit*>());
}

void TestTreeCommands::selectionStaysInSightAfterADeletion() {
    QStringList rows;
    for (int id = 1; id <= 300; ++id) rows << QStringLiteral("%1:0:node %1").arg(id);
    MainWindowFixture f(rows);
    QVERIFY(f.start());
    f.click(299);
    f.prompter.answers.enqueue(true);
    f.window().actions().get(Action::DeleteNode)->trigger();
    const QRect shown = f.treeView()->visualRect(f.treeView()->currentIndex());
    QVERIFY(f.treeView()->viewport()->rect().contains(shown));
    // Scrolled away first, the new selection is brought back into sight.
    f.treeView()->scrollToTop();
    f.prompter.answers.enqueue(true);
    f.window().actions().get(Action::DeleteNode)->trigger();
    QVERIFY(f.treeView()->viewport()->rect().contains(
        f.treeView()->visualRect(f.treeView()->currentIndex())));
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

void TestTreeCommands::dragRule_data() {
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<NodeId>("pid");
    QTest::newRow("top level, x=29: before") << 3 << 2 << 29 << "1(4(6)) 3 2 5" << NodeId(0);
    QTest::newRow("top level, x=30: first child") << 3 << 2 << 30 << "1(4(6)) 2(3) 5" << NodeId(2);
    QTest::newRow("level 1, x=48: before") << 5 << 4 << 48 << "1(5 4(6) 3) 2" << NodeId(1);
    QTest::newRow("level 1, x=49: first child") << 5 << 4 << 49 << "1(4(5 6) 3) 2" << NodeId(4);
}

void TestTreeCommands::dragRule() {
    QFETCH(int, dragged);
    QFETCH(int, target);
    QFETCH(int, x);
    MainWindowFixture f(kRows);
    QVERIFY(f.start());
    f.treeView()->expandAll();
    f.treeView()->setCurrentIndex(f.model()->indexOf(f.node(dragged)));
    TreeCommands* commands = f.window().treeCommands();
    QVERIFY(commands->mayDropAt(over(f, target, x)));
    commands->dropAt(over(f, target, x));
    QTEST(f.shape(), "shape");
    QTEST(f.pidOf(dragged), "pid");
    // Never onto itself or its own descendants.
    f.treeView()->expandAll();
    f.treeView()->setCurrentIndex(f.model()->indexOf(f.node(1)));
    QVERIFY(!commands->mayDropAt(over(f, 1, 60)));
    QVERIFY(!commands->mayDropAt(over(f, 6, 60)));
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

void TestTreeCommands::fullExpandAsksEachProtectedBranch() {
    MainWindowFixture f(kRows + QStringList{"7:2:seven"});
    f.setPassword(1, HashPassword("a"));
    f.setPassword(2, HashPassword("b"));
    QVERIFY(f.start());
    f.window().findChild<QAction*>("s1")->trigger();
    QVERIFY(f.prompter.shown.isEmpty());
    f.answerPassword(QString("a"));
    f.answerPassword(std::nullopt);
    f.window().findChild<QAction*>("Exp1")->trigger();
    QCOMPARE(dialogsShown(f.prompter, "FrmInpwd"), 2);
    QVERIFY(f.treeView()->isExpanded(f.model()->indexOf(f.node(1))));
    QVERIFY(f.treeView()->isExpanded(f.model()->indexOf(f.node(4))));
    QVERIFY(!f.treeView()->isExpanded(f.model()->indexOf(f.node(2))));
    QCOMPARE(f.node(2)->image, quint8(CollectionModel::ImageCollapsed));
    QCOMPARE(f.node(1)->image, quint8(CollectionModel::ImageExpanded));
    // Each expansion asks again.
    f.treeView()->collapse(f.model()->indexOf(f.node(1)));
    f.answerPassword(QString("a"));
    f.treeView()->expand(f.model()->indexOf(f.node(1)));
    QCOMPARE(dialogsShown(f.prompter, "FrmInpwd"), 3);
    QVERIFY(f.treeView()->isExpanded(f.model()->indexOf(f.node(1))));
}

void TestTreeCommands::passwordIsAskedBeforeANodeOpens_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");  // at the prompt; empty: cancelled
    QTest::addColumn<bool>("opens");
    for (const char* how : {"branch mark", "Right", "+", "*"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, cancelled").arg(how))) << how << "" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, wrong").arg(how))) << how << "x" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, right").arg(how))) << how << "pw" << true;
    }
}

// A protected node opens only after its password: nothing under it is laid out or drawn while
// the prompt shows, and a refused or cancelled prompt leaves it closed.
void TestTreeCommands::passwordIsAskedBeforeANodeOpens() {
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    MainWindowFixture f(kRows);
    f.setPassword(1, HashPassword("pw"));
    QVERIFY(f.start());
    CollectionTreeView* view = f.treeView();
    const QModelIndex one = f.model()->indexOf(f.node(1));
    const QModelIndex three = f.model()->indexOf(f.node(3));
    QVERIFY(!view->isExpanded(one));
    bool shownDuringPrompt = true;
    f.prompter.dialogs.enqueue([&](QDialog& dialog) {
        shownDuringPrompt = view->isExpanded(one) || view->visualRect(three).isValid();
        if (typed.isEmpty())
            return int(QDialog::Rejected);
        dialog.findChild<QLineEdit*>(QStringLiteral("edt1"))->setText(typed);
        return int(QDialog::Accepted);
    });
    view->setCurrentIndex(one);
    view->setFocus();
    if (how == QLatin1String("branch mark")) {
        const QRect label = view->visualRect(one);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(label.left() - view->indentation() / 2, label.center().y()));
    } else {
        QTest::keyClick(view, how == QLatin1String("Right") ? Qt::Key_Right
                              : how == QLatin1String("+")   ? Qt::Key_Plus
                                                            : Qt::Key_Asterisk);
    }
    QCOMPARE(dialogsShown(f.prompter, "FrmInpwd"), 1);
    QVERIFY2(!shownDuringPrompt, "the branch opened before its password was asked");
    QCOMPARE(view->isExpanded(one), opens);
    QCOMPARE(view->visualRect(three).isValid(), opens);
    // "*" opens the whole branch; the other ways one level.
    QCOMPARE(view->isExpanded(f.model()->indexOf(f.node(4))), opens && how == QLatin1String("*"));
    // The node itself was not opened as a document by any of this.
    QCOMPARE(f.window().documentManager()->currentId(), NodeId(0));
}

void TestTreeCommands::sortIsShownOnlyAndFollowsRenames() {
    const QStringList rows{"1:0:beta", "2:0:Alpha", "3:0:alpha", "4:0:Gamma", "5:1:z", "6:1:m"};
    MainWindowFixture f(rows);
    QVERIFY(f.start());
    f.window().findChild<QAction*>("Stroe1")->trigger();
    QCOMPARE(f.shape(), QStringLiteral("3 2 1(6 5) 4"));
    f.model()->setData(f.model()->indexOf(f.node(4)), "aardvark", Qt::EditRole);
    QCOMPARE(f.shape(), QStringLiteral("4 3 2 1(6 5)"));
    f.answerNewNode("0 new", false);
    f.click(1);
    f.window().actions().get(Action::NewNode)->trigger();
    QCOMPARE(f.shape(), QStringLiteral("4 3 2 1(6 5) 7"));
    MainWindowFixture restarted;
    restarted.folder.writeFile("data/data.fnd", f.folder.readFile("data/data.fnd"));
    QVERIFY(restarted.start());
    QCOMPARE(restarted.shape(), QStringLiteral("1(6 5) 2 3 4 7"));
}

void TestTreeCommands::startupExpandsOnlyOpenRoots() {
    MainWindowFixture f(kRows);
    f.setPassword(1, HashPassword("pw"));
    QVERIFY(f.start());
    QVERIFY(f.prompter.shown.isEmpty());
    QVERIFY(!f.treeView()->isExpanded(f.model()->indexOf(f.node(1))));
    MainWindowFixture open(kRows);
    QVERIFY(open.start());
    QVERIFY(open.treeView()->isExpanded(open.model()->indexOf(open.node(1))));
    QVERIFY(!open.treeView()->isExpanded(open.model()->indexOf(open.node(4))));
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
    QCOMPARE(f.window().documentManager()->currentId(), 3);
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("three's text"));
    QTest::keyClick(f.treeView(), Qt::Key_Home);
    QCOMPARE(f.model()->nodeAt(f.treeView()->currentIndex())->id, 1);
    QCOMPARE(f.window().documentManager()->currentId(), 3);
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
    QSignalSpy changes(f.window().documentManager(), &DocumentManager::currentChanged);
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
    QCOMPARE(f.window().documentManager()->currentId(), 3);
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
    QSignalSpy popups(f.window().treeCommands(), &TreeCommands::popupAboutToShow);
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
    QCOMPARE(f.window().documentManager()->currentId(), 7);
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("pasted text"));
    f.prompter.answers.enqueue(true);
    f.click(2);
    QCOMPARE(*f.storedText(7), QStringLiteral("pasted text"));
}

void TestTreeCommands::renameRefusedNeverOpensTheEditor() {
    MainWindowFixture f(kRows);
    f.setPassword(2, HashPassword("pw"));
    QVERIFY(f.start());
    f.treeView()->setCurrentIndex(f.model()->indexOf(f.node(2)));
    f.answerPassword(QString("nope"));
    f.window().findChild<QAction*>("Rename1")->trigger();
    QVERIFY(!f.treeView()->findChild<QLineEdit*>());
    f.answerPassword(QString("pw"));
    f.window().findChild<QAction*>("Rename1")->trigger();
    QVERIFY(f.treeView()->findChild<QLineEdit*>());
}

QTEST_MAIN(TestTreeCommands)
#include "tst_treecommands.moc"
