/*
 * Drives the main window through MainWindowFixture to check how the current node's document is
 * handled: loading it on a node click, asking whether to save edits before leaving it, storing it
 * through the Save action, and refusing to edit or store what is not the node's own document. Each
 * test builds a fixture from node specs and seeds bodies, locks or passwords before start(), then
 * clicks nodes and triggers actions. The scripted prompter records every box it shows and takes
 * its replies from queues that the test fills before the step that asks. Stored bodies are read
 * back from the fixture to prove what reached the collection and what did not.
 */
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/PasswordHash.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/NodeProtection.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/SqliteDb.h"
#include "support/MainWindowFixture.h"
#include "tree/TreeCommands.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// Finds the action by its object name among the window's children, so a test reaches a command the
// way the window registered it without opening any menu.
QAction* action(MainWindow& window, const char* name) {
    return window.findChild<QAction*>(QLatin1String(name));
}

// Sends each character as a real key press and release, so the text goes through the editor's key
// handling and its read-only check, unlike insertText on the cursor, which also reaches a
// read-only editor.
void type(QTextEdit* editor, const QString& text) {
    QTest::keyClicks(editor, text);
}

// As when the user clicks into the editor: entering it decides again whether it may be edited.
void enter(QTextEdit* editor) {
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(editor, &focusIn);
}

// Counts only the prompts of kind "ask", the save questions, and leaves out every other box the
// prompter recorded, so error or hint messages do not change the count.
int asks(const ScriptedPrompter& prompter) {
    int count = 0;
    for (const auto& shown : prompter.shown) count += shown.kind == QLatin1String("ask");
    return count;
}

}  // namespace

// QtTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name.
class TestCurrentDocument : public QObject {
    Q_OBJECT
private slots:
    void clickingTheCurrentNodeReloadsNothing();
    void leavingAnEditedDocument_data();
    void leavingAnEditedDocument();
    void neverSavedNodeStoresItsFirstBody();
    void textWithoutCurrentNodeIsDropped();
    void saveCommand();
    void damagedBodyLeavesEverythingStored_data();
    void damagedBodyLeavesEverythingStored();
    void refusedPasswordContentIsNeverStored();
    void closeAsksOnce_data();
    void closeAsksOnce();
    void puttingTheSaveQuestionOffKeepsTheEdits_data();
    void puttingTheSaveQuestionOffKeepsTheEdits();
    void noCurrentNodeHint();
    void lockReachesTheEditorWhenEntered();
    void lockingTheOpenDocumentOffersItsEdits_data();
    void lockingTheOpenDocumentOffersItsEdits();
    void refusedWritesAreSaidPlainly_data();
    void refusedWritesAreSaidPlainly();
    void nodeChangeIsReportedBySignal_data();
    void nodeChangeIsReportedBySignal();
    void readOnlyDocumentIsMarked_data();
    void readOnlyDocumentIsMarked();
    void fontBoxFollowsTheCaret();
};

void TestCurrentDocument::clickingTheCurrentNodeReloadsNothing() {
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    QVERIFY(f.start());
    f.click(1);
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("first"));
    QCOMPARE(f.window().findChild<QLabel*>("stspn1")->text(), QStringLiteral("one"));
    // Clicking the node that is already current must neither ask to save nor reload it from the
    // store, because a reload would drop the typed x; only the x's presence is checked, not where
    // the caret put it.
    type(f.editor(), "x");
    f.click(1);
    QCOMPARE(asks(f.prompter), 0);
    QVERIFY(f.editor()->toPlainText().contains(QLatin1Char('x')));
}

void TestCurrentDocument::leavingAnEditedDocument_data() {
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("expectedAsks");
    QTest::addColumn<QString>("stored");
    // A locked node's edits are never offered, so its stored text stays "first" whatever the
    // queued answer is.
    QTest::newRow("yes stores") << false << true << 1 << "firstx";
    QTest::newRow("no drops") << false << false << 1 << "first";
    QTest::newRow("locked never asks") << true << true << 0 << "first";
}

