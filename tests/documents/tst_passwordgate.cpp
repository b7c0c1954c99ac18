/*
 * Drives the password prompt and the node protection commands through a ScriptedPrompter, so no
 * dialog is really shown. Each test queues functions that fill in and press whatever dialog the
 * code opens, then checks what was shown, what the node row holds and which nodes the gate has
 * opened. PasswordGate::allows decides whether a node may be shown: it asks for the password when
 * the row holds one, and on success it turns an older scrambled or hashed value into the key form
 * with a sealed body. NodeProtection adds and removes passwords, toggles the lock and sets the
 * menu items' enabled and checked states.
 */
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/PasswordHash.h"
#include "documents/PasswordScrambler.h"
#include "documents/SealedContent.h"
#include "documents/ui/NodeProtection.h"
#include "documents/ui/PasswordGate.h"
#include "store/CollectionDb.h"
#include "store/Statement.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// The scramble key given to NodeContent. legacyValueNeedsTheConfiguredKey shows that a legacy
// value made under another key is refused until setScrambleKey changes the key.
const QString kKey = QStringLiteral("Copper Lattice");
// Sixteen characters, some outside ASCII, which fills the field's maximum length that setField
// checks, so the older forms are tested at the limit with non-ASCII text.
const QString kLongPassword = QStringLiteral("\u00C4rger\u20AC16-Zeichen");
// A body as stored: what it holds does not matter here, only whether it stays or is sealed.
const QByteArray kPlainBody = QByteArrayLiteral("plain body of the node");
// The message raised by the trigger in refusePasswordChanges; the tests look for it in the shown
// failure text to prove the engine's error reaches the user.
const QString kRefusal = QStringLiteral("refused by the test");

// Reads from the language pack the Fixture loads. textsArePresent checks that every key used here
// is non-empty, so a comparison can't pass by both sides being empty.
QString t(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

// Before typing, checks that the edit starts empty, hides its input and takes at most 16
// characters. A failing QVERIFY here returns only from this helper: the failure is recorded, but
// the caller carries on.
void setField(QDialog& dialog, const char* name, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
    QVERIFY(edit);
    QVERIFY(edit->text().isEmpty());  // every showing starts empty
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QCOMPARE(edit->maxLength(), 16);
    edit->setText(text);
}

// Gives back the result the click left on the dialog; the scripted answers return it as the
// dialog's outcome.
int click(QDialog& dialog, const char* button) {
    dialog.findChild<QPushButton*>(QLatin1String(button))->click();
    return dialog.result();
}

// Answers the password prompt: types the password and presses OK, or presses Cancel.
std::function<int(QDialog&)> typePassword(const QString& password) {
    return [password](QDialog& dialog) {
        setField(dialog, "edt1", password);
        return click(dialog, "btbtn1");
    };
}

// Presses btbtn2, the button that promptShowsItsDialog finds labelled with the cancel text.
std::function<int(QDialog&)> cancelPrompt() {
    return [](QDialog& dialog) { return click(dialog, "btbtn2"); };
}

// Answers the new-password dialog with both entries and presses OK.
std::function<int(QDialog&)> enterNewPassword(const QString& first, const QString& second) {
    // Both fields are checked to be empty first, so every showing of this dialog must start with
    // cleared entries.
    return [first, second](QDialog& dialog) {
        setField(dialog, "edt1", first);
        setField(dialog, "edt2", second);
        return click(dialog, "btnOK");
    };
}

// A collection with one node, the gate and the menu commands over it.
struct Fixture {
    // Members are built and destroyed in declaration order. content, gate and protection use the
    // members above them, so they are held in unique_ptrs and built in the constructor after the
    // language file is set. In reverse destruction protection and gate go first, before the owner
    // widget and the content they use.
    TempProgramFolder folder;
    LanguagePackInUse languagePack;
    std::unique_ptr<CollectionDb> db;
    NodeKeys keys;
    std::unique_ptr<NodeContent> content;
    ScriptedPrompter prompter;
    QWidget owner;
    std::unique_ptr<PasswordGate> gate;
    std::unique_ptr<NodeProtection> protection;
    int node = 0;

    Fixture() {
        languagePack.setFile(folder.paths().languageFile(QStringLiteral("English(US)")));
        db = std::make_unique<CollectionDb>(folder.dataFile());
        content = std::make_unique<NodeContent>(*db, keys, kKey);
        gate = std::make_unique<PasswordGate>(*content, prompter, &owner);
        protection = std::make_unique<NodeProtection>(*content, prompter, *gate, &owner);
        // The only node in the collection; node + 1 is an id with no row.
        node = db->insertNode(0, QStringLiteral("node"));
    }
    QString stored() { return db->readNode(node)->password; }
    // Every later change of a password fails in the engine, as a full disk would fail it.
    void refusePasswordChanges() {
        // The trigger stops any UPDATE of Node.PassWord with kRefusal as its message, so every
        // later password write fails inside the engine while body writes still go through.
        db->db()
            .prepare(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF PassWord ON Node "
                                    "BEGIN SELECT RAISE(ABORT, '%1'); END")
                         .arg(kRefusal)
                         .toUtf8()
                         .constData())
            .run();
    }
    // Texts of the message boxes the prompter recorded, in order; as cancelRefusesWithoutMessage
    // shows, a prompt dialog is recorded in shown but not here.
    QStringList messages() const { return prompter.messageTexts(); }
};

