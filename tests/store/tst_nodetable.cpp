/*
 * Checks NodeTable, which loads table Node into a CollectionModel and adds, moves, deletes and
 * renames nodes in the file and the model together. Tests insert rows straight into a temporary
 * collection, then call Fixture::open, load, and compare TreeShape of the model root, where
 * parentheses hold a node's children. Beyond the loading order they cover the checks CollectionDb
 * makes on IDs as it opens a file, which throw CollectionOpenError, IDs wider than 32 bits, an ID
 * met twice, and placing the same rows in reverse order.
 */
#include <QtTest>

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/NodeTable.h"
#include "store/SqliteDb.h"
#include "support/TempProgramFolder.h"
#include "support/TreeShape.h"

namespace {

// tree is declared last, so it is destroyed before the db and model it works on.
struct Fixture {
    TempProgramFolder folder{TempProgramFolder::WithCollection};
    std::unique_ptr<CollectionDb> db;
    CollectionModel model;
    std::unique_ptr<NodeTable> tree;

    // Called once the raw rows are written, so that load reads them.
    void open() {
        db = std::make_unique<CollectionDb>(folder.dataFile());
        tree = std::make_unique<NodeTable>(*db, model);
    }
    // Counts stored rows through a separate read-only connection, so it shows the file rather than
    // the model; the table name goes into the SQL as given.
    int rowCount(const char* table) {
        SqliteDb raw(folder.dataFile(), SqliteDb::Mode::ReadOnly);
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
        Statement st = raw.prepare(sql);
        st.step();
        return st.columnInt(0);
    }
};

}  // namespace

class TestNodeTable : public QObject {
    Q_OBJECT
private slots:
    void loaderOrder_data();
    void loaderOrder();
    void idMetTwiceIsPlacedOnce();
    void nodeIdsAreCheckedAtOpening_data();
    void nodeIdsAreCheckedAtOpening();
    void wideIdsLoadAndGrow();
    void addOperationsFollowLoadOrder();
    void deleteRemovesSubtreeRowsAndAttachments();
    void renameWritesTheNamedRow();
    void moveWritesTheRowAndTheTree();
    void refreshLeafIconsMarksLeaves();
    void fieldNamesInAnyCase();
};

void TestNodeTable::loaderOrder_data() {
    QTest::addColumn<QString>("rows");  // "id:pid" pairs
    QTest::addColumn<QString>("expected");
    // expected uses the TreeShape form: IDs, with children in parentheses after their parent.
    QTest::newRow("empty") << ""
                           << "";
    // Top level by ascending ID, children newest first: 4 before 3 under node 1.
    QTest::newRow("example: top ascending, children newest first") << "1:0 2:0 3:1 4:1"
                                                                   << "1(4 3) 2";
    // 2's parent 5 has a higher ID, yet 2 still ends up under 5 and 3 under 2.
    QTest::newRow("parent newer than child") << "1:0 2:5 5:1 3:2"
                                             << "1(5(2(3)))";
    // Each parent's ID is above its child's; under 5 the children come as 3 then 2, newest first.
    QTest::newRow("chain of ever lower IDs") << "9:0 7:9 5:7 3:5 1:3 2:5"
                                             << "9(7(5(3(1) 2)))";
    // Parent 99 is absent: 2 goes to the top level and keeps 3 under it.
    QTest::newRow("missing parent shown at top level with its subtree") << "1:0 2:99 3:2"
                                                                        << "1 2(3)";
    // Rows whose parents are absent go to the top level sorted by the missing parent, then by ID:
    // 6 and 7 (parent 50) before 8 (parent 60).
    QTest::newRow("missing parents in order of parent, then ID") << "4:0 8:60 6:50 7:50"
                                                                 << "4 6 7 8";
    // 2 and 3 name each other as parent; the lower, 2, goes to the top level, 3 under it and 4
    // under 3.
    QTest::newRow("cycle shown at top level, loader ends") << "1:0 2:3 3:2 4:3"
                                                           << "1 2(3(4))";
    // After 1 is placed, 2, 5 and 6 all wait on unplaced parents; the lowest, 2, goes to the top
    // level though its parent 5 is in the table, then 5 breaks the 5 and 6 cycle with 6 under it.
    QTest::newRow("lowest ID left breaks the cycle, even below it") << "1:0 5:6 6:5 2:5"
                                                                    << "1 2 5(6)";
    // A row that is its own parent appears once, at the top level.
    QTest::newRow("self parent") << "7:7"
                                 << "7";
}

