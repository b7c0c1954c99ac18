/*
 * Tests CollectionScan against results worked out independently from the same generated nodes.
 * mixedNodes makes 400 nodes from a fixed seed, covering missing, damaged, long, protected and
 * sealed bodies and far or negative parents. store writes them and hands the keys of the readable
 * sealed nodes to a NodeKeys. expectedFinds then applies the title and full-text rules in
 * parent-then-ID order, and scan runs a real CollectionScan with a given number of helper threads,
 * collecting the IDs it reports. One test compares the two for 1, 2 and 4 threads; the other
 * checks the scan order on a table written without its rows in ID order.
 */
#include <QRandomGenerator>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>

#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/NodeKeys.h"
#include "documents/SealedContent.h"
#include "search/CollectionScan.h"
#include "search/TextMatch.h"
#include "store/SqliteDb.h"
#include "support/TempProgramFolder.h"

namespace {

// One generated node. Both store and expectedFinds read it, so the stored collection and the
// expected results come from the same data.
struct Node {
    NodeId id;
    NodeId parentId;
    QString title;
    QString text;  // null: no body
    // Stored as the first 4 bytes of a real body followed by 30 0xFF bytes.
    bool damaged = false;
    bool isProtected = false;
    bool sealed = false;  // protected, its body sealed under its own key
};

// Builds a body the way a document is stored: plain text is put into a QTextDocument, saved with
// DocumentStream, then compressed with BodyCodec.
QByteArray bodyOf(const QString& text) {
    QTextDocument doc;
    doc.setPlainText(text);
    return BodyCodec::CompressStream(DocumentStream::Save(doc), 2);
}

// Hundreds of nodes under scattered parents, so the texts are read in many chunks: texts with
// and without the key in every case, long texts whose compressed start is larger than one
// read of a body, damaged bodies, nodes without a body and protected ones.
std::vector<Node> mixedNodes() {
    const QStringList pieces{"Harbour", "harbour", "HARBOUR", "Hårbour", "lighthouse", "tide"};
    // The fixed seed makes every run produce the same nodes, so a failure can be repeated.
    QRandomGenerator random(7);
    std::vector<Node> nodes;
    for (NodeId id = 1; id <= 400; ++id) {
        // The first ten nodes hang under parent 0. Each later node takes a random parent from 1 to
        // id - 1, so parents are spread over earlier nodes.
        Node node{id, id <= 10 ? 0 : NodeId(random.bounded(1, int(id))),
                  QStringLiteral("Node %1 %2").arg(id).arg(pieces[random.bounded(6)]), QString()};
        // kind picks the node's case: 0 gives no body, 1 a damaged body, 2 a protected node, 9 a
        // 12000-word text, and any other value 1 to 59 words.
        const int kind = random.bounded(10);
        if (kind != 0) {
            QString text;
            const int words = kind == 9 ? 12000 : random.bounded(1, 60);
            // Each word is a random 32-bit number written in base 36.
            for (int i = 0; i < words; ++i) text += QString::number(random.generate(), 36) + u' ';
            // One piece is inserted at a random place in the text, possibly inside a word, so the
            // key is not always found at a word boundary.
            text.insert(random.bounded(text.size() + 1), pieces[random.bounded(6)]);
            node.text = text;
        }
        node.damaged = kind == 1;
        node.isProtected = kind == 2;
        // Protected nodes whose id is a multiple of 3 keep their body unsealed; every other
        // protected node has it sealed.
        node.sealed = node.isProtected && id % 3 != 0;
        nodes.push_back(node);
    }
    // Parents far apart, and one below zero, as a damaged collection may hold them.
    nodes[397].parentId = NodeId(1) << 40;
    nodes[398].parentId = 65539;
    nodes[399].parentId = -5;
    // The lowercase "harbour" in these titles makes each of the three nodes a title find for the
    // key "harbour".
    for (size_t i = 397; i < 400; ++i) nodes[i].title = QStringLiteral("Far harbour %1").arg(i);
    return nodes;
}

// Stores the nodes; keys receives the keys of the sealed nodes whose text may be read.
void store(const QString& dataFile, const std::vector<Node>& nodes, NodeKeys& keys,
           const QSet<NodeId>& readable) {
    SqliteDb db(dataFile, SqliteDb::Mode::ReadWrite);
    Transaction transaction(db);
    Statement insert = db.prepare(
        "INSERT INTO Node (ID, PID, Caption, OLE, PassWord) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const Node& node : nodes) {
        insert.bind(1, node.id)
            .bind(2, node.parentId)
            .bind(3, node.title)
            .bind(5, node.isProtected ? QStringLiteral("stored") : QString());
        const QByteArray body = node.text.isNull() ? QByteArray()
                                : node.damaged ? bodyOf(node.text).left(4) + QByteArray(30, '\xff')
                                               : bodyOf(node.text);
        if (node.text.isNull()) {
            insert.bindNull(4);
        } else if (node.sealed) {
            // Each sealed node gets its own fresh key. A key that is not handed to keys is
            // dropped, so that node's text stays unreadable to the scan.
            DataKey key = DataKey::Random();
            insert.bind(4, SealedContent::Seal(body, key));
            if (readable.contains(node.id))
                keys.hold(node.id, std::move(key));
        } else {
            insert.bind(4, body);
        }
        insert.run();
    }
    transaction.commit();
}

// What a search must find, worked out from the nodes themselves.
QList<NodeId> expectedFinds(std::vector<Node> nodes, const QString& key, bool fullText,
                            const QSet<NodeId>& readable) {
    // Stable sorting by parent keeps nodes of the same parent in their generated ascending-ID
    // order, which gives the parent-then-ID order the scan must report.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const Node& a, const Node& b) { return a.parentId < b.parentId; });
    QList<NodeId> ids;
    for (const Node& node : nodes) {
        // QString::contains is case-sensitive by default, so titles match only with the key's
        // exact letter case.
        const bool inTitle = node.title.contains(key);
        // A protected node's text counts as readable only when its ID is in readable, even if its
        // body was stored unsealed.
        const bool textReadable =
            !node.damaged && (!node.isProtected || readable.contains(node.id));
        const bool found =
            fullText
                ? !node.text.isNull() &&
                      (inTitle || (textReadable && ContainsFoldingAsciiLetters(node.text, key)))
                : inTitle;
        if (found)
            ids << node.id;
    }
    return ids;
}

QList<NodeId> scan(const QString& dataFile, const QString& key, bool fullText, int helpers,
                   const QSet<NodeId>& readable, const NodeKeys& keys, QString* error) {
    // The search key, the mode, the readable IDs and the held keys all go to the scan, just as
    // expectedFinds receives them.
    CollectionScan scan(dataFile, key, fullText, readable, &keys);
    scan.setHelperThreads(helpers);
    QList<NodeId> ids;
    // found appends IDs in signal order, so the test also checks the order in which the scan
    // reports them.
    QObject::connect(&scan, &CollectionScan::found, [&ids](NodeId id) { ids << id; });
    QObject::connect(&scan, &CollectionScan::finished,
                     [error](const QString& message) { *error = message; });
    // The IDs and the error are read right after run() returns, so the test relies on found and
    // finished being delivered before it returns.
    scan.run();
    return ids;
}

}  // namespace