// The menu items of the tree's context menu that the commands enable and check.
struct ProtectionMenu {
    // Actions whose enabled and checked states updateMenuItems sets; only lock is made checkable,
    // so its checked state counts.
    QAction addPassword{QStringLiteral("Add &PassWord...")};
    QAction removePassword{QStringLiteral("Re&move PassWord...")};
    QAction lock{QStringLiteral("L&ock")};
    ProtectionMenu() { lock.setCheckable(true); }
    // Three digits, in this order: add enabled, remove enabled, lock checked. In addPassword a
    // node without a password shows 100, and after a password is set it shows 010.
    QString state() const {
        return QStringLiteral("%1%2%3")
            .arg(int(addPassword.isEnabled()))
            .arg(int(removePassword.isEnabled()))
            .arg(int(lock.isChecked()));
    }
};

}  // namespace

class TestPasswordGate : public QObject {
    Q_OBJECT
private slots:
    void textsArePresent();
    void nodeWithoutPasswordAsksNothing();
    void missingNodeIsRefusedSilently();
    void promptShowsItsDialog();
    void typedPassword_data();
    void typedPassword();
    void cancelRefusesWithoutMessage();
    void olderFormIsSealedOnTheRightPassword_data();
    void olderFormIsSealedOnTheRightPassword();
    void sealingFailureLeavesTheNodeAsItWas();
    void legacyValueNeedsTheConfiguredKey();
    void everyQuestionAsksAgain();
    void addPassword_data();
    void addPassword();
    void addPasswordCancelledStoresNothing();
    void newPasswordDialogWarnsOfLoss();
    void passwordSealsAndRemovalUnseals();
    void setPasswordFailureChangesNothing();
    void removingFromDamagedContentChangesNothing();
    void noContextNodeChangesNothing();
    void removePassword_data();
    void removePassword();
    void lockToggleNeedsNoPassword();
};

// Every key that the dialogs and these tests read must come back non-empty from the English(US)
// language file.
void TestPasswordGate::textsArePresent() {
    Fixture f;
    for (const char* key :
         {"NodeLocked", "btn_ok", "btn_cancel", "EnterPwd", "ConfirmPwd", "btn_OK", "PwdFa",
          "PwdEm", "PwdSu", "TitleError", "PwdEr", "PwdDamaged", "Hint", "ClearPwd", "PwdSealFail",
          "PwdSetFail", "PwdRemoveFail", "SealDamaged", "FrmPass.lblLost.caption"})
        QVERIFY2(!t(key).isEmpty(), key);
}

