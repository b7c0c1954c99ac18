/*
 * Drives TreeCommands through TreeFixture over a real collection file and a shown tree. Each test
 * builds its own fixture, queues the prompter's answers (passwords, yes/no, new-node captions)
 * before calling a command, and then checks the stored rows, the model's shape, the view's
 * expansion and the stub document's call log. Commands aimed at a node other than the selection
 * are bracketed by beginPopup and endPopup. Over kRows, a newly added node gets id 7.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "TreeFixture.h"
#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "documents/PasswordHash.h"
#include "store/CollectionDb.h"
#include "store/NodeTable.h"
#include "support/NewNodePlacements.h"
#include "support/TreeShape.h"
#include "tree/NewNodeDialog.h"
#include "tree/TreeCommands.h"

namespace {

// Tree, in the loader's order: 1(4(6) 3) 2 5
const QStringList kRows{"1:0:one", "2:0:two", "3:1:three", "4:1:four", "5:0:five", "6:4:six"};

}  // namespace

// The tree commands over a real collection and a shown tree, with a stand-in for the current
// document: what they do to the rows, the tree and the selection, and what they ask of the
// document.
class TestTreeCommands : public QObject {
    Q_OBJECT
public:
    // Captions sort as the system's locale does, and these tests expect the English order that a
    // C system sorts by too. Set before the application first reads the locale, so the tests do
    // not depend on the locale they were started under.
    static void initMain() { qputenv("LC_ALL", "C.UTF-8"); }

private slots:
    void newNodeDialogRefusesBlankCaptions();
    void newNodeIsSelectedAndStartsItsDocument_data();
    void newNodeIsSelectedAndStartsItsDocument();
    void newNodeFromPopupUsesTheContextNode();
    void newNodeWaitsForTheCurrentDocumentsChanges();
    void newNodeFromClipboardPastesIntoIt();
    void deleteAsksTheGateThenTheUser_data();
    void deleteAsksTheGateThenTheUser();
    void deletingTheCurrentBranchForgetsItsDocument();
    void renameStoresAsTypedAfterTheGate();
    void renameRefusedNeverOpensTheEditor();
    void cutAndPaste_data();
    void cutAndPaste();
    void cutWithoutNodeAndDeletedCut();
    void selectionStaysInSightAfterADeletion();
    void dragRule_data();
    void dragRule();
    void fullExpandAsksEachProtectedBranch();
    void passwordIsAskedBeforeANodeOpens_data();
    void passwordIsAskedBeforeANodeOpens();
    void sortIsShownOnlyAndFollowsRenames();
    void startupExpandsOnlyOpenRoots();
};

// Accepting with a caption of only spaces is refused with a message. A caption that has text is
// kept with its spaces untrimmed, the default placement is sibling, and a third constructor
// argument presets the caption.
void TestTreeCommands::newNodeDialogRefusesBlankCaptions() {
    TempProgramFolder folder;
    const LanguagePackInUse english(folder.paths().languageFile("English(US)"));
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

void TestTreeCommands::newNodeIsSelectedAndStartsItsDocument_data() {
    // Supplies the rows, current, child and shape columns that the test below fetches.
    AddNewNodePlacementRows(kRows);
}

void TestTreeCommands::newNodeIsSelectedAndStartsItsDocument() {
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(bool, child);
    TreeFixture f(rows);
    f.open();
    f.document.current = current;
    f.answerNewNode("fresh", child);
    f.commands->newNode();
    QTEST(f.shape(), "shape");
    // An empty collection gives the new node id 1; otherwise it gets 7, one past the six rows of
    // kRows.
    const NodeId id = rows.isEmpty() ? 1 : 7;
    QCOMPARE(f.captionOf(id), QStringLiteral("fresh"));
    QCOMPARE(f.selectedId(), id);
    // The document's changes were offered first; the new node starts its own.
    QCOMPARE(f.document.calls, (QStringList{"offer", QStringLiteral("new %1").arg(id)}));
}

void TestTreeCommands::newNodeFromPopupUsesTheContextNode() {
    TreeFixture f(kRows);
    f.open();
    // Node 2 is selected and current, yet the popup on 5 is what decides the placement: the new
    // node becomes 5's child and the document moves to it.
    f.click(2);
    f.answerNewNode("under five", true);
    f.commands->beginPopup(5);
    f.commands->newNode();
    f.commands->endPopup();
    QCOMPARE(f.pidOf(7), NodeId(5));
    QCOMPARE(f.document.currentId(), NodeId(7));
    // The dialog cancelled: nothing is added.
    f.commands->newNode();
    // Seven rows remain: the six given plus the one added above.
    QCOMPARE(f.rowCount(), 7);
    QCOMPARE(f.document.currentId(), NodeId(7));
}

void TestTreeCommands::newNodeWaitsForTheCurrentDocumentsChanges() {
    TreeFixture f(kRows);
    f.open();
    f.click(2);
    // With keepsChanges set, offerToSaveChanges returns false, so the command stops before its
    // dialog. The prompter shows nothing and the document stays on 2.
    f.document.keepsChanges = true;
    f.commands->newNode();
    QCOMPARE(f.rowCount(), 6);
    QCOMPARE(f.dialogsShown("FrmNew"), 0);
    QVERIFY(f.prompter.shown.isEmpty());
    QCOMPARE(f.document.currentId(), NodeId(2));
}

void TestTreeCommands::newNodeFromClipboardPastesIntoIt() {
    TreeFixture f(kRows);
    f.open();
    // Nothing to paste: no node either.
    f.commands->newNodeFromClipboard();
    // canPaste is false while clipboardFull is unset, and the command stops before even offering
    // the document's changes.
    QCOMPARE(f.rowCount(), 6);
    QVERIFY(f.document.calls.isEmpty());
    f.document.clipboardFull = true;
    f.answerNewNode("from clipboard", false);
    f.commands->newNodeFromClipboard();
    // The order matters: the old document's changes are offered first, then the new node starts,
    // and only then is the clipboard pasted into it.
    QCOMPARE(f.document.calls, (QStringList{"offer", "new 7", "paste"}));
}

void TestTreeCommands::deleteAsksTheGateThenTheUser_data() {
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("rowsLeft");
    // Deleting 1 takes 1, 3, 4 and 6, which leaves 2 and 5. When the password is wrong (including
    // "PW", which differs only in case) or the prompt is cancelled, the command stops before the
    // yes/no question, and the queued answer goes unused.
    QTest::newRow("right password, yes") << std::optional<QString>("pw") << true << 2;
    QTest::newRow("right password, no") << std::optional<QString>("pw") << false << 6;
    QTest::newRow("wrong password") << std::optional<QString>("PW") << true << 6;
    QTest::newRow("cancelled") << std::optional<QString>() << true << 6;
}

void TestTreeCommands::deleteAsksTheGateThenTheUser() {
    QFETCH(std::optional<QString>, typed);
    QFETCH(bool, answer);
    TreeFixture f(kRows);
    f.setPassword(1, HashPassword("pw"));
    f.open();
    f.click(2);
    f.answerPassword(typed);
    f.prompter.answers.enqueue(answer);
    f.commands->beginPopup(1);
    f.commands->deleteNode();
    f.commands->endPopup();
    QTEST(f.rowCount(), "rowsLeft");
    // The model's node count must match the table's after every outcome, refused deletions
    // included.
    QCOMPARE(f.model.nodeCount(), f.rowCount());
}

// The document of a deleted node is dropped, not offered; the node that takes the deleted one's
// place in the selection opens.
void TestTreeCommands::deletingTheCurrentBranchForgetsItsDocument() {
    TreeFixture f(kRows);
    f.open();
    f.click(4);
    // Clearing the log drops click(4)'s "open 4", so only the deletion's requests remain. Deleting
    // 4 removes 4 and its child 6, which takes the rows from 6 to 4.
    f.document.calls.clear();
    f.prompter.answers.enqueue(true);
    f.commands->deleteNode();
    QCOMPARE(f.shape(), QStringLiteral("1(3) 2 5"));
    QCOMPARE(f.rowCount(), 4);
    const NodeId now = f.selectedId();
    QVERIFY(now != 0);
    QCOMPARE(f.document.calls, (QStringList{"forget 4", QStringLiteral("open %1").arg(now)}));
    // A node outside the current branch leaves the document as it is.
    f.click(5);
    f.document.calls.clear();
    f.prompter.answers.enqueue(true);
    // The popup deletes 2 while 5 is current. Node 2 has no children, so 5 lies outside the
    // deleted branch.
    f.commands->beginPopup(2);
    f.commands->deleteNode();
    f.commands->endPopup();
    QCOMPARE(f.shape(), QStringLiteral("1(3) 5"));
    QVERIFY(!f.document.calls.contains(QStringLiteral("forget 5")));
    QCOMPARE(f.document.currentId(), NodeId(5));
}

void TestTreeCommands::renameStoresAsTypedAfterTheGate() {
    TreeFixture f(kRows);
    f.setPassword(3, HashPassword("pw"));
    f.open();
    // An unprotected node may be renamed without any prompt. Protected node 3 asks on every call,
    // so a wrong answer followed by the right one gives false and then true.
    QVERIFY(f.commands->mayRename(2));
    QVERIFY(f.prompter.shown.isEmpty());
    f.answerPassword(QString("wrong"));
    QVERIFY(!f.commands->mayRename(3));
    f.answerPassword(QString("pw"));
    QVERIFY(f.commands->mayRename(3));
    f.model.setData(f.indexOf(3), "  new name ", Qt::EditRole);
    QCOMPARE(f.captionOf(3), QStringLiteral("  new name "));
    QCOMPARE(f.node(3)->caption, QStringLiteral("  new name "));
}

void TestTreeCommands::renameRefusedNeverOpensTheEditor() {
    TreeFixture f(kRows);
    f.setPassword(2, HashPassword("pw"));
    f.open();
    // renameNode acts on the current index, so 2 is made current without a click. A click would
    // open it as a document.
    f.view.setCurrentIndex(f.indexOf(2));
    f.answerPassword(QString("nope"));
    f.commands->renameNode();
    // The inline editor is a QLineEdit child of the view, and it appears only once the gate has
    // passed.
    QVERIFY(!f.view.findChild<QLineEdit*>());
    f.answerPassword(QString("pw"));
    f.commands->renameNode();
    QVERIFY(f.view.findChild<QLineEdit*>());
}

void TestTreeCommands::cutAndPaste_data() {
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<NodeId>("pid");
    // A paste puts the cut node just before the target, under the target's parent. For example, 4
    // pasted onto 6 would end up inside itself, so it is refused and 4 keeps parent 1.
    QTest::newRow("onto top-level") << 4 << 2 << "1(3) 4(6) 2 5" << NodeId(0);
    QTest::newRow("onto a child") << 5 << 6 << "1(4(5 6) 3) 2" << NodeId(4);
    QTest::newRow("onto its own child") << 4 << 6 << "1(4(6) 3) 2 5" << NodeId(1);
    QTest::newRow("onto itself") << 4 << 4 << "1(4(6) 3) 2 5" << NodeId(1);
}

void TestTreeCommands::cutAndPaste() {
    QFETCH(int, cut);
    QFETCH(int, target);
    TreeFixture f(kRows);
    f.open();
    QSignalSpy pasteAvailable(f.commands.get(), &TreeCommands::pasteAvailableChanged);
    f.commands->beginPopup(cut);
    f.commands->cutNode();
    f.commands->endPopup();
    // The spy records pasteAvailableChanged. It is true after the cut and false after any paste,
    // including the refused ones.
    QCOMPARE(pasteAvailable.last().first().toBool(), true);
    f.commands->beginPopup(target);
    f.commands->pasteNode();
    f.commands->endPopup();
    QCOMPARE(pasteAvailable.last().first().toBool(), false);
    QTEST(f.shape(), "shape");
    QTEST(f.pidOf(cut), "pid");
}

void TestTreeCommands::cutWithoutNodeAndDeletedCut() {
    TreeFixture f(kRows);
    f.open();
    QSignalSpy pasteAvailable(f.commands.get(), &TreeCommands::pasteAvailableChanged);
    // A popup on 0 stands for no node. The cut then shows a message titled "Cut Node" and emits no
    // signal.
    f.commands->beginPopup(0);
    f.commands->cutNode();
    f.commands->endPopup();
    QCOMPARE(f.prompter.messageTexts(),
             QStringList{QStringLiteral(
                 "No node is selected. Please select a document in the collection first.")});
    QCOMPARE(f.prompter.shown.last().title, QStringLiteral("Cut Node"));
    QVERIFY(pasteAvailable.isEmpty());
    // A cut node deleted before the paste is never pasted.
    f.commands->beginPopup(6);
    f.commands->cutNode();
    f.commands->endPopup();
    f.prompter.answers.enqueue(true);
    // Deleting 4 also removes the cut node 6 beneath it. This resets cutId to 0 and withdraws
    // paste, so the later paste onto 2 changes nothing.
    f.commands->beginPopup(4);
    f.commands->deleteNode();
    f.commands->endPopup();
    QCOMPARE(f.commands->cutId(), 0);
    QCOMPARE(pasteAvailable.last().first().toBool(), false);
    // The question named the node it deleted.
    QCOMPARE(f.prompter.shown.last().text,
             QStringLiteral("Do you really want to delete \"four\" and all of its sub-nodes? This "
                            "cannot be undone."));
    f.commands->beginPopup(2);
    f.commands->pasteNode();
    f.commands->endPopup();
    QCOMPARE(f.shape(), QStringLiteral("1(3) 2 5"));
    QCOMPARE(f.rowCount(), 4);
}

void TestTreeCommands::selectionStaysInSightAfterADeletion() {
    QStringList rows;
    // Three hundred top-level rows make the view scroll. After 299 is deleted, the selection moves
    // to another row, which must still lie inside the viewport.
    for (int id = 1; id <= 300; ++id) rows << QStringLiteral("%1:0:node %1").arg(id);
    TreeFixture f(rows);
    f.open();
    f.click(299);
    f.prompter.answers.enqueue(true);
    f.commands->deleteNode();
    QVERIFY(f.view.viewport()->rect().contains(f.view.visualRect(f.view.currentIndex())));
    // Scrolled away first, the new selection is brought back into sight.
    f.view.scrollToTop();
    f.prompter.answers.enqueue(true);
    f.commands->deleteNode();
    QVERIFY(f.view.viewport()->rect().contains(f.view.visualRect(f.view.currentIndex())));
}

void TestTreeCommands::dragRule_data() {
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<NodeId>("pid");
    // Whether a drop places the node before the target or as its first child depends on x. At the
    // top level the cut-off lies between 29 and 30; one level down it moves to between 48 and 49.
    // For example, 3 dropped on 2 at x=29 lands before 2 with pid 0, while at x=30 it becomes 2's
    // first child.
    QTest::newRow("top level, x=29: before") << 3 << 2 << 29 << "1(4(6)) 3 2 5" << NodeId(0);
    QTest::newRow("top level, x=30: first child") << 3 << 2 << 30 << "1(4(6)) 2(3) 5" << NodeId(2);
    QTest::newRow("level 1, x=48: before") << 5 << 4 << 48 << "1(5 4(6) 3) 2" << NodeId(1);
    QTest::newRow("level 1, x=49: first child") << 5 << 4 << 49 << "1(4(5 6) 3) 2" << NodeId(4);
}

void TestTreeCommands::dragRule() {
    QFETCH(int, dragged);
    QFETCH(int, target);
    QFETCH(int, x);
    TreeFixture f(kRows);
    f.open();
    // Expanding everything gives the level-1 target rows a visual rect, which over() needs.
    f.view.expandAll();
    f.view.setCurrentIndex(f.indexOf(dragged));
    QVERIFY(f.commands->mayDropAt(f.over(target, x)));
    f.commands->dropAt(f.over(target, x));
    QTEST(f.shape(), "shape");
    QTEST(f.pidOf(dragged), "pid");
    // Never onto itself or its own descendants.
    f.view.expandAll();
    f.view.setCurrentIndex(f.indexOf(1));
    QVERIFY(!f.commands->mayDropAt(f.over(1, 60)));
    QVERIFY(!f.commands->mayDropAt(f.over(6, 60)));
}

void TestTreeCommands::fullExpandAsksEachProtectedBranch() {
    // Node 7 gives 2 a child, so 2 is a branch that can be opened. Collapsing asks for nothing.
    TreeFixture f(kRows + QStringList{"7:2:seven"});
    f.setPassword(1, HashPassword("a"));
    f.setPassword(2, HashPassword("b"));
    f.open();
    f.commands->collapseAll();
    QVERIFY(f.prompter.shown.isEmpty());
    f.answerPassword(QString("a"));
    // The answers are used in order: "a" opens 1, and the cancel leaves 2 closed. Node 4 under 1
    // is not protected, so it expands with no prompt.
    f.answerPassword(std::nullopt);
    f.commands->expandAll();
    QCOMPARE(f.dialogsShown("FrmInpwd"), 2);
    QVERIFY(f.view.isExpanded(f.indexOf(1)));
    QVERIFY(f.view.isExpanded(f.indexOf(4)));
    QVERIFY(!f.view.isExpanded(f.indexOf(2)));
    QCOMPARE(f.node(2)->image, quint8(CollectionModel::ImageCollapsed));
    QCOMPARE(f.node(1)->image, quint8(CollectionModel::ImageExpanded));
    // Each expansion asks again.
    f.view.collapse(f.indexOf(1));
    f.answerPassword(QString("a"));
    f.view.expand(f.indexOf(1));
    QCOMPARE(f.dialogsShown("FrmInpwd"), 3);
    QVERIFY(f.view.isExpanded(f.indexOf(1)));
}

void TestTreeCommands::passwordIsAskedBeforeANodeOpens_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");  // at the prompt; empty: cancelled
    QTest::addColumn<bool>("opens");
    // Each of the four ways to open a branch is tried as cancelled, wrong and right, which gives
    // twelve rows.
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
    TreeFixture f(kRows);
    f.setPassword(1, HashPassword("pw"));
    f.open();
    CollectionTreeView* view = &f.view;
    const QModelIndex one = f.indexOf(1);
    const QModelIndex three = f.indexOf(3);
    QVERIFY(!view->isExpanded(one));
    bool shownDuringPrompt = true;
    f.prompter.dialogs.enqueue([&](QDialog& dialog) {
        // The script runs while the prompt is open. It records whether 1 is already expanded or
        // its child 3 already laid out at that moment, then answers Rejected for an empty entry
        // and types the text otherwise.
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
        // The point half an indentation left of the label is where the view draws the branch
        // indicator for a top-level row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(label.left() - view->indentation() / 2, label.center().y()));
    } else {
        // In QTreeView, Right and + expand the current item one level, and * expands it along with
        // all its descendants.
        QTest::keyClick(view, how == QLatin1String("Right") ? Qt::Key_Right
                              : how == QLatin1String("+")   ? Qt::Key_Plus
                                                            : Qt::Key_Asterisk);
    }
    QCOMPARE(f.dialogsShown("FrmInpwd"), 1);
    QVERIFY2(!shownDuringPrompt, "the branch opened before its password was asked");
    QCOMPARE(view->isExpanded(one), opens);
    QCOMPARE(view->visualRect(three).isValid(), opens);
    // "*" opens the whole branch; the other ways one level.
    QCOMPARE(view->isExpanded(f.indexOf(4)), opens && how == QLatin1String("*"));
    // The node itself was not opened as a document by any of this.
    QCOMPARE(f.document.currentId(), NodeId(0));
    QVERIFY(f.document.calls.isEmpty());
}

void TestTreeCommands::sortIsShownOnlyAndFollowsRenames() {
    const QStringList rows{"1:0:beta", "2:0:Alpha", "3:0:alpha", "4:0:Gamma", "5:1:z", "6:1:m"};
    TreeFixture f(rows);
    f.open();
    f.commands->sortTree();
    // Sorting changes only the view. Here lowercase "alpha" (3) comes before "Alpha" (2), and the
    // children m (6) and z (5) swap places.
    QCOMPARE(f.shape(), QStringLiteral("3 2 1(6 5) 4"));
    f.model.setData(f.indexOf(4), "aardvark", Qt::EditRole);
    // A rename re-sorts at once, so "aardvark" moves to the front.
    QCOMPARE(f.shape(), QStringLiteral("4 3 2 1(6 5)"));
    f.answerNewNode("0 new", false);
    f.click(1);
    f.commands->newNode();
    // The new node is added at the end even though its caption "0 new" would sort first.
    QCOMPARE(f.shape(), QStringLiteral("4 3 2 1(6 5) 7"));
    // The next start shows the table's order.
    CollectionModel reloaded;
    NodeTable(*f.db, reloaded).load();
    // A fresh model loaded from the same database shows the stored order by id, which the sort
    // left unchanged.
    QCOMPARE(TreeShape(reloaded.root()), QStringLiteral("1(6 5) 2 3 4 7"));
}

void TestTreeCommands::startupExpandsOnlyOpenRoots() {
    TreeFixture f(kRows);
    f.setPassword(1, HashPassword("pw"));
    f.open();
    QVERIFY(f.prompter.shown.isEmpty());
    // Protected root 1 stays closed at startup and no password is asked.
    QVERIFY(!f.view.isExpanded(f.indexOf(1)));
    TreeFixture open(kRows);
    open.open();
    // Without passwords, root 1 opens at startup, but its nested child 4 does not.
    QVERIFY(open.view.isExpanded(open.indexOf(1)));
    QVERIFY(!open.view.isExpanded(open.indexOf(4)));
}

// QTEST_MAIN calls initMain before it creates the application, so LC_ALL is set before the locale
// is first read.
QTEST_MAIN(TestTreeCommands)
#include "tst_treecommands.moc"
