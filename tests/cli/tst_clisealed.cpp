/*
 * Tests that a password-protected node's body and attachment stay sealed in the collection file
 * and its backups, open only with the exact password, are refused when one byte is changed, and
 * become plain again when the password is removed. Each test builds its own Collection: fill()
 * runs the program to make two nodes, a picture document and an attachment, and keeps the plain
 * stored bytes for comparison; protect() then sets node 1's password through passwd on standard
 * input. The stored bytes are read or planted straight through CollectionDb. openWith reads node 1
 * back through NodeContent rather than the program, so opened content can be checked against the
 * kept plain forms.
 */
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>

#include "cli/CliTestRun.h"
#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/PasswordHash.h"
#include "documents/PasswordScrambler.h"
#include "documents/SealedContent.h"
#include "store/CollectionDb.h"
#include "store/Statement.h"
#include "support/ArchivedCollection.h"
#include "support/PictureDocument.h"
#include "support/RandomBytes.h"
#include "support/SecretSearch.h"
#include "support/TempProgramFolder.h"

// A protected node's content as folionest-cli keeps it: sealed in the collection file and in its
// backups, opened only by its password, refused when changed, plain again when the password is
// removed.

namespace {

// The wrong passwords in the rows differ from this by one letter or by case, so a match must be
// exact.
const QString kPassword = QStringLiteral("tiger lily");
const QString kScrambleKey = QStringLiteral("Copper Lattice");  // the default
const QByteArray kText = "the combination is 31-07-42";
// Expected standard-error lines are compared whole, trailing newline included.
const QString kWrong = QStringLiteral("folionest-cli: wrong password for node 1\n");
const QString kProtected = QStringLiteral(
    "folionest-cli: node 1 is protected by a password; give it by --password-fd N or "
    "FOLIONEST_PASSWORD\n");

// Runs the command with password in FOLIONEST_PASSWORD (none when null) and input on standard
// input; typed: as if a person typed it.
CliRun runWithPassword(const TempProgramFolder& folder, const QStringList& arguments,
                       const QString& password = QString(), QString input = QString(),
                       bool typed = false) {
    // A null password leaves the variable unset; an empty but non-null string would still set it,
    // empty.
    if (!password.isNull())
        qputenv("FOLIONEST_PASSWORD", password.toUtf8());
    const CliRun run = runWithInput(folder, arguments, std::move(input), typed);
    // The variable is set in this test process and inherited by the child, so it is removed after
    // each run and the next run gets none unless it passes one.
    qunsetenv("FOLIONEST_PASSWORD");
    return run;
}

// Reads the raw Data of the Access row with that ID, as stored, sealed or not; gives an empty
// array when there is no such row. Attachment 1 is the one attachment that fill() makes.
QByteArray storedAttachment(const TempProgramFolder& folder, qint64 id) {
    CollectionDb collection(folder.dataFile());
    Statement st = collection.db().prepare("SELECT Data FROM Access WHERE ID = ?1");
    st.bind(1, id);
    return st.step() ? st.columnBlob(0) : QByteArray();
}

// Writes raw bytes past the program's own checks; used to plant a changed sealed attachment.
void storeAttachment(const TempProgramFolder& folder, qint64 id, const QByteArray& data) {
    CollectionDb collection(folder.dataFile());
    collection.db()
        .prepare("UPDATE Access SET Data = ?2 WHERE ID = ?1")
        .bind(1, id)
        .bind(2, data)
        .run();
}

// An empty array stands for a body that readBody gives no value for.
QByteArray storedBody(const TempProgramFolder& folder, NodeId id) {
    return CollectionDb(folder.dataFile()).readBody(id).value_or(QByteArray());
}

// The node is dereferenced unchecked; the callers pass only node 1, which fill() creates.
QString storedPassword(const TempProgramFolder& folder, NodeId id) {
    return CollectionDb(folder.dataFile()).readNode(id)->password;
}

// Takes value by copy, so the caller's array is unchanged, and flips one bit of the byte at index
// at, which must be below the size; for a 1000-byte value, at 500 changes only byte 500.
QByteArray flipped(QByteArray value, qsizetype at) {
    value[at] = char(value[at] ^ 0x20);
    return value;
}

// Node 1 "Safe" holds kText with a picture and a stored attachment; node 2 "Open" a plain text.
// The plain stored forms are kept to compare with.
struct Collection {
    // Each Collection has its own temporary program folder, so no two tests share a file.
    TempProgramFolder folder{TempProgramFolder::WithCollection};
    QByteArray picture = NoisePng(32, 32, 5);
    // 300000 bytes, the size the attachments listing in passwordOpensSealedNode_data expects.
    QByteArray attached = RandomBytes(300000, 11);
    QString attachedPath;
    QByteArray plainBody;
    QByteArray plainAttachment;