void TestCurrentDocument::leavingAnEditedDocument() {
    QFETCH(bool, locked);
    QFETCH(bool, answer);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    f.setLocked(1, locked);
    QVERIFY(f.start());
    f.click(1);
    // A locked node opens read-only, and the insertText below still changes the document, so the
    // test shows that leaving a locked node never offers such changes.
    QCOMPARE(f.editor()->isReadOnly(), locked);
    f.editor()->moveCursor(QTextCursor::End);
    f.editor()->textCursor().insertText("x");  // also reaches a read-only editor
    // Answers are queued before the click that asks, and the prompter takes them in order.
    f.prompter.answers.enqueue(answer);
    f.click(2);
    QTEST(asks(f.prompter), "expectedAsks");
    if (asks(f.prompter) == 1) {
        QCOMPARE(f.prompter.shown.last().text,
                 QStringLiteral("The document \"one\" has been changed. Do you want to save the "
                                "changes to \"one\"?"));
    }
    QTEST(*f.storedText(1), "stored");
    // The next change asks nothing while the new document is untouched.
    f.click(1);
    // The count is cumulative, so an unchanged value means that leaving node 2 asked nothing.
    QCOMPARE(asks(f.prompter), locked ? 0 : 1);
}

void TestCurrentDocument::neverSavedNodeStoresItsFirstBody() {
    MainWindowFixture f({"1:0:one", "2:0:two"});
    QVERIFY(f.start());
    f.click(1);
    QVERIFY(f.editor()->toPlainText().isEmpty());
    QVERIFY(!f.editor()->isReadOnly());
    f.click(2);
    QCOMPARE(asks(f.prompter), 0);
    // A node that was opened but never touched gets no body at all: storedBody stays empty rather
    // than holding an empty document.
    QVERIFY(!f.storedBody(1));
    type(f.editor(), "hello");
    f.prompter.answers.enqueue(true);
    f.click(1);
    QCOMPARE(asks(f.prompter), 1);
    QCOMPARE(*f.storedText(2), QStringLiteral("hello"));
}

void TestCurrentDocument::textWithoutCurrentNodeIsDropped() {
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start());
    // insertText gets past the read-only editor that has no current node; the first click must
    // then drop that text without a question and show node 1's empty document.
    f.editor()->textCursor().insertText("typed before any node");
    f.click(1);
    QCOMPARE(asks(f.prompter), 0);
    QVERIFY(!f.storedBody(1));
    QVERIFY(f.editor()->toPlainText().isEmpty());
}

void TestCurrentDocument::saveCommand() {
    MainWindowFixture f({"1:0:one", "2:0:two"});
    QVERIFY(f.start());
    f.click(1);
    // Setting the modified flag without adding text shows that Save goes by content: an empty
    // document is not stored, and the flag stays set.
    f.editor()->document()->setModified(true);
    action(f.window(), "ActSave")->trigger();
    QVERIFY2(!f.storedBody(1), "an empty document is not stored");
    QVERIFY(f.editor()->document()->isModified());
    type(f.editor(), "saved");
    action(f.window(), "ActSave")->trigger();
    QCOMPARE(*f.storedText(1), QStringLiteral("saved"));
    QVERIFY(!f.editor()->document()->isModified());
    // After the popup menu was used on another node, saving still stores into the current one.
    f.window().treeCommands()->beginPopup(2);
    f.window().treeCommands()->endPopup();
    type(f.editor(), "!");
    action(f.window(), "ActSave")->trigger();
    QCOMPARE(*f.storedText(1), QStringLiteral("saved!"));
    // Node 2, the popup's target, still has no body.
    QVERIFY(!f.storedBody(2));
}

void TestCurrentDocument::damagedBodyLeavesEverythingStored_data() {
    QTest::addColumn<QByteArray>("body");
    // Each row is a body that cannot be opened as a document; the first row is a valid compressed
    // stream cut in half, and the last row compresses bytes that were never a saved document.
    const QByteArray good = BodyCodec::CompressStream(QByteArray(1000, 'a'), 2);
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("bad deflate") << QByteArray("\x10\x00\x00\x00\x78\x9c\xff\xff\xff\xff", 10);
    QTest::newRow("negative length") << QByteArray("\xff\xff\xff\xff\x78\x9c\x03\x00", 8);
    QTest::newRow("huge length") << QByteArray("\xff\xff\xff\x7f\x78\x9c\x03\x00\x00\x00\x00\x01",
                                               12);
    QTest::newRow("not a document") << good;
    QTest::newRow("header only") << QByteArray("\x05\x00", 2);
}