void TestPasswordGate::nodeWithoutPasswordAsksNothing() {
    Fixture f;
    QVERIFY(f.gate->allows(f.node));  // a fresh row: no value at all
    // An empty stored value is treated like no value: no prompt is shown.
    f.db->setPassword(f.node, QString());
    QVERIFY(f.gate->allows(f.node));
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestPasswordGate::missingNodeIsRefusedSilently() {
    Fixture f;
    // An id with no row is refused without a prompt or a message.
    QVERIFY(!f.gate->allows(f.node + 1));
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestPasswordGate::promptShowsItsDialog() {
    Fixture f;
    f.db->setPassword(f.node, HashPassword(QStringLiteral("pw")));
    // The checks run in a lambda called at once because QCOMPARE returns on failure. That return
    // leaves only the inner lambda, so the outer one still types the password and the gate still
    // gets its answer.
    f.prompter.dialogs.enqueue([&f](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.parentWidget(), &f.owner);
            QCOMPARE(dialog.windowModality(), Qt::WindowModal);
            QCOMPARE(dialog.findChild<QLabel*>("lbl1")->text(), t("NodeLocked"));
            QCOMPARE(dialog.findChild<QPushButton*>("btbtn1")->text(), t("btn_OK"));
            QVERIFY(dialog.findChild<QPushButton*>("btbtn1")->isDefault());
            QCOMPARE(dialog.findChild<QPushButton*>("btbtn2")->text(), t("btn_Cancel"));
        }();
        return typePassword(QStringLiteral("pw"))(dialog);
    });
    QVERIFY(f.gate->allows(f.node));
    QCOMPARE(f.prompter.shown.size(), 1);
    // The prompt's recorded title and text are the fixed strings FrmInpwd and Input password; they
    // are compared as they are, not through t().
    QCOMPARE(f.prompter.shown[0].title, QStringLiteral("FrmInpwd"));
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("Input password"));
}

// Each stored form (key form, hash, legacy scramble) is tried with the right password, a change of
// case and a damaged value. A wrong password gives PwdEr with a warning icon, an unreadable value
// gives PwdDamaged with an error icon, and the right password shows no message.
void TestPasswordGate::typedPassword_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("messageKey");
    QTest::addColumn<int>("icon");
    const int none = int(Prompter::Icon::None);
    const QString hash = HashPassword(QStringLiteral("Secret"));
    const QString legacy = ScramblePassword(QStringLiteral("Secret"), kKey, 200);
    const QString keyForm = NodeKeyWrap::Wrap(DataKey::Random(), QStringLiteral("Secret"));
    QTest::newRow("key form, right") << keyForm << "Secret" << true << "" << none;
    QTest::newRow("key form, other case")
        << keyForm << "secret" << false << "PwdEr" << int(Prompter::Icon::Warning);
    QTest::newRow("key form, damaged") << QString(keyForm).chopped(4) << "Secret" << false
                                       << "PwdDamaged" << int(Prompter::Icon::Error);
    QTest::newRow("hash, right") << hash << "Secret" << true << "" << none;
    QTest::newRow("hash, other case")
        << hash << "secret" << false << "PwdEr" << int(Prompter::Icon::Warning);
    QTest::newRow("hash, empty") << hash << "" << false << "PwdEr" << int(Prompter::Icon::Warning);
    QTest::newRow("legacy, right") << legacy << "Secret" << true << "" << none;
    QTest::newRow("legacy, other case")
        << legacy << "SECRET" << false << "PwdEr" << int(Prompter::Icon::Warning);
    // Short made-up values that are not valid legacy forms; both must be reported as damaged, not
    // as a wrong password.
    QTest::newRow("legacy, damaged")
        << "ZZ12"
        << "Secret" << false << "PwdDamaged" << int(Prompter::Icon::Error);
    QTest::newRow("legacy, too short") << "AB"
                                       << "" << false << "PwdDamaged" << int(Prompter::Icon::Error);
    QTest::newRow("hash, damaged")
        << "$argon2id$garbage"
        << "Secret" << false << "PwdDamaged" << int(Prompter::Icon::Error);
    // A string demanding 4 GiB and four billion passes would freeze the window for hours.
    QTest::newRow("hash, costlier than the program's own")
        << QString(hash).replace(QRegularExpression("m=\\d+,t=\\d+,p=1"),
                                 "m=4194304,t=4000000000,p=1")
        << "Secret" << false << "PwdDamaged" << int(Prompter::Icon::Error);
}

