#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/OpenCollection.h"
#include "config/Translation.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/PasswordHash.h"
#include "documents/RecoveryFile.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/RecoveryWriter.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "store/CollectionModel.h"
#include "store/TreeNode.h"
#include "support/MainWindowFixture.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/SecretSearch.h"

namespace {

QString recoveryPath(const MainWindowFixture& f) {
    return RecoveryFile::PathFor(f.folder.dataFile());
}

QString keptText(const MainWindowFixture& f) {
    const auto copy = RecoveryFile::Read(recoveryPath(f));
    return copy ? DocumentStream::PlainText(copy->stream) : QStringLiteral("<none>");
}

// Node 1 "one" holds "first"; typed is added to it and kept in the recovery copy, as a run
// killed while typing leaves it.
void typeAndKeep(MainWindowFixture& f, const QString& typed) {
    f.window().collection().recoveryWriter().setPause(20);
    f.click(1);
    f.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.editor(), typed);
}

// Clicks a button of the recovery dialog shown next; none: Esc.
void answerRecovery(MainWindowFixture& f, const QString& button, bool* restoreEnabled = nullptr) {
    f.prompter.dialogs.enqueue([button, restoreEnabled](QDialog& dialog) {
        if (restoreEnabled)
            *restoreEnabled =
                dialog.findChild<QPushButton*>(QStringLiteral("btnRestore"))->isEnabled();
        if (button.isEmpty())
            return int(QDialog::Rejected);
        dialog.findChild<QPushButton*>(button)->click();
        return dialog.result();
    });
}

// The node's stored text as the window reads it (a protected node's through its key).
QString contentText(MainWindowFixture& f, NodeId id) {
    const auto body = f.window().collection().content().readBody(id);
    return body ? DocumentStream::PlainText(BodyCodec::DecompressStream(*body)) : QString();
}

bool lockIsFree(const QString& dataFile) {
    CollectionLock lock(dataFile);
    return lock.take(std::chrono::milliseconds(0)) == CollectionLock::Outcome::Taken;
}

}  // namespace

// Unsaved changes survive a killed program: a copy is kept beside the collection while they
// are unsaved, offered at the next start, and a termination signal ends the program as
// File > Exit would without asking.
class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_runtime.use()); }
    void copyFollowsTheUnsavedChanges();
    void nextStartOffersTheCopy_data();
    void nextStartOffersTheCopy();
    void unreadableCopyIsSetAside();
    void protectedCopyIsSealedAndOpenedByThePassword_data();
    void protectedCopyIsSealedAndOpenedByThePassword();
    void endingWithoutAskingKeepsTheCopy();
    void signalEndsTheProgramAsExitWould_data();
    void signalEndsTheProgramAsExitWould();

private:
    PrivateRuntimeFolder m_runtime;
};

void TestRecovery::copyFollowsTheUnsavedChanges() {
    MainWindowFixture f({"1:0:one", "2:0:two"});
    f.putText(1, "first");
    QVERIFY(f.start());
    typeAndKeep(f, " typed");
    QTRY_COMPARE(keptText(f), QStringLiteral("first typed"));
    const auto copy = RecoveryFile::Read(recoveryPath(f));
    QCOMPARE(copy->nodeId, 1);
    QCOMPARE(copy->caption, QStringLiteral("one"));
    QCOMPARE(QFile(recoveryPath(f)).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFileDevice::Permissions());
    // Saved: nothing left to recover.
    f.window().actions().get(Action::Save)->trigger();
    QVERIFY(!QFile::exists(recoveryPath(f)));
    // Declined at the node change: nothing either.
    QTest::keyClicks(f.editor(), " more");
    QTRY_VERIFY(QFile::exists(recoveryPath(f)));
    f.prompter.answers.enqueue(false);
    f.click(2);
    QVERIFY(!QFile::exists(recoveryPath(f)));
    // Declined as the window closes: nothing; the question put off: kept.
    f.click(1);
    QTest::keyClicks(f.editor(), " again");
    QTRY_VERIFY(QFile::exists(recoveryPath(f)));
    f.prompter.putOffAnswers.enqueue(Prompter::Answer::Cancel);
    QVERIFY(!f.window().close());
    QVERIFY(QFile::exists(recoveryPath(f)));
    f.prompter.answers.enqueue(false);
    QVERIFY(f.window().close());
    QVERIFY(!QFile::exists(recoveryPath(f)));
    QCOMPARE(*f.storedText(1), QStringLiteral("first typed"));
}