void TestCurrentDocument::damagedBodyLeavesEverythingStored() {
    QFETCH(QByteArray, body);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    f.putRawBody(2, body);
    QVERIFY(f.start());
    f.click(1);
    f.click(2);
    // Exactly one box is shown, the error; node 1 was left unedited, so no save question comes
    // with it.
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Error);
    QVERIFY(!f.prompter.shown[0].text.isEmpty());
    QVERIFY(f.editor()->toPlainText().isEmpty());
    // The failed node still becomes current although nothing of it loaded.
    QCOMPARE(f.window().documentManager()->currentId(), 2);
    QVERIFY(f.editor()->isReadOnly());
    enter(f.editor());
    QVERIFY2(f.editor()->isReadOnly(), "what shows is not the node's own document");
    // insertText gets past the read-only flag, so the next steps check that neither Save nor the
    // node change stores this text, not merely that typing is blocked.
    f.editor()->textCursor().insertText("typed over");
    action(f.window(), "ActSave")->trigger();
    f.click(1);
    // The bodies are equal byte for byte: the damaged body is neither rewritten nor re-encoded.
    QCOMPARE(*f.storedBody(2), body);
    QCOMPARE(*f.storedText(1), QStringLiteral("first"));
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("first"));
}

void TestCurrentDocument::refusedPasswordContentIsNeverStored() {
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    f.putText(2, "secret");
    QVERIFY(f.start());
    f.click(1);
    f.setPassword(2, HashPassword("pw"));
    // std::nullopt is the answer for a password prompt that is left without a password.
    f.answerPassword(std::nullopt);
    f.click(2);
    QCOMPARE(f.window().documentManager()->currentId(), 2);
    QVERIFY(f.editor()->isReadOnly());
    // Neither the refused document nor the one shown before stands under its caption.
    QCOMPARE(f.editor()->toPlainText(), QString());
    enter(f.editor());
    QVERIFY2(f.editor()->isReadOnly(), "what shows is not the node's own document");
    f.editor()->textCursor().insertText("more");
    action(f.window(), "ActSave")->trigger();
    f.click(1);
    QCOMPARE(*f.storedText(1), QStringLiteral("first"));
    QCOMPARE(*f.storedText(2), QStringLiteral("secret"));
    // Text shown under a refused node is not the node's own, so leaving it raises no save question
    // either.
    QCOMPARE(asks(f.prompter), 0);
    // The right password opens it, editable.
    f.answerPassword(QStringLiteral("pw"));
    f.click(2);
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("secret"));
    QVERIFY(!f.editor()->isReadOnly());
}

void TestCurrentDocument::closeAsksOnce_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestCurrentDocument::closeAsksOnce() {
    QFETCH(bool, answer);
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start());
    f.click(1);
    type(f.editor(), "text");
    f.prompter.answers.enqueue(answer);
    // close() returns true because the question was answered, whether with Yes or No.
    QVERIFY(f.window().close());
    QCOMPARE(asks(f.prompter), 1);
    // has_value equals the answer: Yes writes a body, and No leaves the node with none, as if it
    // had never been saved.
    QCOMPARE(f.storedBody(1).has_value(), answer);
}

void TestCurrentDocument::puttingTheSaveQuestionOffKeepsTheEdits_data() {
    QTest::addColumn<QString>("leaving");
    // "click" and "close" are handled by name and "Ctrl+Q" by a key press on the editor; any other
    // value is taken as the object name of an action to trigger.
    QTest::newRow("node change") << "click";
    QTest::newRow("File, Exit") << "X1";
    QTest::newRow("Ctrl+Q") << "Ctrl+Q";
    QTest::newRow("window closed (Alt+F4)") << "close";
    QTest::newRow("new node") << "ActNew";
}

// Esc, or closing the save question's box, means "not now": the program stays on the same
// node with the edits, and answers the question again later.
void TestCurrentDocument::puttingTheSaveQuestionOffKeepsTheEdits() {
    QFETCH(QString, leaving);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    QVERIFY(f.start());
    f.click(1);
    f.editor()->moveCursor(QTextCursor::End);
    type(f.editor(), " edited");
    // The put-off answer goes in its own queue, separate from the Yes/No answers.
    f.prompter.putOffAnswers.enqueue(Prompter::Answer::Cancel);
    // When the window is closed, close() must return false, because the window stays open with its
    // edits.
    if (leaving == QLatin1String("click"))
        f.click(2);
    else if (leaving == QLatin1String("close"))
        QVERIFY(!f.window().close());
    else if (leaving == QLatin1String("Ctrl+Q"))
        QTest::keyClick(f.editor(), Qt::Key_Q, Qt::ControlModifier);
    else
        action(f.window(), qPrintable(leaving))->trigger();
    QCOMPARE(asks(f.prompter), 1);
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.window().documentManager()->currentId(), 1);
    // The tree's selection returns to node 1 as well, not only the manager's current id.
    QCOMPARE(f.treeView()->currentIndex(), f.model()->indexOf(f.node(1)));
    QCOMPARE(f.editor()->toPlainText(), QStringLiteral("first edited"));
    QVERIFY(f.editor()->document()->isModified());
    QVERIFY(!f.editor()->isReadOnly());
    QCOMPARE(*f.storedText(1), QStringLiteral("first"));
    // Still two rows: ActNew added no node while the question was put off.
    QCOMPARE(f.rowCount(), 2);
    // Asked again, Yes stores them.
    f.prompter.answers.enqueue(true);
    f.click(2);
    QCOMPARE(*f.storedText(1), QStringLiteral("first edited"));
    QCOMPARE(f.window().documentManager()->currentId(), 2);
}