    // Fails the test when the collection cannot be made.
    void fill() {
        folder.writeFile(
            QStringLiteral("in/safe.fdoc"),
            StreamWithPicture(QString::fromLatin1(kText), QStringLiteral("safe.png"), picture));
        folder.writeFile(QStringLiteral("in/open.txt"), "open words");
        folder.writeFile(QStringLiteral("in/key.bin"), attached);
        attachedPath = folder.path(QStringLiteral("in/key.bin"));
        // Run in this order, the two new commands make nodes 1 and 2 under parent 0, which the put
        // and attach commands after them refer to; no password is given to any of them.
        for (const QStringList& command :
             {QStringList{"new", "0", "Safe"}, QStringList{"new", "0", "Open"},
              QStringList{"put", "1", folder.path(QStringLiteral("in/safe.fdoc"))},
              QStringList{"put", "2", folder.path(QStringLiteral("in/open.txt"))},
              QStringList{"attach", "1", attachedPath}}) {
            const CliRun run = runWithPassword(folder, command);
            // QVERIFY2 returns only from fill(), not from the test, so callers check
            // QTest::currentTestFailed() afterwards.
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
        // Read before any password is set, these are the reference forms that opening with the
        // password must give back exactly.
        plainBody = storedBody(folder, 1);
        plainAttachment = storedAttachment(folder, 1);
    }
    // Gives node 1 the password.
    void protect() {
        // The node has no password yet, so none is passed; the new one is the line on standard
        // input.
        const CliRun run = runWithPassword(folder, {"passwd", "1"}, QString(), kPassword + '\n');
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }
    // Filled and node 1 protected; false when that failed (the failure is reported).
    bool fillAndProtect() {
        fill();
        protect();
        // A failed QVERIFY inside fill() or protect() ends only that function, so the failure is
        // read back here for the caller.
        return !QTest::currentTestFailed();
    }
    // The whole collection file's bytes, compared before and after a command to show it wrote
    // nothing.
    QByteArray dataFile() const { return folder.readFile(QStringLiteral("data/data.fnd")); }
};

// Node 1's body and its attachment's data as the program reads them, opened by password.
struct Opened {
    // Both stay nullopt when the password does not open the node.
    std::optional<QByteArray> body;
    std::optional<QByteArray> attachment;
};
Opened openWith(const TempProgramFolder& folder, const QString& password) {
    CollectionDb collection(folder.dataFile());
    NodeKeys keys;
    // Opened with writing refused and the default scramble key, so reading back does not rely on
    // the program's command-line handling.
    NodeContent content(collection, keys, kScrambleKey, NodeContent::Writing::Refused);
    // Any check result other than Match gives both members empty.
    if (content.open(1, password) != PasswordCheck::Match)
        return {};
    return {content.readBody(1), content.readAttachment(1)};
}

}  // namespace

class TestCliSealed : public QObject {
    Q_OBJECT
private slots:
    void sealedNowhereInFileOrBackup_data();
    void sealedNowhereInFileOrBackup();
    void passwordOpensSealedNode_data();
    void passwordOpensSealedNode();
    void changedPasswordRewrapsOnly();
    void removedPasswordRestoresPlainForm();
    void changedByteRefused_data();
    void changedByteRefused();
    void olderFormSealedByFirstWrite_data();
    void olderFormSealedByFirstWrite();
    void checkCountsProtectedNodesNotOpened_data();
    void checkCountsProtectedNodesNotOpened();
    void collectionWideCommandsAskOnceOnTerminal_data();
    void collectionWideCommandsAskOnceOnTerminal();
};

// One row for each kind of secret that node 1 holds.
void TestCliSealed::sealedNowhereInFileOrBackup_data() {
    QTest::addColumn<QString>("secret");
    QTest::newRow("text") << "text";
    QTest::newRow("picture") << "picture";
    QTest::newRow("attachment") << "attachment";
}

void TestCliSealed::sealedNowhereInFileOrBackup() {
    QFETCH(QString, secret);
    Collection collection;
    collection.fill();
    if (QTest::currentTestFailed())
        return;
    // Picks the bytes to search for by the row: kText, the picture or the attachment.
    const QByteArray bytes = secret == QLatin1String("text")      ? kText
                             : secret == QLatin1String("picture") ? collection.picture
                                                                  : collection.attached;
    const QString dataFile = collection.folder.dataFile();
    // Without a password they can be found: the search sees them.
    QVERIFY(CollectionFileHolds(dataFile, bytes));

    // The search must now fail, so after protect() no plain copy of the secret is left anywhere in
    // the file, not only in the node's current rows.
    collection.protect();
    QVERIFY(!CollectionFileHolds(dataFile, bytes));
    QTemporaryDir backups;
    const CliRun backup = runWithPassword(collection.folder, {"backup", backups.path()});
    QVERIFY2(backup.status == 0, qPrintable(backup.err));
    // The archive must be readable, so an absent secret cannot come from an archive that failed to
    // open.
    const ArchivedCollection archived(backups.filePath(QStringLiteral("FLN_BkFile.zip")));
    QVERIFY(archived.isReadable());
    QVERIFY(!CollectionFileHolds(archived.path(), bytes));
}

void TestCliSealed::passwordOpensSealedNode_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("password");  // null: none given
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // PATH: the attached file's
    QTest::addColumn<QString>("err");
    // The picture in the body reaches cat's output as one object replacement character after the
    // text.
    const QString text = QString::fromLatin1(kText) + QChar::ObjectReplacementCharacter;
    // Tab-separated attachment id, the word stored, the size and the attached file's path; PATH is
    // replaced in the test.
    const QString listed = QStringLiteral("1\tstored\t300000\tPATH\n");
    QTest::newRow("cat, right") << QStringList{"cat", "1"} << kPassword << 0 << text << "";
    QTest::newRow("cat, wrong") << QStringList{"cat", "1"} << "tiger lilly" << 1 << "" << kWrong;
    // No password at all gives the protected message, not the wrong-password one.
    QTest::newRow("cat, none") << QStringList{"cat", "1"} << QString() << 1 << "" << kProtected;
    QTest::newRow("attachments, right")
        << QStringList{"attachments", "1"} << kPassword << 0 << listed << "";
    QTest::newRow("attachments, wrong")
        << QStringList{"attachments", "1"} << "Tiger lily" << 1 << "" << kWrong;
    QTest::newRow("export, wrong")
        << QStringList{"export", "1", "-", "--format", "txt"} << "x" << 1 << "" << kWrong;
    // Only node 1 is protected; node 2 reads with no password.
    QTest::newRow("another node needs none")
        << QStringList{"cat", "2"} << QString() << 0 << "open words"
        << "";
}