// The prompt is always the first item shown; a refusal adds exactly one message box as the second,
// and it has an owner.
void TestPasswordGate::typedPassword() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, allowed);
    QFETCH(QString, messageKey);
    QFETCH(int, icon);
    Fixture f;
    f.db->setPassword(f.node, stored);
    f.prompter.dialogs.enqueue(typePassword(typed));
    QCOMPARE(f.gate->allows(f.node), allowed);
    QCOMPARE(f.prompter.shown.size(), messageKey.isEmpty() ? 1 : 2);
    if (!messageKey.isEmpty()) {
        const ScriptedPrompter::Shown& box = f.prompter.shown[1];
        QCOMPARE(box.title, t("TitleError"));
        QCOMPARE(box.text, ReadTranslation(messageKey));
        QCOMPARE(int(box.icon), icon);
        QVERIFY(box.hasOwner);
    }
    if (!allowed)
        QCOMPARE(f.stored(), stored);  // a refusal never touches the row
}

// Cancelling refuses the node without any message box: the prompt is the only item shown.
void TestPasswordGate::cancelRefusesWithoutMessage() {
    Fixture f;
    f.db->setPassword(f.node, HashPassword(QStringLiteral("pw")));
    f.prompter.dialogs.enqueue(cancelPrompt());
    QVERIFY(!f.gate->allows(f.node));
    QCOMPARE(f.prompter.shown.size(), 1);
    QVERIFY(f.prompter.messageTexts().isEmpty());
}

void TestPasswordGate::olderFormIsSealedOnTheRightPassword_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("scrambled") << ScramblePassword(kLongPassword, kKey);
    QTest::newRow("hash") << HashPassword(kLongPassword);
}

// An older form guards the window only: the right password turns it into the key form, the body
// sealed in the same step.
void TestPasswordGate::olderFormIsSealedOnTheRightPassword() {
    QFETCH(QString, stored);
    Fixture f;
    // Makes sure this row really fills the 16-character field.
    QCOMPARE(kLongPassword.size(), 16);
    f.db->writeBody(f.node, kPlainBody);
    f.db->setPassword(f.node, stored);
    // The wrong attempt comes first, so the later success shows that conversion happens only on
    // the right password.
    f.prompter.dialogs.enqueue(typePassword(QStringLiteral("wrong")));
    QVERIFY(!f.gate->allows(f.node));
    QCOMPARE(f.stored(), stored);  // not replaced on a refusal
    QVERIFY(f.gate->openedNodes().isEmpty());

    f.prompter.dialogs.enqueue(typePassword(kLongPassword));
    QVERIFY(f.gate->allows(f.node));
    const QString keyForm = f.stored();
    QVERIFY(NodeKeyWrap::IsKeyForm(keyForm));
    QCOMPARE(NodeKeyWrap::Unwrap(keyForm, kLongPassword).check, PasswordCheck::Match);
    // The db hands back the raw bytes, which are sealed now; content unseals them with the key the
    // gate has just opened.
    QVERIFY(SealedContent::LooksSealed(f.db->readBody(f.node).value()));
    QCOMPARE(f.content->readBody(f.node).value(), kPlainBody);
    QCOMPARE(f.gate->openedNodes(), QSet<NodeId>{f.node});

    // A later allows still prompts, as everyQuestionAsksAgain shows, and must not wrap an existing
    // key form again.
    f.prompter.dialogs.enqueue(typePassword(kLongPassword));
    QVERIFY(f.gate->allows(f.node));
    QCOMPARE(f.stored(), keyForm);  // the key form stays as it is
}

// A failure while an older node is sealed (here the engine refuses the password's update) is
// said, and the transaction leaves the node as it was: plain body, older form, not opened.
void TestPasswordGate::sealingFailureLeavesTheNodeAsItWas() {
    Fixture f;
    const QString stored = HashPassword(QStringLiteral("pw"));
    f.db->writeBody(f.node, kPlainBody);
    f.db->setPassword(f.node, stored);
    // Installed after the older form is stored, so only the conversion's update of the password
    // fails.
    f.refusePasswordChanges();
    f.prompter.dialogs.enqueue(typePassword(QStringLiteral("pw")));
    QVERIFY(!f.gate->allows(f.node));
    QCOMPARE(f.stored(), stored);
    QCOMPARE(f.db->readBody(f.node).value(), kPlainBody);
    QVERIFY(f.gate->openedNodes().isEmpty());
    QCOMPARE(f.messages().size(), 1);
    // The message must start with the PwdSealFail text up to its first % placeholder, and the
    // engine's refusal text must come later in it.
    QVERIFY(f.messages()[0].startsWith(t("PwdSealFail").section(u'%', 0, 0)));
    QVERIFY(f.messages()[0].contains(kRefusal));
    QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Error);
}