class TestCollectionScan : public QObject {
    Q_OBJECT
private slots:
    void findsTheSameWithAnyNumberOfThreads_data();
    void findsTheSameWithAnyNumberOfThreads();
    void rowsOutOfIdOrderAreStillScannedByParentThenId();
};

void TestCollectionScan::findsTheSameWithAnyNumberOfThreads_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fullText");
    QTest::addColumn<int>("helpers");
    // 0, 1 and 3 helpers give 1, 2 and 4 threads in all, and each thread count runs all three key
    // cases.
    for (int helpers : {0, 1, 3}) {
        const QByteArray threads = QByteArray::number(helpers + 1) + " threads";
        QTest::newRow(QByteArray("titles, " + threads).constData())
            << QStringLiteral("harbour") << false << helpers;
        QTest::newRow(QByteArray("full text, " + threads).constData())
            << QStringLiteral("harbour") << true << helpers;
        // The key carries the non-ASCII "å", which must match only as typed, while its ASCII
        // letters still fold.
        QTest::newRow(QByteArray("full text, non-ASCII, " + threads).constData())
            << QStringLiteral("Hårbour") << true << helpers;
    }
}

void TestCollectionScan::findsTheSameWithAnyNumberOfThreads() {
    QFETCH(QString, key);
    QFETCH(bool, fullText);
    QFETCH(int, helpers);
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    const std::vector<Node> nodes = mixedNodes();
    // Protected nodes of even ID were opened in this run: their keys are held.
    QSet<NodeId> readable;
    for (const Node& node : nodes)
        if (node.isProtected && node.id % 2 == 0)
            readable.insert(node.id);
    NodeKeys keys;
    store(folder.dataFile(), nodes, keys, readable);

    QString error;
    const QList<NodeId> found =
        scan(folder.dataFile(), key, fullText, helpers, readable, keys, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<NodeId> expected = expectedFinds(nodes, key, fullText, readable);
    // The guard keeps the comparison from passing on a near-empty result.
    QVERIFY(expected.size() > 20);
    QCOMPARE(found, expected);
}

// A collection whose table does not keep its rows by ID (written by another program).
void TestCollectionScan::rowsOutOfIdOrderAreStillScannedByParentThenId() {
    QTemporaryDir dir;
    const QString dataFile = dir.filePath(QStringLiteral("other.fnd"));
    {
        // ID is declared as a plain INTEGER rather than INTEGER PRIMARY KEY, so the table keeps
        // rows in insert order instead of by ID.
        SqliteDb db(dataFile, SqliteDb::Mode::Create);
        // The table has only the five columns the scan reads.
        db.exec(
            "CREATE TABLE Node (ID INTEGER, PID INTEGER, Caption TEXT, OLE BLOB,"
            " PassWord TEXT)");
        db.exec(
            "INSERT INTO Node (ID, PID, Caption) VALUES (9, 1, 'Note c'), (3, 1, 'Note b'),"
            " (7, 0, 'Note a'), (2, 1, 'Other'), (1, 0, 'Note root')");
    }
    // The inner block above closes the writing connection before the scan opens the file.
    QString error;
    // Case-sensitive "Note" skips "Other". Parent 0 gives 1 then 7, and parent 1 gives 3 then 9,
    // whatever the insert order was.
    QCOMPARE(scan(dataFile, QStringLiteral("Note"), false, 0, {}, NodeKeys(), &error),
             (QList<NodeId>{1, 7, 3, 9}));
    QVERIFY(error.isEmpty());
}

QTEST_GUILESS_MAIN(TestCollectionScan)
#include "tst_collectionscan.moc"