void TestRecovery::nextStartOffersTheCopy_data() {
    QTest::addColumn<QString>("button");    // of the dialog; empty: Esc
    QTest::addColumn<QString>("change");    // made to the collection before the next start
    QTest::addColumn<QString>("password");  // typed at node 1's prompt; empty: none asked
    QTest::addColumn<bool>("restorable");
    QTest::addColumn<QString>("shape");      // the tree afterwards
    QTest::addColumn<NodeId>("restoredIn");  // the node showing the changes; 0: none
    QTest::addColumn<bool>("kept");          // the copy is still there
    QTest::newRow("put back") << "btnRestore"
                              << ""
                              << "" << true << "1 2" << NodeId(1) << true;
    QTest::newRow("as a new node") << "btnNewNode"
                                   << ""
                                   << "" << true << "1 2 3" << NodeId(3) << true;
    QTest::newRow("discarded") << "btnDrop"
                               << ""
                               << "" << true << "1 2" << NodeId(0) << false;
    QTest::newRow("later (Esc)") << ""
                                 << ""
                                 << "" << true << "1 2" << NodeId(0) << true;
    QTest::newRow("node deleted meanwhile") << "btnNewNode"
                                            << "delete"
                                            << "" << false << "2 3" << NodeId(3) << true;
    // Another document in the row now (a restored collection): never put back there.
    QTest::newRow("node renamed meanwhile") << "btnNewNode"
                                            << "rename"
                                            << "" << false << "1 2 3" << NodeId(3) << true;
    QTest::newRow("node locked meanwhile") << "btnNewNode"
                                           << "lock"
                                           << "" << false << "1 2 3" << NodeId(3) << true;
    QTest::newRow("protected, right password") << "btnRestore"
                                               << "protect"
                                               << "pw" << true << "1 2" << NodeId(1) << true;
    QTest::newRow("protected, wrong password, put back")
        << "btnRestore"
        << "protect"
        << "no" << true << "1 2" << NodeId(0) << true;
    QTest::newRow("protected, wrong password, new node")
        << "btnNewNode"
        << "protect"
        << "no" << true << "1 2" << NodeId(0) << true;
}

// The changes typed in one run, left by a kill, come back in the next as the user chooses.
void TestRecovery::nextStartOffersTheCopy() {
    QFETCH(QString, button);
    QFETCH(QString, change);
    QFETCH(QString, password);
    QFETCH(QString, shape);
    QFETCH(NodeId, restoredIn);
    QFETCH(bool, kept);
    MainWindowFixture killed({"1:0:one", "2:0:two"});
    killed.putText(1, "first");
    QVERIFY(killed.start());
    typeAndKeep(killed, " typed");
    QTRY_COMPARE(keptText(killed), QStringLiteral("first typed"));

    MainWindowFixture next;
    next.folder.writeFile("data/data.fnd", killed.folder.readFile("data/data.fnd"));
    next.folder.writeFile("data/data.fnd.recovery",
                          killed.folder.readFile("data/data.fnd.recovery"));
    if (change == QLatin1String("lock"))
        next.setLocked(1, true);
    if (change == QLatin1String("protect"))
        next.setPassword(1, HashPassword(QStringLiteral("pw")));
    if (change == QLatin1String("delete") || change == QLatin1String("rename")) {
        CollectionDb db(next.folder.dataFile());
        if (change == QLatin1String("delete"))
            db.deleteNodes({1});
        else
            db.renameNode(1, QStringLiteral("other"));
    }
    bool restoreEnabled = false;
    answerRecovery(next, button, &restoreEnabled);
    if (!password.isEmpty())
        next.answerPassword(password);
    QVERIFY(next.start());
    QTRY_VERIFY(next.prompter.dialogs.isEmpty());
    QTEST(restoreEnabled, "restorable");
    QCOMPARE(next.shape(), shape);
    if (restoredIn != 0) {
        QCOMPARE(next.window().collection().documents().currentId(), restoredIn);
        // Shown as unsaved changes of that node, kept again under it, stored by a save.
        QCOMPARE(next.editor()->toPlainText(), QStringLiteral("first typed"));
        QVERIFY(next.editor()->document()->isModified());
        QCOMPARE(RecoveryFile::Read(recoveryPath(next))->nodeId, restoredIn);
        next.window().actions().get(Action::Save)->trigger();
        QCOMPARE(contentText(next, restoredIn), QStringLiteral("first typed"));
        QVERIFY(!QFile::exists(recoveryPath(next)));
    } else {
        QVERIFY(!next.editor()->toPlainText().contains(QLatin1String("typed")));
        QCOMPARE(QFile::exists(recoveryPath(next)), kept);
    }
    if (restoredIn == 3)
        QCOMPARE(next.captionOf(3), QStringLiteral("one (recovered)"));
}