void TestCliSealed::passwordOpensSealedNode() {
    QFETCH(QStringList, command);
    QFETCH(QString, password);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Collection collection;
    if (!collection.fillAndProtect())
        return;
    // Taken after protecting, so it shows that the command, even a refused one, leaves the file
    // alone.
    const QByteArray before = collection.dataFile();

    const CliRun run = runWithPassword(collection.folder, command, password);
    QCOMPARE(run.err, err);
    // QString(out) is copied before replace so the fetched row value stays as given.
    QCOMPARE(run.out, QString(out).replace(QStringLiteral("PATH"), collection.attachedPath));
    QCOMPARE(run.status, status);
    // Reading leaves the file as it was.
    QCOMPARE(collection.dataFile(), before);
    // The password gives back exactly what was stored before it was set.
    const Opened opened = openWith(collection.folder, kPassword);
    QCOMPARE(opened.body, collection.plainBody);
    QCOMPARE(opened.attachment, collection.plainAttachment);
    // One extra character after the password is enough to open nothing.
    QCOMPARE(openWith(collection.folder, kPassword + 'x').body, std::nullopt);
}

void TestCliSealed::changedPasswordRewrapsOnly() {
    Collection collection;
    if (!collection.fillAndProtect())
        return;
    // Kept so the check below can show that the content is not sealed again on a password change.
    const QByteArray sealedBody = storedBody(collection.folder, 1);
    // The current password comes by the environment, the new one as the line on standard input.
    const CliRun run =
        runWithPassword(collection.folder, {"passwd", "1"}, kPassword, "new words\n");
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // The body's bytes are identical, so a password change alters only what the password opens,
    // not the sealed content.
    QCOMPARE(storedBody(collection.folder, 1), sealedBody);
    QCOMPARE(openWith(collection.folder, kPassword).body, std::nullopt);
    QCOMPARE(openWith(collection.folder, QStringLiteral("new words")).body, collection.plainBody);
    // Through the program too the old password is now refused.
    QCOMPARE(runWithPassword(collection.folder, {"cat", "1"}, kPassword).err, kWrong);
}