void TestCurrentDocument::noCurrentNodeHint() {
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start());
    f.window().activateWindow();
    f.editor()->setFocus();
    QFocusEvent focusIn(QEvent::FocusIn);
    // The focus-in makes the editor decide again whether it may be edited; with no current node it
    // must come out read-only.
    QApplication::sendEvent(f.editor(), &focusIn);
    QVERIFY(f.editor()->isReadOnly());
    // A printable key pressed here gives the hint once, and nothing is typed.
    QTest::keyClick(f.editor(), Qt::Key_A);
    QCOMPARE(f.prompter.messageTexts(),
             QStringList{QStringLiteral(
                 "Please create a new document or select one in the collection before typing.")});
    // The release of a key pressed elsewhere (the one that closed the box) asks nothing.
    QTest::keyRelease(f.editor(), Qt::Key_Return);
    QCOMPARE(f.prompter.messageTexts().size(), 1);
    // A key pressed here that opens a dialog: the Esc that closes the dialog is released here
    // and asks nothing, nor does the key's own release after the dialog had the focus.
    QTest::keyPress(f.editor(), Qt::Key_B);
    QTest::keyRelease(f.editor(), Qt::Key_Escape);
    QCOMPARE(f.prompter.messageTexts().size(), 1);
    QTest::keyPress(f.editor(), Qt::Key_B);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(f.editor(), &focusOut);
    QTest::keyRelease(f.editor(), Qt::Key_B);
    QCOMPARE(f.prompter.messageTexts().size(), 1);
    // None of these keys reached the document; while no node is current, the only effect of a
    // press is the hint.
    QVERIFY(f.editor()->toPlainText().isEmpty());
}

void TestCurrentDocument::lockReachesTheEditorWhenEntered() {
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start());
    f.click(1);
    QVERIFY(!f.editor()->isReadOnly());
    // Locking through NodeProtection does not touch the editor at once; the editor becomes
    // read-only only when it is entered again.
    f.window().nodeProtection()->setLocked(1, true);
    QVERIFY(!f.editor()->isReadOnly());
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(f.editor(), &focusIn);
    QVERIFY(f.editor()->isReadOnly());
}

void TestCurrentDocument::lockingTheOpenDocumentOffersItsEdits_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yes") << true << "firstx";
    QTest::newRow("no") << false << "first";
}

void TestCurrentDocument::lockingTheOpenDocumentOffersItsEdits() {
    QFETCH(bool, answer);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    QVERIFY(f.start());
    f.click(1);
    f.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.editor(), "x");
    f.prompter.answers.enqueue(answer);
    // With the popup aimed at node 1, the current node, triggering Lock2 locks it; the edits made
    // before are offered first, so the single question comes at the lock.
    f.window().treeCommands()->beginPopup(1);
    action(f.window(), "Lock2")->trigger();
    f.window().treeCommands()->endPopup();
    QCOMPARE(asks(f.prompter), 1);
    QTEST(*f.storedText(1), "stored");
    // The edits declined at the lock are shown until the next node change; saving does not
    // store them into the locked node.
    f.window().actions().get(Action::Save)->trigger();
    QTEST(*f.storedText(1), "stored");
    f.click(2);
    // The count stays at 1: leaving the now locked node asks nothing more.
    QCOMPARE(asks(f.prompter), 1);
    QVERIFY(action(f.window(), "Lock2")->isChecked());
    // The lock shows both in the action's checked state and in the stored node.
    QCOMPARE(f.window().collectionDb()->readNode(1)->locked, true);
}

