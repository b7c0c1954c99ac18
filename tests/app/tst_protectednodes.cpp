/*
 * Checks node passwords end to end: a password seals a node's text, picture and stored attachment
 * so the collection file holds none of them, and later runs open it only with the right password.
 * ProtectedFixture builds a collection whose node 1 holds all three secrets and node 2 plain text,
 * and secretsInFile() searches the raw file for slices of each. NextRun copies that data file into
 * a fresh fixture to act as the next start. Further tests cover passwords kept in older forms, a
 * damaged sealed body, unsaved edits with their recovery copy, and a restore from backup.
 * initTestCase must succeed first, since every test relies on the private runtime folder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "app/OpenCollection.h"
#include "attachments/ui/AttachmentCommands.h"
#include "attachments/ui/AttachmentListView.h"
#include "config/Translation.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/PasswordHash.h"
#include "documents/PasswordScrambler.h"
#include "documents/RecoveryFile.h"
#include "documents/SealedContent.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/NodeProtection.h"
#include "documents/ui/RecoveryWriter.h"
#include "store/SqliteDb.h"
#include "store/Statement.h"
#include "support/DialogAnswers.h"
#include "support/MainWindowFixture.h"
#include "support/PictureDocument.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/RandomBytes.h"
#include "support/SecretSearch.h"

namespace {

const QString kSecretText = QStringLiteral("the combination is 31-07-42");
const QString kPictureName = QStringLiteral("plan.png");
const QString kPassword = QStringLiteral("Opal");

// The body of node 1: the secret text and the picture.
QByteArray secretBody(const QByteArray& picture) {
    // The stream holding the text and the picture is stored compressed at level 2, as the raw body
    // of node 1.
    return BodyCodec::CompressStream(StreamWithPicture(kSecretText, kPictureName, picture), 2);
}

// Node 1 "Safe" holding text, a picture and a stored attachment; node 2 "Other" plain.
struct ProtectedFixture {
    // f is built from the node list here, and the bodies are put in before start() opens the
    // window.
    ProtectedFixture() : f({"1:0:Safe", "2:0:Other"}) {
        f.putRawBody(1, secretBody(picture));
        f.putText(2, QStringLiteral("nothing to hide"));
    }
    bool start() {
        // MaxAccess=1 keeps the 150000-byte attachment stored in the file, as the 'a' found before
        // protection shows; the temp folder lies inside the fixture's folder.
        return f.start("MaxAccess=1\nAccessTempDir=" + f.folder.path("temp").toUtf8() + '\n');
    }
    OpenCollection& collection() { return f.window().collection(); }
    AttachmentListView* list() { return f.window().findChild<AttachmentListView*>("lv1"); }
    // QVERIFY returns from this void method on failure, so the calling test goes on with no
    // attachment.
    void attach() {
        const QString file = files.filePath(QStringLiteral("key.bin"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(attachment);
        out.close();
        collection().attachments().addFiles({file});
    }
    // Which of the secrets can be read from the collection file without the password.
    QString secretsInFile() const {
        // The text counts as found in plain or in Base64, and each hit adds one letter, so "tpa"
        // means all three are readable.
        QString found;
        if (CollectionFileHolds(f.folder.dataFile(), kSecretText.toUtf8()) ||
            CollectionFileHolds(f.folder.dataFile(), kSecretText.toUtf8().toBase64()))
            found += u't';
        // A 48-byte slice from the middle of the picture avoids bytes that every PNG shares.
        if (CollectionFileHolds(f.folder.dataFile(), picture.mid(picture.size() / 2, 48)))
            found += u'p';
        // A 64-byte slice at offset 70000 lies well inside the 150000 random bytes.
        if (CollectionFileHolds(f.folder.dataFile(), attachment.mid(70000, 64)))
            found += u'a';
        return found;
    }
    void protect() {
        // The new-password answer is queued before setPassword asks for it.
        AnswerNewPassword(f.prompter, kPassword);
        collection().nodeProtection().setPassword(1);
    }
    QString keptPassword() const {
        // The file is opened read-only on its own, so the check reads what has been written, not
        // what the window holds; no row gives an empty string.
        SqliteDb db(f.folder.dataFile(), SqliteDb::Mode::ReadOnly);
        Statement st = db.prepare("SELECT PassWord FROM Node WHERE ID = 1");
        return st.step() ? st.columnText(0) : QString();
    }
    void storeBody(const QByteArray& body) { f.putRawBody(1, body); }

    QByteArray picture = NoisePng(40, 30, 21);
    // The attachment is stored at fixed sizes and seeds, so its bytes can be found again in the
    // file.
    QByteArray attachment = RandomBytes(150000, 11);
    QTemporaryDir files;
    MainWindowFixture f;
};

// The window as the next run shows it, over the same collection file.
struct NextRun {
    explicit NextRun(const ProtectedFixture& before) {
        // Only data/data.fnd is copied, so the next run starts with none of the earlier run's temp
        // files or settings.
        f.folder.writeFile("data/data.fnd", before.f.folder.readFile("data/data.fnd"));
    }
    MainWindowFixture f;
};

QByteArray attachmentCopyBytes(AttachmentListView* list) {
    // Only a list with exactly one entry gives bytes; any other count, or a copy that fails to
    // open, gives an empty array.
    if (list->entryCount() != 1)
        return QByteArray();
    QFile copy(list->entryPath(0));
    return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
}

}  // namespace

class TestProtectedNodes : public QObject {
    Q_OBJECT
private slots:
    // Every test depends on this folder being usable.
    void initTestCase() { QVERIFY(m_runtime.use()); }
    void passwordSealsTextPictureAndAttachment();
    void olderFormIsSealedOnFirstRightPassword_data();
    void olderFormIsSealedOnFirstRightPassword();
    void changedSealedBodyOpensReadOnlyAndStays();
    void unsavedChangesFollowTheProtection();
    void restoreForgetsTheKeys();

private:
    PrivateRuntimeFolder m_runtime;
};

// Set in the window, the password seals all of the node: nothing of it is left in the file;
// the next run shows it exactly after the right password, nothing after a wrong one; taking
// the password away gives back the plain form.
void TestProtectedNodes::passwordSealsTextPictureAndAttachment() {
    ProtectedFixture p;
    QVERIFY(p.start());
    p.f.click(1);
    // Node 1 must be selected for the attachment to go to it.
    p.attach();
    // Before the password, all three secrets are readable in the file, so the empty results below
    // come from the sealing.
    QCOMPARE(p.secretsInFile(), QStringLiteral("tpa"));
    p.protect();
    QVERIFY(NodeKeyWrap::IsKeyForm(p.keptPassword()));
    QCOMPARE(p.secretsInFile(), QString());
    // The file is searched again after close, so closing writes nothing in plain form.
    QVERIFY(p.f.window().close());
    QCOMPARE(p.secretsInFile(), QString());

    // "opal" differs from the password only in case, so the first pass checks that case counts.
    for (const QString& typed : {QStringLiteral("opal"), kPassword}) {
        NextRun next(p);
        // The temp folder is set for this run, so the check below can show where the attachment
        // copy is made.
        QVERIFY(next.f.start("AccessTempDir=" + next.f.folder.path("temp").toUtf8() + '\n'));
        next.f.answerPassword(typed);
        next.f.click(1);
        AttachmentListView* list = next.f.window().findChild<AttachmentListView*>("lv1");
        // A wrong password shows nothing of the node, neither text nor attachment, and gives the
        // PwdEr message.
        if (typed != kPassword) {
            QVERIFY(next.f.editor()->toPlainText().isEmpty());
            QCOMPARE(list->entryCount(), 0);
            QVERIFY(next.f.prompter.messageTexts().contains(ReadTranslation("PwdEr")));
            continue;
        }
        QVERIFY(next.f.editor()->toPlainText().startsWith(kSecretText));
        QCOMPARE(DocumentStream::PictureBytes(*next.f.editor()->document(), kPictureName),
                 p.picture);
        QCOMPARE(attachmentCopyBytes(list), p.attachment);
        // The copy of a sealed attachment is not made in the configured temp folder.
        QVERIFY(!list->entryPath(0).startsWith(next.f.folder.path("temp")));

        // Removing the password asks for it again, so the answer is queued first.
        next.f.answerPassword(kPassword);
        next.f.window().collection().nodeProtection().removePassword(1);
        QVERIFY(next.f.storedText(1)->startsWith(kSecretText));
        // The next run's file is copied back into p so that secretsInFile() reads the file as it
        // stands after the removal.
        p.f.folder.writeFile("data/data.fnd", next.f.folder.readFile("data/data.fnd"));
        QCOMPARE(p.secretsInFile(), QStringLiteral("tpa"));
    }
}

void TestProtectedNodes::olderFormIsSealedOnFirstRightPassword_data() {
    QTest::addColumn<QString>("stored");
    // Each row stores the password in one older form: scrambled with a key, or hashed.
    QTest::newRow("scrambled") << ScramblePassword(kPassword, QStringLiteral("Copper Lattice"));
    QTest::newRow("hash") << HashPassword(kPassword);
}

// A node protected in an older form guards the window only; its first right password seals it.
void TestProtectedNodes::olderFormIsSealedOnFirstRightPassword() {
    QFETCH(QString, stored);
    ProtectedFixture p;
    // The older form is written before start, so the window finds it when it opens.
    p.f.setPassword(1, stored);
    QVERIFY(p.start());
    QVERIFY(p.secretsInFile().contains(u't'));
    // A wrong password must leave the stored form as it was.
    p.f.answerPassword(QStringLiteral("wrong"));
    p.f.click(1);
    QCOMPARE(p.keptPassword(), stored);
    p.f.answerPassword(kPassword);
    // Moving to node 2 and back makes node 1 open again, now with the right password.
    p.f.click(2);
    p.f.click(1);
    QVERIFY(p.f.editor()->toPlainText().startsWith(kSecretText));
    QVERIFY(NodeKeyWrap::IsKeyForm(p.keptPassword()));
    QCOMPARE(p.secretsInFile(), QString());
    // Its edits are stored sealed as well.
    p.f.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(p.f.editor(), " and 99");
    p.f.window().actions().get(Action::Save)->trigger();
    // The edited body must be stored sealed, not only the first conversion.
    QVERIFY(SealedContent::LooksSealed(*p.f.storedBody(1)));
    QVERIFY(!CollectionFileHolds(p.f.folder.dataFile(), "and 99"));
}

// One flipped byte of the sealed body: the node opens read-only with the damaged-document
// message, and neither moving away nor closing stores anything over it; the other node opens.
void TestProtectedNodes::changedSealedBodyOpensReadOnlyAndStays() {
    ProtectedFixture p;
    QVERIFY(p.start());
    p.protect();
    QVERIFY(p.f.window().close());
    QByteArray damaged = *p.f.storedBody(1);
    // Flipping the lowest bit of the middle byte changes the sealed body by a single byte.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x01);
    p.storeBody(damaged);

    NextRun next(p);
    QVERIFY(next.f.start());
    // Messages shown during start are cleared, so message 0 is the one for opening node 1.
    next.f.prompter.shown.clear();
    next.f.answerPassword(kPassword);
    next.f.click(1);
    QVERIFY(next.f.editor()->toPlainText().isEmpty());
    QVERIFY(next.f.editor()->isReadOnly());
    const QString message = next.f.prompter.messageTexts().value(0);
    QVERIFY(message.startsWith(
        FormatTranslation(ReadTranslation("DocNotOpened"), {QStringLiteral("Safe")})));
    QVERIFY(message.contains(ReadTranslation("SealDamaged")));
    // Typing and saving on the read-only node must not replace the damaged body.
    next.f.editor()->textCursor().insertText("typed over");
    next.f.window().actions().get(Action::Save)->trigger();
    next.f.click(2);
    QCOMPARE(next.f.editor()->toPlainText(), QStringLiteral("nothing to hide"));
    QVERIFY(next.f.window().close());
    // The stored body is still byte for byte the damaged one after the save, the move and the
    // close.
    QCOMPARE(*next.f.storedBody(1), damaged);
}

// Unsaved edits of the node given a password stay in the editor and are stored sealed; their
// recovery copy is written again sealed at once, and plain again when the password goes.
void TestProtectedNodes::unsavedChangesFollowTheProtection() {
    ProtectedFixture p;
    QVERIFY(p.start());
    const QString copyPath = RecoveryFile::PathFor(p.f.folder.dataFile());
    // A pause of 20 lets the recovery copy be written soon after typing, which QTRY_VERIFY waits
    // for.
    p.collection().recoveryWriter().setPause(20);
    p.f.click(1);
    p.f.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(p.f.editor(), " unsaved 4711");
    QTRY_VERIFY(QFile::exists(copyPath));
    QVERIFY(!RecoveryFile::Read(copyPath)->isSealed());

    // A long pause stops the timer from writing, so a sealed copy right after protect() comes from
    // protect() itself.
    p.collection().recoveryWriter().setPause(60'000);
    p.protect();
    QVERIFY(RecoveryFile::Read(copyPath)->isSealed());
    // Protecting does not save: the edits stay unsaved in the editor.
    QVERIFY(p.f.editor()->document()->isModified());
    QVERIFY(p.f.editor()->toPlainText().contains(QLatin1String("unsaved 4711")));

    // removePassword asks for the password, so the answer is queued first.
    p.f.answerPassword(kPassword);
    p.collection().nodeProtection().removePassword(1);
    QVERIFY(!RecoveryFile::Read(copyPath)->isSealed());
    QVERIFY(DocumentStream::PlainText(RecoveryFile::Read(copyPath)->stream)
                .contains(QLatin1String("unsaved 4711")));

    // Protecting again and saving should leave no recovery copy and no unsaved text in plain form
    // in the file.
    p.protect();
    p.f.window().actions().get(Action::Save)->trigger();
    QVERIFY(!QFile::exists(copyPath));
    QVERIFY(!CollectionFileHolds(p.f.folder.dataFile(), "unsaved 4711"));
    QCOMPARE(p.secretsInFile(), QString());
}

// The collection a restore puts in place holds no key of the one it replaced: every protected
// node asks its password again.
void TestProtectedNodes::restoreForgetsTheKeys() {
    ProtectedFixture p;
    // A hashed password from the older form is used, so opening node 1 once gives it an opened
    // key.
    p.f.setPassword(1, HashPassword(kPassword));
    const QString backups = p.f.folder.path("backups");
    QVERIFY(QDir().mkpath(backups));
    QVERIFY(p.start());
    p.f.answerPassword(kPassword);
    p.f.click(1);
    // After the right password, node 1 is the only node counted as opened.
    QCOMPARE(p.collection().content().openedNodes(), QSet<NodeId>{1});
    // The backup command takes its folder from the file answer queue.
    p.f.prompter.files.enqueue(backups);
    p.f.window().actions().get(Action::Backup)->trigger();
    // The restore takes the archive path and then a yes to its question, in that order.
    p.f.prompter.files.enqueue(backups + QStringLiteral("/FLN_BkFile.zip"));
    p.f.prompter.answers.enqueue(true);
    p.f.window().actions().get(Action::Restore)->trigger();
    // After the restore, no node is counted as opened.
    QVERIFY(p.collection().content().openedNodes().isEmpty());

    // Dialogs from the backup and restore are cleared, so the check below sees only what opening
    // node 1 asks.
    p.f.prompter.shown.clear();
    // A null answer gives no password, so the node must stay empty.
    p.f.answerPassword(std::nullopt);
    p.f.click(1);
    // The first dialog is the password prompt, so the key from before the restore was not used.
    QCOMPARE(p.f.prompter.shown.value(0).title, QStringLiteral("FrmInpwd"));
    QVERIFY(p.f.editor()->toPlainText().isEmpty());
}

QTEST_MAIN(TestProtectedNodes)
#include "tst_protectednodes.moc"