void TestCliSealed::removedPasswordRestoresPlainForm() {
    Collection collection;
    if (!collection.fillAndProtect())
        return;
    // Checked first, so the plain forms below are a change made by removing the password.
    QVERIFY(SealedContent::LooksSealed(storedBody(collection.folder, 1)));
    QVERIFY(SealedContent::LooksSealed(storedAttachment(collection.folder, 1)));

    // An empty line as the new password removes it.
    const CliRun run = runWithPassword(collection.folder, {"passwd", "1"}, kPassword, "\n");
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(storedPassword(collection.folder, 1), QString());
    QCOMPARE(storedBody(collection.folder, 1), collection.plainBody);
    QCOMPARE(storedAttachment(collection.folder, 1), collection.plainAttachment);
    // With the password gone, cat needs none and succeeds.
    QCOMPARE(runWithPassword(collection.folder, {"cat", "1"}).status, 0);
}

void TestCliSealed::changedByteRefused_data() {
    QTest::addColumn<QString>("changed");  // body or attachment, in the middle or its first byte
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("report");  // the start of standard error, or a line of the output
    QTest::newRow("body: cat") << "body" << QStringList{"cat", "1"} << kPassword << 1
                               << "folionest-cli: node 1 has a damaged body: ";
    QTest::newRow("attachment: attachments")
        << "attachment" << QStringList{"attachments", "1"} << kPassword << 1
        << "folionest-cli: attachment 1 is damaged: ";
    QTest::newRow("body: export") << "body" << QStringList{"export", "1", "-", "--format", "txt"}
                                  << kPassword << 1 << "folionest-cli: node 1 has a damaged body: ";
    QTest::newRow("body: removing the password")
        << "body" << QStringList{"passwd", "1"} << kPassword << 1
        << "folionest-cli: node 1 is damaged; its password is unchanged: ";
    QTest::newRow("attachment: removing the password")
        << "attachment" << QStringList{"passwd", "1"} << kPassword << 1
        << "folionest-cli: node 1 is damaged; its password is unchanged: ";
    // The counts cover both nodes' bodies, the single attachment and the single protected node.
    QTest::newRow("body: check") << "body" << QStringList{"check"} << kPassword << 1
                                 << "damaged: structure problems 0, damaged bodies 1 of 2, damaged "
                                    "attachments 0 of 1, protected nodes not opened 0 of 1";
    QTest::newRow("attachment: check")
        << "attachment" << QStringList{"check"} << kPassword << 1
        << "damaged: structure problems 0, damaged bodies 0 of 2, damaged attachments 1 of 1, "
           "protected nodes not opened 0 of 1";
    // Without the key only the form can be checked.
    QTest::newRow("body's first byte: check without the password")
        << "body start" << QStringList{"check"} << QString() << 1
        << "damaged: structure problems 0, damaged bodies 1 of 2, damaged attachments 0 of 1, "
           "protected nodes not opened 1 of 1";
}

