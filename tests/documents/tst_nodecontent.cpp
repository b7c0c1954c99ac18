/*
 * Tests how node content is sealed. SealedContent seals a byte array in fixed-size chunks under a
 * DataKey, and any changed byte or wrong key is refused. NodeContent uses it, with keys held in
 * NodeKeys, to seal a node's body and its Access attachments when a password is set, to read them
 * while the node is open, and to restore the plain bytes when the password is removed. Most tests
 * build a Fixture, change the password through NodeContent, then inspect raw rows and the
 * collection file. A second NodeContent with its own NodeKeys stands for a run that has not been
 * given the password yet.
 */
#include <QtTest>

#include "documents/BodyCodec.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/PasswordHash.h"
#include "documents/PasswordScrambler.h"
#include "documents/SealedContent.h"
#include "store/CollectionDb.h"
#include "store/Statement.h"
#include "support/CollectionRows.h"
#include "support/RandomBytes.h"
#include "support/SecretSearch.h"
#include "support/TempProgramFolder.h"

namespace {

// Given to every NodeContent as its scramble key; the scrambled older form in
// anOlderFormIsSealedWhenItsPasswordIsGiven is made with the same value, so the password can be
// checked against it.
const QString kScrambleKey = QStringLiteral("Copper Lattice");
const QByteArray kSecretText = "the combination is 31-07-42";

// A node with a body that holds kSecretText and a stored attachment of attachmentBytes.
struct Fixture {
    // Members are built in declaration order, and the initialisers rely on it: db opens the
    // folder's data file, and content takes db and keys, so none of them may be moved above what
    // it uses.
    TempProgramFolder folder{TempProgramFolder::WithCollection};
    CollectionDb db{folder.dataFile()};
    NodeKeys keys;
    NodeContent content{db, keys, kScrambleKey};
    NodeId node = 0;
    qint64 attachment = 0;

    // The attachment row is inserted with plain SQL rather than through NodeContent, so it starts
    // unsealed; its row id is kept for storedAttachment and for the SQL updates in the tests.
    explicit Fixture(const QByteArray& attachmentBytes = RandomBytes(200000, 7)) {
        node = db.insertNodeWithBody(0, QStringLiteral("Safe"),
                                     BodyCodec::CompressStream(kSecretText + " and more", 2));
        db.db()
            .prepare("INSERT INTO Access (NodeID, Path, Data) VALUES (?1, 'key.bin', ?2)")
            .bind(1, node)
            .bind(2, BodyCodec::CompressStream(attachmentBytes, 0))
            .run();
        attachment = db.db().lastInsertId();
    }

    // Raw stored bytes, read past NodeContent, so the tests see what is on disk; a missing body
    // reads as an empty array.
    QByteArray storedBody() { return db.readBody(node).value_or(QByteArray()); }
    QByteArray storedAttachment() {
        Statement st = db.db().prepare("SELECT Data FROM Access WHERE ID = ?1");
        st.bind(1, attachment);
        return st.step() ? st.columnBlob(0) : QByteArray();
    }
};

// Counts every Access row, or gives -1 if the count query yields no row; the tests use it to show
// that rewriting a large attachment leaves exactly one row.
int attachmentRows(CollectionDb& db) {
    Statement st = db.db().prepare("SELECT count(*) FROM Access");
    return st.step() ? st.columnInt(0) : -1;
}

}  // namespace