void TestCurrentDocument::refusedWritesAreSaidPlainly_data() {
    // What the engine is told, on the program's own connection, to refuse the next write.
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QString>("message");
    // query_only makes SQLite refuse every write on the connection, and max_page_count = 1 caps
    // the database at one page, so any write that needs a new page fails as it would on a full
    // disk.
    QTest::newRow("read-only") << QByteArray("PRAGMA query_only = 1")
                               << "The collection could not be changed: its file or its folder "
                                  "is read-only. Nothing was stored.";
    QTest::newRow("disk full") << QByteArray("PRAGMA max_page_count = 1")
                               << "The collection could not be changed: the disk is full. Nothing "
                                  "was stored; free some space and try again.";
}

void TestCurrentDocument::refusedWritesAreSaidPlainly() {
    QFETCH(QByteArray, refusal);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    QVERIFY(f.start());
    f.click(1);
    f.window().collectionDb()->db().exec(refusal.constData());
    // Text that does not compress, so the body needs pages the file does not have yet.
    QString text;
    // A fixed seed gives the same 60000 letters on every run, so the page shortfall does not
    // depend on chance.
    QRandomGenerator random(7);
    for (int i = 0; i < 60000; ++i) text += QChar(u'a' + random.bounded(26));
    f.editor()->textCursor().insertText(text);
    f.window().actions().get(Action::Save)->trigger();
    // value(0) yields an empty string when no message was shown, so a missing message fails the
    // comparison instead of reading past the list.
    QTEST(f.prompter.messageTexts().value(0), "message");
    QCOMPARE(*f.storedText(1), QStringLiteral("first"));
    // Renaming meets the same refusal and says it the same way.
    f.prompter.shown.clear();
    f.model()->setData(f.model()->indexOf(f.node(2)), text, Qt::EditRole);
    QTEST(f.prompter.messageTexts().value(0), "message");
    QCOMPARE(f.captionOf(2), QStringLiteral("two"));
}

void TestCurrentDocument::nodeChangeIsReportedBySignal_data() {
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("password");  // answered at the prompt; empty: none asked
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("pane");
    using Reason = DocumentManager::ReadOnlyReason;
    // A plain or locked load reports 0, 40, 90 and 100 percent; a refused password goes straight
    // from 0 to 100, and nodeOpened then carries 0 instead of the node's id.
    QTest::newRow("plain") << false << QString() << QList<int>{0, 40, 90, 100} << 2
                           << int(Reason::None) << "two";
    QTest::newRow("locked") << true << QString() << QList<int>{0, 40, 90, 100} << 2
                            << int(Reason::Locked) << "two [locked]";
    QTest::newRow("refused") << false << "wrong" << QList<int>{0, 100} << 0
                             << int(Reason::NotOwnDocument) << "two [read-only]";
}

void TestCurrentDocument::nodeChangeIsReportedBySignal() {
    QFETCH(bool, locked);
    QFETCH(QString, password);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    f.putText(2, "second");
    f.setLocked(2, locked);
    if (!password.isEmpty())
        f.setPassword(2, HashPassword(QStringLiteral("right")));
    QVERIFY(f.start());
    f.click(1);
    DocumentManager* documents = f.window().documentManager();
    // The spies are attached after node 1 is open, so they record only the change to node 2.
    QSignalSpy current(documents, &DocumentManager::currentChanged);
    QSignalSpy progress(documents, &DocumentManager::loadProgress);
    QSignalSpy opened(documents, &DocumentManager::nodeOpened);
    QSignalSpy readOnly(documents, &DocumentManager::readOnlyChanged);
    QSignalSpy modified(documents, &DocumentManager::modifiedChanged);
    if (!password.isEmpty())
        f.answerPassword(password);
    f.click(2);

    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first(), (QVariantList{2, QStringLiteral("two")}));
    QTEST(f.window().findChild<QLabel*>("stspn1")->text(), "pane");
    QList<int> percents;
    // Collects the first argument of each loadProgress emission, the percentage.
    for (const QVariantList& step : progress) percents << step.first().toInt();
    QTEST(percents, "progress");
    // The progress bar is hidden again once the load has finished.
    QVERIFY(!f.window().findChild<QWidget*>("pgsbr1")->isVisible());
    QCOMPARE(opened.size(), 1);
    QTEST(opened.first().first().toInt(), "opened");
    QFETCH(int, reason);
    const bool expectReadOnly = reason != int(DocumentManager::ReadOnlyReason::None);
    QCOMPARE(f.editor()->isReadOnly(), expectReadOnly);
    // readOnlyChanged is checked for true and its reason only when the row expects a read-only
    // editor; an editable one must instead emit modifiedChanged(true) once at the first keystroke.
    if (expectReadOnly) {
        QCOMPARE(readOnly.size(), 1);
        QCOMPARE(readOnly.first().at(0).toBool(), true);
        QCOMPARE(int(readOnly.first().at(1).value<DocumentManager::ReadOnlyReason>()), reason);
    }
    if (!expectReadOnly) {
        type(f.editor(), "x");
        QCOMPARE(modified.size(), 1);
        QCOMPARE(modified.first().first().toBool(), true);
    }
}