void TestCliSealed::changedByteRefused() {
    QFETCH(QString, changed);
    QFETCH(QStringList, command);
    QFETCH(QString, password);
    QFETCH(int, status);
    QFETCH(QString, report);
    Collection collection;
    if (!collection.fillAndProtect())
        return;
    TempProgramFolder& folder = collection.folder;
    // The attachment is changed in its middle; the body in its middle for body rows, or at byte 0
    // for the body start row.
    if (changed == QLatin1String("attachment")) {
        const QByteArray sealed = storedAttachment(folder, 1);
        storeAttachment(folder, 1, flipped(sealed, sealed.size() / 2));
    } else {
        const QByteArray sealed = storedBody(folder, 1);
        CollectionDb(folder.dataFile())
            .writeBody(1,
                       flipped(sealed, changed == QLatin1String("body") ? sealed.size() / 2 : 0));
    }
    // Taken after the damage is planted, so the comparison below shows the command wrote nothing,
    // passwd included.
    const QByteArray before = collection.dataFile();
    const QString storedBefore = storedPassword(folder, 1);

    // The empty line is the new password for the passwd rows, asking to remove it; the other
    // commands do not use it.
    const CliRun run = runWithPassword(folder, command, password, "\n");
    // A report starting with the program's prefix must begin standard error; any other report must
    // be a whole line of the output, as check prints its summary there.
    QVERIFY2(report.startsWith(QLatin1String("folionest-cli: "))
                 ? run.err.startsWith(report)
                 : run.out.split('\n').contains(report),
             qPrintable(run.out + run.err));
    QCOMPARE(run.status, status);
    // Nothing is overwritten, and the other node is read as ever.
    QCOMPARE(storedPassword(folder, 1), storedBefore);
    QCOMPARE(collection.dataFile(), before);
    // Damage to node 1 does not stop node 2 from being read.
    QCOMPARE(runWithPassword(folder, {"cat", "2"}).out, QStringLiteral("open words"));
}

void TestCliSealed::olderFormSealedByFirstWrite_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("command");  // IN: a text file
    QTest::addColumn<bool>("writes");
    // Two older stored forms of the password are tried: hashed, and scrambled with the default
    // key.
    for (const char* form : {"scrambled", "hash"}) {
        QTest::addRow("%s: cat reads it as stored", form)
            << form << QStringList{"cat", "1"} << false;
        QTest::addRow("%s: attachments reads it as stored", form)
            << form << QStringList{"attachments", "1"} << false;
        QTest::addRow("%s: put seals it", form) << form << QStringList{"put", "1", "IN"} << true;
        QTest::addRow("%s: attach seals it", form)
            << form << QStringList{"attach", "1", "IN"} << true;
    }
}

void TestCliSealed::olderFormSealedByFirstWrite() {
    QFETCH(QString, form);
    QFETCH(QStringList, command);
    QFETCH(bool, writes);
    Collection collection;
    collection.fill();
    if (QTest::currentTestFailed())
        return;
    TempProgramFolder& folder = collection.folder;
    // Set directly in the database, so node 1 has an older-form password while its body and
    // attachment stay plain.
    const QString older = form == QLatin1String("hash") ? HashPassword(kPassword)
                                                        : ScramblePassword(kPassword, kScrambleKey);
    CollectionDb(folder.dataFile()).setPassword(1, older);
    folder.writeFile(QStringLiteral("in/new.txt"), "new words");
    // IN in the command becomes the path of the text file just written.
    command.replaceInStrings(QStringLiteral("IN"), folder.path(QStringLiteral("in/new.txt")));
    const QByteArray before = collection.dataFile();

    // A wrong password is refused before anything is written, even for put and attach.
    QCOMPARE(runWithPassword(folder, command, QStringLiteral("wrong")).err, kWrong);
    QCOMPARE(collection.dataFile(), before);
    const CliRun run = runWithPassword(folder, command, kPassword);
    QCOMPARE(run.status, 0);
    const QString stored = storedPassword(folder, 1);
    // Reading commands keep the older form and leave the file unchanged.
    if (!writes) {
        QCOMPARE(stored, older);
        QCOMPARE(collection.dataFile(), before);
        return;
    }
    // After the first write the stored password is in key form and both body and attachment are
    // sealed, even though put changes only the body and attach only adds an attachment.
    QVERIFY2(NodeKeyWrap::IsKeyForm(stored), qPrintable(stored));
    QVERIFY(SealedContent::LooksSealed(storedBody(folder, 1)));
    QVERIFY(SealedContent::LooksSealed(storedAttachment(folder, 1)));
    // Attachment 1's plain bytes are no longer anywhere in the file.
    QVERIFY(!CollectionFileHolds(folder.dataFile(), collection.attached));
    QCOMPARE(openWith(folder, kPassword).attachment, collection.plainAttachment);
}