void TestNodeTable::loaderOrder() {
    QFETCH(QString, rows);
    QFETCH(QString, expected);
    Fixture f;
    std::vector<PlacementRow> entries;
    for (const QString& pair : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = pair.split(QLatin1Char(':'));
        // Inserts each row with the given ID and parent, captioned "n" plus the ID.
        InsertRowWithId(f.folder.dataFile(), p[0].toInt(), p[1].toInt(),
                        QStringLiteral("n") + p[0]);
    }
    f.open();
    f.tree->load();
    QCOMPARE(TreeShape(f.model.root()), expected);
    // One node per row, none dropped or doubled.
    QCOMPARE(f.model.nodeCount(), static_cast<int>(rows.split(' ', Qt::SkipEmptyParts).size()));
    // The same rows in any order give the same tree.
    std::vector<PlacementRow> shuffled = f.db->placementRows();
    // Reversing the stored rows must not change the tree: placement follows IDs and parents, not
    // the order rows arrive in.
    std::reverse(shuffled.begin(), shuffled.end());
    CollectionModel model;
    NodeTable again(*f.db, model);
    model.beginLoad();
    again.placeEntries(shuffled);
    model.finishLoad();
    QCOMPARE(TreeShape(model.root()), expected);
}

void TestNodeTable::idMetTwiceIsPlacedOnce() {
    // The opening check refuses such a table; the loader still never holds one node twice.
    Fixture f;
    f.open();
    CollectionModel model;
    NodeTable tree(*f.db, model);
    model.beginLoad();
    // ID 2 comes twice, first under 1 and then at the top level; only the first is kept, with its
    // caption and parent.
    tree.placeEntries({{3, 0, QStringLiteral("c")},
                       {1, 0, QStringLiteral("a")},
                       {2, 1, QStringLiteral("b")},
                       {2, 0, QStringLiteral("b again")}});
    model.finishLoad();
    QCOMPARE(TreeShape(model.root()), QStringLiteral("1(2) 3"));
    QCOMPARE(model.nodeCount(), 3);
    QCOMPARE(model.find(2)->caption, QStringLiteral("b"));
}

void TestNodeTable::nodeIdsAreCheckedAtOpening_data() {
    // A table Node made by some other tool: ID declared as given, rows as given.
    QTest::addColumn<QByteArray>("idType");
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("refusal");  // empty: opens
    // With a plain INTEGER column SQLite keeps any value, duplicates, text, fractions and NULL
    // included; as INTEGER PRIMARY KEY the ID is the unique whole-number row ID, so only a range
    // fault such as 0 can reach the check.
    const QByteArray plain = "INTEGER";
    const QByteArray key = "INTEGER PRIMARY KEY";
    QTest::newRow("sound") << key << QByteArray("(1,0),(2,1)") << QString();
    // 4294967297 is 2^32 + 1; a key column with such IDs must open and load.
    QTest::newRow("wide IDs") << key << QByteArray("(4294967297,0),(4294967298,4294967297)")
                              << QString();
    QTest::newRow("plain column, sound") << plain << QByteArray("(1,0),(2,1)") << QString();
    QTest::newRow("duplicate") << plain << QByteArray("(1,0),(2,1),(2,0)")
                               << "table Node holds the ID 2 more than once";
    // The refusal names 4294967297 itself, so the duplicate is found on the full 64-bit value.
    QTest::newRow("duplicate beyond 32 bits")
        << plain << QByteArray("(4294967297,0),(1,0),(4294967297,1)")
        << "table Node holds the ID 4294967297 more than once";
    // Text IDs are quoted in single quotes, fractions and NULL are given bare; all are refused as
    // not whole numbers.
    QTest::newRow("text") << plain << QByteArray("(1,0),('a',1)")
                          << "table Node holds the ID 'a', which is not a whole number";
    QTest::newRow("fraction") << plain << QByteArray("(1,0),(2.5,1)")
                              << "table Node holds the ID 2.5, which is not a whole number";
    QTest::newRow("null") << plain << QByteArray("(1,0),(NULL,1)")
                          << "table Node holds the ID NULL, which is not a whole number";
    // 0 and negative IDs are refused as out of range.
    QTest::newRow("zero") << key << QByteArray("(0,0),(1,0)")
                          << "table Node holds the ID 0; IDs start at 1";
    QTest::newRow("negative") << plain << QByteArray("(1,0),(-3,1)")
                              << "table Node holds the ID -3; IDs start at 1";
}