void TestCurrentDocument::readOnlyDocumentIsMarked_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("damaged body") << "damaged"
                                  << "two [read-only]" << true;
    QTest::newRow("locked") << "locked"
                            << "two [locked]" << true;
    QTest::newRow("refused password") << "refused"
                                      << "two [read-only]" << true;
    QTest::newRow("plain") << "plain"
                           << "two" << false;
}

void TestCurrentDocument::readOnlyDocumentIsMarked() {
    QFETCH(QString, state);
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    f.putText(2, "second");
    if (state == "damaged")
        f.putRawBody(2, QByteArray("\x10\x00\x00\x00\x78\x9c\xff\xff\xff\xff", 10));
    f.setLocked(2, state == "locked");
    if (state == "refused") {
        f.setPassword(2, HashPassword(QStringLiteral("right")));
        f.answerPassword(std::nullopt);
    }
    QVERIFY(f.start());
    f.click(1);
    f.click(2);
    const QLabel* pane = f.window().findChild<QLabel*>("stspn1");
    QTEST(pane->text(), "pane");
    QTEST(f.editor()->isReadOnly(), "readOnly");
    const QStringList messages = f.prompter.messageTexts();
    // Only the damaged body produces a message; a lock or a refused password is marked in the pane
    // alone.
    if (state == "damaged") {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(
                     QStringLiteral("The document of \"two\" could not be opened and was left as "
                                    "it is. It is shown read-only")),
                 qPrintable(messages[0]));
    } else {
        QCOMPARE(messages, QStringList());
    }
    // The mark goes with the document it belongs to.
    f.click(1);
    QCOMPARE(pane->text(), QStringLiteral("one"));
}

void TestCurrentDocument::fontBoxFollowsTheCaret() {
    const QStringList installed = QFontDatabase::families();
    QVERIFY(installed.size() >= 2);
    MainWindowFixture f({"1:0:one"});
    QVERIFY(f.start());
    const auto* fontBox = f.window().findChild<QComboBox*>("cmbfont");
    // The font actually in use: the caret's format resolved against the document's default font,
    // so that a family left unset in the format falls back to the default.
    const QFont shown = f.editor()->currentFont().resolve(f.editor()->document()->defaultFont());
    // families() can be empty, in which case value() falls back to family().
    QCOMPARE(fontBox->currentText(), shown.families().value(0, shown.family()));

    // Two runs in two installed faces, neither the one shown now.
    QStringList faces;
    // Takes the first two installed families other than the one shown, so a box that does not
    // follow the caret cannot pass by chance.
    for (const QString& family : installed)
        if (family != fontBox->currentText() && faces.size() < 2)
            faces << family;
    QTextDocument document;
    QTextCursor cursor(&document);
    for (const QString& face : faces) {
        QTextCharFormat format;
        format.setFontFamilies({face});
        cursor.insertText(QStringLiteral("text "), format);
    }
    // The body is built as the program stores one, with DocumentStream::Save and then
    // CompressStream, and is written raw.
    f.putRawBody(1, BodyCodec::CompressStream(DocumentStream::Save(document), 2));
    f.click(1);
    f.editor()->moveCursor(QTextCursor::Start);
    // One step right from the start puts the caret after the first character, where the current
    // format is that of the first run; End puts it after the last character, in the second run.
    f.editor()->moveCursor(QTextCursor::Right);
    QCOMPARE(fontBox->currentText(), faces[0]);
    f.editor()->moveCursor(QTextCursor::End);
    QCOMPARE(fontBox->currentText(), faces[1]);
}

QTEST_MAIN(TestCurrentDocument)
#include "tst_currentdocument.moc"