// The scramble key in use must match the one the value was made with: under kKey the right
// password is refused, and after setScrambleKey(otherKey) it is accepted.
void TestPasswordGate::legacyValueNeedsTheConfiguredKey() {
    Fixture f;
    const QString otherKey = QStringLiteral("Another key");
    f.db->setPassword(f.node, ScramblePassword(QStringLiteral("Secret"), otherKey, 9));
    f.prompter.dialogs.enqueue(typePassword(QStringLiteral("Secret")));
    QVERIFY(!f.gate->allows(f.node));
    f.gate->setScrambleKey(otherKey);
    f.prompter.dialogs.enqueue(typePassword(QStringLiteral("Secret")));
    QVERIFY(f.gate->allows(f.node));
}

// allows keeps no memory of an earlier success: each call prompts, so two items are shown.
void TestPasswordGate::everyQuestionAsksAgain() {
    Fixture f;
    f.db->setPassword(f.node, HashPassword(QStringLiteral("pw")));
    f.prompter.dialogs.enqueue(typePassword(QStringLiteral("pw")));
    QVERIFY(f.gate->allows(f.node));
    QVERIFY(!f.gate->allows(f.node));  // unscripted prompt: cancelled
    QCOMPARE(f.prompter.shown.size(), 2);
}

// The empty-first check comes before the comparison, because an empty first entry with a typed
// second still gives PwdEm. Entries are compared with case. A 16-character password and characters
// outside a single-byte code page are both accepted.
void TestPasswordGate::addPassword_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("messageKey");
    QTest::newRow("empty first entry") << ""
                                       << ""
                                       << "PwdEm";
    QTest::newRow("empty first, second typed") << ""
                                               << "abc"
                                               << "PwdEm";
    QTest::newRow("entries differ") << "abc"
                                    << "abd"
                                    << "PwdFa";
    QTest::newRow("entries differ in case") << "abc"
                                            << "ABC"
                                            << "PwdFa";
    QTest::newRow("confirmed") << "Sixteen-chars-OK"
                               << "Sixteen-chars-OK"
                               << "PwdSu";
    QTest::newRow("confirmed, outside code page")
        << QStringLiteral("\u0142\u4E2D") << QStringLiteral("\u0142\u4E2D") << "PwdSu";
}

// Every outcome, success included, ends in one Information box titled with the PwdFa text, so
// shown always holds the dialog and that box.
void TestPasswordGate::addPassword() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, messageKey);
    Fixture f;
    ProtectionMenu menu;
    f.protection->updateMenuItems(f.node, &menu.addPassword, &menu.removePassword, &menu.lock);
    QCOMPARE(menu.state(), QStringLiteral("100"));

    f.prompter.dialogs.enqueue(enterNewPassword(first, second));
    f.protection->setPassword(f.node);
    QCOMPARE(f.prompter.shown.size(), 2);
    QCOMPARE(f.prompter.shown[0].title, QStringLiteral("FrmPass"));
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("PassWord"));
    const ScriptedPrompter::Shown& box = f.prompter.shown[1];
    QCOMPARE(box.title, t("PwdFa"));
    QCOMPARE(box.text, ReadTranslation(messageKey));
    QCOMPARE(box.icon, Prompter::Icon::Information);

    // Only the PwdSu row stores a password; the menu then offers removing instead of adding.
    const bool set = messageKey == QLatin1String("PwdSu");
    f.protection->updateMenuItems(f.node, &menu.addPassword, &menu.removePassword, &menu.lock);
    QCOMPARE(menu.state(), set ? QStringLiteral("010") : QStringLiteral("100"));
    if (!set) {
        QVERIFY(f.stored().isEmpty());
        return;
    }
    QVERIFY(NodeKeyWrap::IsKeyForm(f.stored()));
    QCOMPARE(NodeKeyWrap::Unwrap(f.stored(), first).check, PasswordCheck::Match);
    // The new key form must also open through the gate with the same password.
    f.prompter.dialogs.enqueue(typePassword(first));
    QVERIFY(f.gate->allows(f.node));
}