void TestNodeTable::nodeIdsAreCheckedAtOpening() {
    QFETCH(QByteArray, idType);
    QFETCH(QByteArray, rows);
    QFETCH(QString, refusal);
    // A program folder without a collection: the data folder is made here and the file created by
    // hand.
    TempProgramFolder folder{TempProgramFolder::WithLanguages};
    QDir().mkpath(QFileInfo(folder.dataFile()).absolutePath());
    {
        SqliteDb raw(folder.dataFile(), SqliteDb::Mode::Create);
        raw.exec(QByteArray("CREATE TABLE Node (ID " + idType +
                            ", PID INTEGER, Caption TEXT, OLE BLOB, PassWord TEXT, Locked INTEGER);"
                            "CREATE TABLE Access (ID INTEGER PRIMARY KEY, NodeID INTEGER, Path "
                            "TEXT, Data BLOB);"
                            "INSERT INTO Node (ID, PID) VALUES " +
                            rows)
                     .constData());
    }
    // Raw bytes of the file before opening, to show that a refused collection is left untouched.
    const QByteArray before = folder.readFile("data/data.fnd");
    try {
        CollectionDb db(folder.dataFile());
        // Reached only when opening succeeded, which this row must allow.
        QVERIFY2(refusal.isEmpty(), "opened a collection it should refuse");
        CollectionModel model;
        NodeTable(db, model).load();
        // Each "(" in rows starts one inserted row, so every row becomes one node.
        QCOMPARE(model.nodeCount(), static_cast<int>(rows.count('(')));
    } catch (const CollectionOpenError& e) {
        // The refusal text must match word for word, and the file must be byte for byte as before.
        QCOMPARE(QString::fromUtf8(e.what()), refusal);
        QCOMPARE(folder.readFile("data/data.fnd"), before);
    }
}

void TestNodeTable::wideIdsLoadAndGrow() {
    Fixture f;
    // 2^32 + 1, that is 4294967297: an ID beyond 32 bits, here also the parent of row 1.
    const NodeId wide = (NodeId(1) << 32) + 1;
    InsertRowWithId(f.folder.dataFile(), wide, 0, QStringLiteral("wide"));
    InsertRowWithId(f.folder.dataFile(), 1, wide, QStringLiteral("under wide"));
    // 2147483647 is the largest signed 32-bit value.
    InsertRowWithId(f.folder.dataFile(), 2147483647, 0, QStringLiteral("last 32-bit"));
    f.open();
    f.tree->load();
    // Top level ascending: 2147483647 before the wide ID, with 1 under the wide one.
    QCOMPARE(TreeShape(f.model.root()), QStringLiteral("2147483647 %1(1)").arg(wide));
    // The engine's next ID does not fit 32 bits; the new row and its node carry it.
    const int rowsBefore = f.rowCount("Node");
    // The new ID comes from the engine and must exceed the wide one; its stored parent reads back
    // as a full NodeId.
    TreeNode* added = f.tree->addChild(2147483647, QStringLiteral("next"));
    QVERIFY(added);
    QVERIFY(added->id > wide);
    QCOMPARE(f.rowCount("Node"), rowsBefore + 1);
    QCOMPARE(f.db->readNode(added->id)->pid, NodeId(2147483647));
}