void TestCliSealed::checkCountsProtectedNodesNotOpened_data() {
    QTest::addColumn<QString>("password");
    // True: the stored password is edited to carry a figure beyond those the program writes.
    QTest::addColumn<bool>("damagedPassword");  // its figures beyond those the program writes
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    const QString sound = QStringLiteral(
        "sound: structure problems 0, damaged bodies 0 of 2, damaged attachments 0 of 1, protected "
        "nodes not opened %1 of 1\n");
    // A missing or wrong password counts the node as not opened yet still reports sound with
    // status 0.
    QTest::newRow("none given") << QString() << false << 0 << sound.arg(1);
    QTest::newRow("right") << kPassword << false << 0 << sound.arg(0);
    QTest::newRow("wrong") << "lily" << false << 0 << sound.arg(1);
    // Only an unreadable stored password is a fault: one structure problem and status 1.
    QTest::newRow("stored password damaged")
        << kPassword << true << 1
        << "Node 1: the stored password is damaged; it cannot be checked\n"
           "damaged: structure problems 1, damaged bodies 0 of 2, damaged attachments 0 of 1, "
           "protected nodes not opened 1 of 1\n";
}

void TestCliSealed::checkCountsProtectedNodesNotOpened() {
    QFETCH(QString, password);
    QFETCH(bool, damagedPassword);
    QFETCH(int, status);
    QFETCH(QString, out);
    Collection collection;
    if (!collection.fillAndProtect())
        return;
    if (damagedPassword) {
        const QString stored = storedPassword(collection.folder, 1);
        // Replaces the text m=65536 in the stored form by m=4194304; if the stored form lacked
        // that text nothing would change and this row would fail.
        CollectionDb(collection.folder.dataFile())
            .setPassword(
                1, QString(stored).replace(QStringLiteral("m=65536"), QStringLiteral("m=4194304")));
    }
    const CliRun run = runWithPassword(collection.folder, {"check"}, password);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
}

void TestCliSealed::collectionWideCommandsAskOnceOnTerminal_data() {
    QTest::addColumn<QStringList>("command");
    // The line typed on the pseudo-terminal in answer to the prompt.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("out");
    const QString checked = QStringLiteral(
        "sound: structure problems 0, damaged bodies 0 of 2, damaged attachments 0 of 1, protected "
        "nodes not opened %1 of 1\n");
    // An empty answer means no password, so check reports one node not opened.
    QTest::newRow("check, right") << QStringList{"check"} << kPassword + '\n' << checked.arg(0);
    QTest::newRow("check, none") << QStringList{"check"} << "\n" << checked.arg(1);
    // The search term is in capitals while kText is lower case; the expected hit on node 1 shows
    // the full search of the opened body ignores case.
    QTest::newRow("search, right")
        << QStringList{"search", "COMBINATION", "--full"} << kPassword + '\n'
        << "1\tSafe\n";
    // A wrong answer is not an error: the protected node is only left unsearched, so nothing is
    // printed and the status is 0.
    QTest::newRow("search, wrong") << QStringList{"search", "COMBINATION", "--full"} << "lily\n"
                                   << "";
}

void TestCliSealed::collectionWideCommandsAskOnceOnTerminal() {
    QFETCH(QStringList, command);
    QFETCH(QString, typed);
    QFETCH(QString, out);
    Collection collection;
    if (!collection.fillAndProtect())
        return;
    // No password by the environment and typed input, so the program must ask on the terminal.
    const CliRun run = runWithPassword(collection.folder, command, QString(), typed, true);
    // Standard error is compared whole, so a second prompt or any other message fails the test.
    QCOMPARE(run.err, QStringLiteral("Password of the protected nodes (empty: none): \n"));
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, 0);
}

QTEST_MAIN(TestCliSealed)
#include "tst_clisealed.moc"