// The dialog says in one line what a forgotten password costs.
void TestPasswordGate::newPasswordDialogWarnsOfLoss() {
    // lblLost is found by its name; if it is missing, warning stays empty and the compare with the
    // non-empty caption fails.
    Fixture f;
    QString warning;
    f.prompter.dialogs.enqueue([&warning](QDialog& dialog) {
        if (const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblLost")))
            warning = label->text();
        return click(dialog, "btnCancel");
    });
    f.protection->setPassword(f.node);
    QVERIFY(!t("FrmPass.lblLost.caption").isEmpty());
    QCOMPARE(warning, t("FrmPass.lblLost.caption"));
    QVERIFY(!warning.contains(u'\n'));
}

// Setting a password seals the body under the new key; removing it (after the password) gives
// back the very bytes stored before.
void TestPasswordGate::passwordSealsAndRemovalUnseals() {
    // The body is written before the password, so setPassword has plain content to seal.
    Fixture f;
    f.db->writeBody(f.node, kPlainBody);
    f.prompter.dialogs.enqueue(enterNewPassword(QStringLiteral("pw"), QStringLiteral("pw")));
    f.protection->setPassword(f.node);
    const QByteArray sealed = f.db->readBody(f.node).value();
    QVERIFY(SealedContent::LooksSealed(sealed));
    // The plain bytes must not appear anywhere inside the sealed value.
    QVERIFY(!sealed.contains(kPlainBody));

    f.prompter.dialogs.enqueue(typePassword(QStringLiteral("pw")));
    f.protection->removePassword(f.node);
    QVERIFY(f.stored().isEmpty());
    QCOMPARE(f.db->readBody(f.node).value(), kPlainBody);
    QVERIFY(f.gate->openedNodes().isEmpty());  // the key is wiped with the password
}

// A failed sealing is said and leaves the node as it was: no password, the plain body.
void TestPasswordGate::setPasswordFailureChangesNothing() {
    Fixture f;
    f.db->writeBody(f.node, kPlainBody);
    f.refusePasswordChanges();
    f.prompter.dialogs.enqueue(enterNewPassword(QStringLiteral("pw"), QStringLiteral("pw")));
    // A failed set must not emit protectionChanged; the spy counts every emission.
    QSignalSpy changed(f.protection.get(), &NodeProtection::protectionChanged);
    f.protection->setPassword(f.node);
    QVERIFY(f.stored().isEmpty());
    QCOMPARE(f.db->readBody(f.node).value(), kPlainBody);
    QVERIFY(f.gate->openedNodes().isEmpty());
    QCOMPARE(changed.count(), 0);
    const QString failure = f.messages().last();
    QVERIFY(failure.startsWith(t("PwdSetFail").section(u'%', 0, 0)));
    QVERIFY(failure.contains(kRefusal));
}

// Content that fails its authentication is never unsealed in part nor stored over: the
// password stays, the damaged value stays, and the user is told why.
void TestPasswordGate::removingFromDamagedContentChangesNothing() {
    // The sealed body is damaged by one bit three bytes from its end, while the wrapped key is
    // left intact, so the password still matches and the failure can only come from unsealing.
    Fixture f;
    f.db->writeBody(f.node, kPlainBody);
    f.prompter.dialogs.enqueue(enterNewPassword(QStringLiteral("pw"), QStringLiteral("pw")));
    f.protection->setPassword(f.node);
    QByteArray damaged = f.db->readBody(f.node).value();
    damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x01);
    f.db->writeBody(f.node, damaged);
    const QString keyForm = f.stored();

    f.prompter.dialogs.enqueue(typePassword(QStringLiteral("pw")));
    f.protection->removePassword(f.node);
    QCOMPARE(f.stored(), keyForm);
    QCOMPARE(f.db->readBody(f.node).value(), damaged);
    const QString failure = f.messages().last();
    QVERIFY(failure.startsWith(t("PwdRemoveFail").section(u'%', 0, 0)));
    QVERIFY(failure.contains(t("SealDamaged")));
}