void TestRecovery::protectedCopyIsSealedAndOpenedByThePassword_data() {
    QTest::addColumn<QString>("button");     // of the dialog
    QTest::addColumn<QString>("password");   // typed at node 1's prompt; empty: cancelled
    QTest::addColumn<bool>("unprotect");     // the password is taken away before the next start
    QTest::addColumn<NodeId>("restoredIn");  // the node showing the changes; 0: none
    QTest::newRow("put back") << "btnRestore"
                              << "pw" << false << NodeId(1);
    QTest::newRow("as a new node") << "btnNewNode"
                                   << "pw" << false << NodeId(3);
    QTest::newRow("wrong password") << "btnRestore"
                                    << "no" << false << NodeId(0);
    QTest::newRow("cancelled, new node") << "btnNewNode"
                                         << "" << false << NodeId(0);
    // The key that sealed the copy went with the password: nothing opens it, it stays.
    QTest::newRow("password removed meanwhile") << "btnRestore"
                                                << "" << true << NodeId(0);
}

// The copy of a protected node's unsaved changes holds nothing of them without the node's key;
// the next start asks the password before it opens the copy, and keeps what it cannot open.
void TestRecovery::protectedCopyIsSealedAndOpenedByThePassword() {
    QFETCH(QString, button);
    QFETCH(QString, password);
    QFETCH(bool, unprotect);
    QFETCH(NodeId, restoredIn);
    MainWindowFixture killed({"1:0:one", "2:0:two"});
    killed.putText(1, "first");
    killed.setPassword(1, HashPassword(QStringLiteral("pw")));
    QVERIFY(killed.start());
    killed.answerPassword(QStringLiteral("pw"));
    typeAndKeep(killed, " typed");
    QTRY_VERIFY(QFile::exists(recoveryPath(killed)));
    const QByteArray kept = killed.folder.readFile("data/data.fnd.recovery");
    const auto copy = RecoveryFile::Read(recoveryPath(killed));
    QVERIFY(copy && copy->isSealed());
    QVERIFY(copy->stream.isEmpty());
    QCOMPARE(copy->nodeId, 1);
    QVERIFY(!kept.contains("typed"));

    MainWindowFixture next;
    next.folder.writeFile("data/data.fnd", killed.folder.readFile("data/data.fnd"));
    next.folder.writeFile("data/data.fnd.recovery", kept);
    if (unprotect) {
        CollectionDb db(next.folder.dataFile());
        NodeKeys keys;
        NodeContent content(db, keys, QStringLiteral("Copper Lattice"));
        QCOMPARE(content.open(1, QStringLiteral("pw")), PasswordCheck::Match);
        content.removePassword(1);
    }
    answerRecovery(next, button);
    if (!unprotect)
        next.answerPassword(password.isEmpty() ? std::nullopt : std::optional<QString>(password));
    QVERIFY(next.start());
    QTRY_VERIFY(next.prompter.dialogs.isEmpty());
    if (restoredIn == 0) {
        QVERIFY(!next.editor()->toPlainText().contains(QLatin1String("typed")));
        QCOMPARE(next.folder.readFile("data/data.fnd.recovery"), kept);
        if (unprotect)
            QVERIFY(next.prompter.messageTexts().contains(FormatTranslation(
                ReadTranslation(QStringLiteral("RecoverLocked")), {QStringLiteral("one")})));
        return;
    }
    QCOMPARE(next.window().collection().documents().currentId(), restoredIn);
    QCOMPARE(next.editor()->toPlainText(), QStringLiteral("first typed"));
    QVERIFY(next.editor()->document()->isModified());
    // Kept again, sealed again under the node's key; a new node is protected as its original
    // was, so the changes saved there are sealed too.
    QVERIFY(RecoveryFile::Read(recoveryPath(next))->isSealed());
    next.window().actions().get(Action::Save)->trigger();
    QVERIFY(!CollectionFileHolds(next.folder.dataFile(), "typed"));
    QVERIFY(NodeKeyWrap::IsKeyForm(next.window().collection().db().readNode(restoredIn)->password));
}