void TestNodeTable::addOperationsFollowLoadOrder() {
    Fixture f;
    f.open();
    f.tree->load();
    TreeNode* first = f.tree->addChild(0, QStringLiteral("first"));  // empty table: top-level
    QCOMPARE(first->parent, f.model.root());
    TreeNode* a = f.tree->addChild(first->id, QStringLiteral("a"));
    TreeNode* b = f.tree->addChild(first->id, QStringLiteral("b"));
    // Newest children first: c, added last under first, precedes b and a; addSibling uses the
    // given node's parent, so top lands at the top level after first.
    TreeNode* c = f.tree->addSibling(a->id, QStringLiteral("c"));
    TreeNode* top = f.tree->addSibling(first->id, QStringLiteral("top"));
    TreeNode* under = f.tree->addUnder(QStringLiteral("under"), b);
    const QString live = TreeShape(f.model.root());
    QCOMPARE(live, QStringLiteral("%1(%2 %3(%4) %5) %6")
                       .arg(first->id)
                       .arg(c->id)
                       .arg(b->id)
                       .arg(under->id)
                       .arg(a->id)
                       .arg(top->id));
    // The next start shows the same order.
    CollectionModel reloaded;
    // Reloading from the file yields the same string, so the live insert positions match the load
    // order.
    NodeTable tree(*f.db, reloaded);
    tree.load();
    QCOMPARE(TreeShape(reloaded.root()), live);
    // first has a, b and c as children; under sits below b.
    QCOMPARE(f.model.rowCount(f.model.indexOf(first)), 3);
}

void TestNodeTable::deleteRemovesSubtreeRowsAndAttachments() {
    Fixture f;
    f.open();
    f.tree->load();
    TreeNode* keep = f.tree->addChild(0, QStringLiteral("keep"));
    TreeNode* doomed = f.tree->addChild(0, QStringLiteral("doomed"));
    TreeNode* child = f.tree->addChild(doomed->id, QStringLiteral("child"));
    const NodeId grandChildId = f.tree->addChild(child->id, QStringLiteral("grandchild"))->id;
    const NodeId doomedId = doomed->id;
    {
        SqliteDb raw(f.folder.dataFile(), SqliteDb::Mode::ReadWrite);
        // Attachments for keep, doomed and the grandchild; only keep's must remain after the
        // delete.
        Statement st = raw.prepare("INSERT INTO Access (NodeID, Path) VALUES (?1, 'x')");
        for (NodeId id : {keep->id, doomedId, grandChildId}) st.bind(1, id).run();
    }
    // Removes doomed, child and grandchild from file and model, with every attachment row of that
    // subtree.
    f.tree->deleteSubtree(doomed);
    QCOMPARE(f.rowCount("Node"), 1);
    QCOMPARE(f.rowCount("Access"), 1);
    QVERIFY(!f.model.find(doomedId));
    QVERIFY(!f.model.find(grandChildId));
    QCOMPARE(f.model.nodeCount(), 1);
    QCOMPARE(TreeShape(f.model.root()), QString::number(keep->id));
    // No node: nothing happens.
    f.tree->deleteSubtree(nullptr);
    QCOMPARE(f.rowCount("Node"), 1);
}

void TestNodeTable::renameWritesTheNamedRow() {
    Fixture f;
    f.open();
    f.tree->load();
    TreeNode* a = f.tree->addChild(0, QStringLiteral("a"));
    TreeNode* b = f.tree->addChild(0, QStringLiteral("b"));
    // Quotes in the caption must reach the file and come back unchanged through rowOf.
    f.tree->renameRow(a->id, QStringLiteral("renamed 'quoted' \"text\""));
    QCOMPARE(f.tree->rowOf(a).caption, QStringLiteral("renamed 'quoted' \"text\""));
    QCOMPARE(f.tree->rowOf(b).caption, QStringLiteral("b"));
    // The model displays the node's caption as it now stands.
    QCOMPARE(f.model.data(f.model.indexOf(a), Qt::DisplayRole).toString(), a->caption);
}