// Cancelling after two matching entries stores nothing and shows no result box: only the dialog is
// recorded.
void TestPasswordGate::addPasswordCancelledStoresNothing() {
    Fixture f;
    f.prompter.dialogs.enqueue([](QDialog& dialog) {
        setField(dialog, "edt1", QStringLiteral("abc"));
        setField(dialog, "edt2", QStringLiteral("abc"));
        return click(dialog, "btnCancel");
    });
    f.protection->setPassword(f.node);
    QCOMPARE(f.prompter.shown.size(), 1);
    QVERIFY(f.stored().isEmpty());
}

// With 0 as the node, updateMenuItems leaves the states set here (add disabled, lock checked)
// unchanged. The three commands show nothing and change no row, and the queued new-password answer
// is never used.
void TestPasswordGate::noContextNodeChangesNothing() {
    Fixture f;
    ProtectionMenu menu;
    menu.addPassword.setEnabled(false);
    menu.lock.setChecked(true);
    f.protection->updateMenuItems(0, &menu.addPassword, &menu.removePassword, &menu.lock);
    QCOMPARE(menu.state(), QStringLiteral("011"));
    f.prompter.dialogs.enqueue(enterNewPassword(QStringLiteral("abc"), QStringLiteral("abc")));
    f.protection->setPassword(0);
    f.protection->removePassword(0);
    f.protection->setLocked(0, true);
    QVERIFY(f.prompter.shown.isEmpty());
    QVERIFY(f.stored().isEmpty());
    QVERIFY(!f.db->readNode(f.node)->locked);
}

void TestPasswordGate::removePassword_data() {
    QTest::addColumn<QString>("typed");  // null: the prompt is cancelled
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QStringList>("messageKeys");
    // The right password clears it and shows ClearPwd under the Hint title; a change of case gives
    // PwdEr; a cancel shows no message box.
    QTest::newRow("right password") << "pw" << true << QStringList{"ClearPwd"};
    QTest::newRow("wrong password") << "PW" << false << QStringList{"PwdEr"};
    QTest::newRow("cancelled") << QString() << false << QStringList();
}

void TestPasswordGate::removePassword() {
    QFETCH(QString, typed);
    QFETCH(bool, removed);
    QFETCH(QStringList, messageKeys);
    Fixture f;
    const QString hash = HashPassword(QStringLiteral("pw"));
    f.db->setPassword(f.node, hash);
    f.prompter.dialogs.enqueue(typed.isNull() ? cancelPrompt() : typePassword(typed));
    f.protection->removePassword(f.node);
    QCOMPARE(f.stored(), removed ? QString() : hash);
    QStringList expected;
    for (const QString& key : messageKeys) expected << ReadTranslation(key);
    QCOMPARE(f.messages(), expected);
    if (removed)
        QCOMPARE(f.prompter.shown.last().title, t("Hint"));
}

// Locking and unlocking write the flag without a prompt even though the node has a password; while
// locked, the menu shows removal enabled and lock checked.
void TestPasswordGate::lockToggleNeedsNoPassword() {
    Fixture f;
    f.db->setPassword(f.node, HashPassword(QStringLiteral("pw")));
    ProtectionMenu menu;
    f.protection->setLocked(f.node, true);
    QVERIFY(f.db->readNode(f.node)->locked);
    f.protection->updateMenuItems(f.node, &menu.addPassword, &menu.removePassword, &menu.lock);
    QCOMPARE(menu.state(), QStringLiteral("011"));
    f.protection->setLocked(f.node, false);
    QVERIFY(!f.db->readNode(f.node)->locked);
    QVERIFY(f.prompter.shown.isEmpty());
    QVERIFY(!f.stored().isEmpty());  // the lock leaves the password alone
}

QTEST_MAIN(TestPasswordGate)
#include "tst_passwordgate.moc"