class TestNodeContent : public QObject {
    Q_OBJECT

private slots:
    // The sizes sit around the chunk edges: nothing, one byte, one byte short of a chunk, exactly
    // one chunk, and three chunks plus five. This covers a last chunk that is partial as well as
    // one that is full.
    void sealedContentRoundTripsAtChunkEdges_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("a chunk less one") << int(SealedContent::kChunkBytes - 1);
        QTest::newRow("a whole chunk") << int(SealedContent::kChunkBytes);
        QTest::newRow("three chunks and a bit") << int(3 * SealedContent::kChunkBytes + 5);
    }
    void sealedContentRoundTripsAtChunkEdges() {
        QFETCH(int, size);
        const QByteArray plain = RandomBytes(size, 3);
        const DataKey key = DataKey::Random();
        const QByteArray sealed = SealedContent::Seal(plain, key);
        // SealedSize and PlainSize must agree with the real sealed length in both directions, so
        // callers can work out sizes without sealing.
        QCOMPARE(sealed.size(), SealedContent::SealedSize(size));
        QCOMPARE(SealedContent::PlainSize(sealed.size()), qint64(size));
        QCOMPARE(SealedContent::Unseal(sealed, key), plain);
        // A fresh random key stands for any wrong key; Unseal must throw rather than return bytes.
        QVERIFY_THROWS_EXCEPTION(SealedContent::SealError,
                                 SealedContent::Unseal(sealed, DataKey::Random()));
        // Cut after a whole chunk: what is left still authenticates, but the end is missing.
        if (size > SealedContent::kChunkBytes) {
            // For the only row that passes the guard (three chunks and five bytes), this keeps the
            // header and exactly the first sealed chunk. The smaller rows have no whole chunk
            // before the end.
            const qsizetype cut = SealedContent::kHeaderBytes + SealedContent::kChunkBytes +
                                  SealedContent::kChunkOverhead;
            QVERIFY_THROWS_EXCEPTION(SealedContent::SealError,
                                     SealedContent::Unseal(sealed.first(cut), key));
        }
    }

    void everyFlippedByteIsRefused() {
        const DataKey key = DataKey::Random();
        const QByteArray sealed = SealedContent::Seal(RandomBytes(300, 5), key);
        // Flips the lowest bit at every position, header included, so no byte of the sealed form
        // can be changed unnoticed.
        for (qsizetype at = 0; at < sealed.size(); ++at) {
            QByteArray changed = sealed;
            changed[at] = char(changed[at] ^ 0x01);
            QVERIFY_THROWS_EXCEPTION(SealedContent::SealError, SealedContent::Unseal(changed, key));
        }
    }

    void settingAPasswordSealsBodyAndAttachments_data() {
        QTest::addColumn<int>("attachmentSize");
        // Going by the row names, the first size is rewritten in one value and the second, five
        // bytes over kWholeValueBytes, through a staging row; both paths must end in the same
        // sealed state.
        QTest::newRow("attachment rewritten at once") << int(3 * SealedContent::kChunkBytes + 11);
        QTest::newRow("attachment rewritten through a staging row")
            << int(NodeContent::kWholeValueBytes + 5);
    }
    void settingAPasswordSealsBodyAndAttachments() {
        QFETCH(int, attachmentSize);
        const QByteArray attachmentBytes = RandomBytes(attachmentSize, 9);
        Fixture f(attachmentBytes);
        const QByteArray plainBody = f.storedBody();
        const QByteArray plainAttachment = f.storedAttachment();
        // Sixty-four random bytes from the attachment's middle serve as a marker that should be
        // found in the raw file only while the attachment is plain.
        const QByteArray attachmentSample = attachmentBytes.mid(70000, 64);
        QVERIFY(CollectionFileHolds(f.db.path(), kSecretText));
        QVERIFY(CollectionFileHolds(f.db.path(), attachmentSample));

        // Setting the password seals the body and the attachment and stores the wrapped key in the
        // node's password field. IsKeyForm tells this value apart from the older scrambled and
        // hashed forms.
        f.content.setPassword(f.node, QStringLiteral("Opal"));
        QVERIFY(NodeKeyWrap::IsKeyForm(f.db.readNode(f.node)->password));
        QVERIFY(SealedContent::LooksSealed(f.storedBody()));
        QVERIFY(SealedContent::LooksSealed(f.storedAttachment()));
        QVERIFY(!CollectionFileHolds(f.db.path(), kSecretText));
        QVERIFY(!CollectionFileHolds(f.db.path(), attachmentSample));
        QCOMPARE(attachmentRows(f.db), 1);  // no staging row is left behind

        // The key is held for the run: the content reads back exactly.
        QCOMPARE(f.content.readBody(f.node).value(), plainBody);
        QCOMPARE(f.content.readAttachment(f.attachment).value(), plainAttachment);

        // Another run, without the password, reads nothing; a wrong password opens nothing.
        NodeKeys otherKeys;
        NodeContent other(f.db, otherKeys, kScrambleKey);
        QVERIFY(!other.isOpen(f.node));
        QVERIFY_THROWS_EXCEPTION(NodeLockedError, other.readBody(f.node));
        QVERIFY_THROWS_EXCEPTION(NodeLockedError, other.readAttachment(f.attachment));
        // Passwords are compared with case: a lower-case attempt is a Mismatch, and the node stays
        // closed.
        QCOMPARE(other.open(f.node, QStringLiteral("opal")), PasswordCheck::Mismatch);
        QVERIFY(!other.isOpen(f.node));
        QCOMPARE(other.open(f.node, QStringLiteral("Opal")), PasswordCheck::Match);
        QCOMPARE(other.readBody(f.node).value(), plainBody);
        QCOMPARE(other.readAttachment(f.attachment).value(), plainAttachment);

        // Removing the password gives back the plain form, byte for byte.
        other.removePassword(f.node);
        QVERIFY(f.db.readNode(f.node)->password.isEmpty());
        QCOMPARE(f.storedBody(), plainBody);
        QCOMPARE(f.storedAttachment(), plainAttachment);
        QVERIFY(!otherKeys.holds(f.node));
        QCOMPARE(attachmentRows(f.db), 1);
    }

    // After setPassword the node stays open in f.keys, so writeBody seals the new body without
    // asking again. Once close drops the key, writing throws NodeLockedError instead of storing
    // anything.
    void writesToAnOpenNodeAreSealed() {
        Fixture f;
        f.content.setPassword(f.node, QStringLiteral("Opal"));
        const QByteArray newBody = BodyCodec::CompressStream("second secret, 99 red balloons", 2);
        f.content.writeBody(f.node, newBody);
        QVERIFY(!CollectionFileHolds(f.db.path(), "99 red balloons"));
        QCOMPARE(f.content.readBody(f.node).value(), newBody);
        // attachmentToStore gives the form in which a new attachment for this node would be
        // stored; for a node with a password that form is sealed.
        const QByteArray attachment = f.content.attachmentToStore(f.node, newBody);
        QVERIFY(SealedContent::LooksSealed(attachment));
        f.content.close(f.node);
        QVERIFY_THROWS_EXCEPTION(NodeLockedError, f.content.writeBody(f.node, newBody));
    }

    void changingThePasswordRewrapsTheKeyOnly() {
        Fixture f;
        f.content.setPassword(f.node, QStringLiteral("Opal"));
        const QByteArray sealedBody = f.storedBody();
        const QByteArray sealedAttachment = f.storedAttachment();
        // A second setPassword wraps the same data key again, so the sealed rows stay byte for
        // byte as they were.
        f.content.setPassword(f.node, QStringLiteral("Garnet"));
        QCOMPARE(f.storedBody(), sealedBody);
        QCOMPARE(f.storedAttachment(), sealedAttachment);
        QVERIFY(!f.keys.holds(f.node));  // the old key in memory is wiped: the new one is asked
        QCOMPARE(f.content.open(f.node, QStringLiteral("Opal")), PasswordCheck::Mismatch);
        QCOMPARE(f.content.open(f.node, QStringLiteral("Garnet")), PasswordCheck::Match);
        QVERIFY(f.content.readBody(f.node).has_value());
    }

    void aChangedByteIsRefusedAndNothingIsOverwritten_data() {
        QTest::addColumn<bool>("inBody");
        QTest::newRow("body") << true;
        QTest::newRow("attachment") << false;
    }
    void aChangedByteIsRefusedAndNothingIsOverwritten() {
        QFETCH(bool, inBody);
        Fixture f;
        f.content.setPassword(f.node, QStringLiteral("Opal"));
        // The damage is written straight through SQL, so NodeContent never sees it: the body is in
        // Node.OLE and the attachment in Access.Data.
        const char* update = inBody ? "UPDATE Node SET OLE = ?2 WHERE ID = ?1"
                                    : "UPDATE Access SET Data = ?2 WHERE ID = ?1";
        QByteArray damaged = inBody ? f.storedBody() : f.storedAttachment();
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x20);
        f.db.db().prepare(update).bind(1, inBody ? f.node : f.attachment).bind(2, damaged).run();
        // The snapshot is taken after the damage, so the last compare proves that the failed read
        // and the failed removal wrote nothing at all.
        const QStringList before = CollectionRows(f.db.path());
        if (inBody)
            QVERIFY_THROWS_EXCEPTION(SealedContent::SealError, f.content.readBody(f.node));
        else
            QVERIFY_THROWS_EXCEPTION(SealedContent::SealError,
                                     f.content.readAttachment(f.attachment));
        // Removal has to unseal before it writes, so damage in either the body or the attachment
        // stops it with SealError.
        QVERIFY_THROWS_EXCEPTION(SealedContent::SealError, f.content.removePassword(f.node));
        QCOMPARE(CollectionRows(f.db.path()), before);
    }

    void anOlderFormIsSealedWhenItsPasswordIsGiven_data() {
        QTest::addColumn<QString>("stored");
        // The two older stored forms: each one only guards access, so the body below is still
        // plain, and readBody still refuses with NodeLockedError.
        QTest::newRow("scrambled") << ScramblePassword(QStringLiteral("Opal"), kScrambleKey);
        QTest::newRow("hash") << HashPassword(QStringLiteral("Opal"));
    }
    void anOlderFormIsSealedWhenItsPasswordIsGiven() {
        QFETCH(QString, stored);
        Fixture f;
        const QByteArray plainBody = f.storedBody();
        f.db.setPassword(f.node, stored);
        QVERIFY_THROWS_EXCEPTION(NodeLockedError, f.content.readBody(f.node));

        // Read-only: opened as stored, nothing written.
        NodeKeys readerKeys;
        // Writing::Refused lets this NodeContent open an older form without turning it into the
        // key form, so the stored value stays exactly as given.
        NodeContent reader(f.db, readerKeys, kScrambleKey, NodeContent::Writing::Refused);
        QCOMPARE(reader.open(f.node, QStringLiteral("Opal")), PasswordCheck::Match);
        QCOMPARE(reader.readBody(f.node).value(), plainBody);
        QCOMPARE(f.db.readNode(f.node)->password, stored);

        // A wrong password leaves the older form alone; only the right one makes open seal the
        // body and replace the value with the key form.
        QCOMPARE(f.content.open(f.node, QStringLiteral("Garnet")), PasswordCheck::Mismatch);
        QCOMPARE(f.db.readNode(f.node)->password, stored);
        QCOMPARE(f.content.open(f.node, QStringLiteral("Opal")), PasswordCheck::Match);
        QVERIFY(NodeKeyWrap::IsKeyForm(f.db.readNode(f.node)->password));
        QVERIFY(!CollectionFileHolds(f.db.path(), kSecretText));
        QCOMPARE(f.content.readBody(f.node).value(), plainBody);
    }

    // Each row starts from a valid wrapped key and changes one part: a larger memory figure, a
    // larger pass count, a four-character salt field, the last four characters cut off, or a
    // different version. Unwrap must report Malformed, not Mismatch, so these are never taken for
    // a wrong password.
    void hostileKeyFormsAreRefusedUnread_data() {
        QTest::addColumn<QString>("stored");
        const DataKey key = DataKey::Random();
        const QString good = NodeKeyWrap::Wrap(key, QStringLiteral("Opal"));
        QString costly = good;
        costly.replace(QStringLiteral("m=65536"), QStringLiteral("m=4194304"));
        QString morePasses = good;
        morePasses.replace(QStringLiteral("t=2"), QStringLiteral("t=200000"));
        QTest::newRow("memory beyond ours") << costly;
        QTest::newRow("passes beyond ours") << morePasses;
        QTest::newRow("short salt")
            << QStringLiteral("$fnkey$v=1$m=65536,t=2,p=1$AAAA$") + good.section('$', -1);
        QTest::newRow("cut short") << good.left(good.size() - 4);
        QTest::newRow("newer version")
            << QString(good).replace(QStringLiteral("v=1"), QStringLiteral("v=2"));
    }
    void hostileKeyFormsAreRefusedUnread() {
        QFETCH(QString, stored);
        QCOMPARE(NodeKeyWrap::Unwrap(stored, QStringLiteral("Opal")).check,
                 PasswordCheck::Malformed);
    }
};

QTEST_GUILESS_MAIN(TestNodeContent)
#include "tst_nodecontent.moc"