void TestNodeTable::moveWritesTheRowAndTheTree() {
    Fixture f;
    f.open();
    f.tree->load();
    TreeNode* a = f.tree->addChild(0, QStringLiteral("a"));
    TreeNode* b = f.tree->addChild(0, QStringLiteral("b"));
    TreeNode* c = f.tree->addChild(a->id, QStringLiteral("c"));
    // Moves c under b at position 0; both the stored pid and the node's parent change.
    f.tree->moveNode(c, b, 0);
    QCOMPARE(f.tree->findRow(c->id)->pid, b->id);
    QCOMPARE(c->parent, b);
    // A null parent means the top level, stored as pid 0; position 0 puts b ahead of a.
    f.tree->moveNode(b, nullptr, 0);
    QCOMPARE(f.tree->findRow(b->id)->pid, NodeId(0));
    QCOMPARE(TreeShape(f.model.root()),
             QStringLiteral("%1(%2) %3").arg(b->id).arg(c->id).arg(a->id));
    // The next start shows the same branches.
    CollectionModel reloaded;
    // After reloading only parents are compared, since loading orders nodes by ID rather than by
    // the position a move gave.
    NodeTable(*f.db, reloaded).load();
    QCOMPARE(reloaded.find(c->id)->parent, reloaded.find(b->id));
    QCOMPARE(reloaded.find(b->id)->parent, reloaded.root());
    // An ID with no row gives an empty result.
    QVERIFY(!f.tree->findRow(999));
}

void TestNodeTable::refreshLeafIconsMarksLeaves() {
    Fixture f;
    f.open();
    f.tree->load();
    TreeNode* parent = f.tree->addChild(0, QStringLiteral("p"));
    TreeNode* leaf = f.tree->addChild(parent->id, QStringLiteral("leaf"));
    // A new node starts with the collapsed image; refreshLeafIcons gives childless nodes the leaf
    // images and leaves parents as they are.
    QCOMPARE(int(leaf->image), int(CollectionModel::ImageCollapsed));
    f.tree->refreshLeafIcons();
    QCOMPARE(int(leaf->image), int(CollectionModel::ImageLeaf));
    QCOMPARE(int(leaf->selectedImage), int(CollectionModel::ImageLeafSelected));
    QCOMPARE(int(parent->image), int(CollectionModel::ImageCollapsed));
}

void TestNodeTable::fieldNamesInAnyCase() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.fnd"));
    {
        SqliteDb raw(path, SqliteDb::Mode::Create);
        // Lower- and upper-case table and column names plus an unknown column Extra: loading,
        // reading caption and lock, and adding a child must still work.
        raw.exec(
            "CREATE TABLE node (id INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER, CAPTION TEXT,"
            " ole BLOB, password TEXT, LOCKED INTEGER, Extra TEXT);"
            "CREATE TABLE ACCESS (Id INTEGER PRIMARY KEY AUTOINCREMENT, nodeid INTEGER,"
            " PATH TEXT, data BLOB);"
            "INSERT INTO node (id, pid, CAPTION, LOCKED) VALUES (1, 0, 'one', 1);");
    }
    CollectionDb db(path);
    CollectionModel model;
    NodeTable tree(db, model);
    tree.load();
    QCOMPARE(model.nodeCount(), 1);
    const NodeRow row = tree.rowOf(model.find(1));
    QCOMPARE(row.caption, QStringLiteral("one"));
    QVERIFY(row.locked);
    QCOMPARE(tree.addChild(1, QStringLiteral("two"))->parent, model.find(1));
}

QTEST_GUILESS_MAIN(TestNodeTable)
#include "tst_nodetable.moc"