void TestRecovery::unreadableCopyIsSetAside() {
    MainWindowFixture f({"1:0:one"});
    f.folder.writeFile("data/data.fnd.recovery", "FNRECOV1 not a copy");
    QVERIFY(f.start());
    QTRY_COMPARE(f.prompter.messageTexts().size(), 1);
    QVERIFY(f.prompter.messageTexts().first().contains(QLatin1String("could not be read")));
    QVERIFY(!QFile::exists(recoveryPath(f)));
    QCOMPARE(f.folder.readFile("data/data.fnd.recovery.unreadable"),
             QByteArray("FNRECOV1 not a copy"));
}

// What a termination signal does inside the program: no question, the copy kept (also of
// changes made a moment ago), the collection released.
void TestRecovery::endingWithoutAskingKeepsTheCopy() {
    MainWindowFixture f({"1:0:one"});
    f.putText(1, "first");
    QVERIFY(f.start());
    f.window().collection().recoveryWriter().setPause(60'000);
    f.click(1);
    f.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.editor(), " just now");
    QVERIFY(!QFile::exists(recoveryPath(f)));
    f.window().endWithoutAsking();
    QVERIFY(f.window().close());
    f.window().shutDown();
    QVERIFY(f.prompter.shown.isEmpty());
    QCOMPARE(keptText(f), QStringLiteral("first just now"));
    QCOMPARE(*f.storedText(1), QStringLiteral("first"));
    QVERIFY(lockIsFree(f.folder.dataFile()));
}

void TestRecovery::signalEndsTheProgramAsExitWould_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
    // Killed outright: the copy stays all the same, and the next writer takes the lock over.
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

// The real program, its recovery dialog open (a copy was left by a kill), gets a signal: it
// ends at once with status 0, asks nothing, keeps the copy and releases the collection.
void TestRecovery::signalEndsTheProgramAsExitWould() {
    QFETCH(int, signalNumber);
    MainWindowFixture killed({"1:0:one"});
    killed.putText(1, "first");
    QVERIFY(killed.start());
    typeAndKeep(killed, " typed");
    QTRY_VERIFY(QFile::exists(recoveryPath(killed)));
    const QByteArray copy = killed.folder.readFile("data/data.fnd.recovery");

    TempProgramFolder folder;
    folder.writeFile("data/data.fnd", killed.folder.readFile("data/data.fnd"));
    folder.writeFile("data/data.fnd.recovery", copy);
    folder.writeFile("config.ini", "[Option]\nshowtip=0\nAutoBack=0\nOptimize=0\n");
    const QString program = folder.path(QStringLiteral("folionest"));
    QVERIFY(::link(FOLIONEST_PROGRAM_DIR "/folionest", QFile::encodeName(program).constData()) ==
                0 ||
            QFile::copy(QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest"), program));
    QProcess running;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    running.setProcessEnvironment(environment);
    running.start(program, {});
    QVERIFY(running.waitForStarted());
    // Started once it holds the collection; the dialog follows as the window shows.
    QTRY_VERIFY_WITH_TIMEOUT(!lockIsFree(folder.dataFile()), 20'000);
    QTest::qWait(1000);
    QCOMPARE(running.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(running.processId()), signalNumber), 0);
    QVERIFY(running.waitForFinished(20'000));
    if (signalNumber != SIGKILL) {
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
    }
    QVERIFY(lockIsFree(folder.dataFile()));
    QCOMPARE(folder.readFile("data/data.fnd.recovery"), copy);
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
