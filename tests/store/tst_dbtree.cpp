/*
 * Checks DbTree, which loads table Node into a CollectionModel and adds, deletes and renames nodes
 * in the file and the model together. Each test writes rows straight into a temporary collection
 * first, then opens CollectionDb and DbTree on it through Fixture::open, loads, and compares
 * TreeShape of the model root with an expected string such as "1(4 3) 2", where parentheses hold a
 * node's children. Row counts are read through a separate read-only SqliteDb, so they show what
 * reached the file rather than what the model holds.
 */
#include <QItemSelectionModel>
#include <QtTest>

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "store/SqliteDb.h"
#include "support/TempProgramFolder.h"
#include "support/TreeShape.h"

namespace {

// Members are built in the order declared: selection needs model to exist already, and tree,
// declared last, is destroyed first, before the db and model it was given.
struct Fixture {
    TempProgramFolder folder{TempProgramFolder::WithCollection};
    std::unique_ptr<CollectionDb> db;
    CollectionModel model;
    QItemSelectionModel selection{&model};
    std::unique_ptr<DbTree> tree;

    // Called after the test has written its raw rows, so that the loader reads them; calling it
    // again replaces both db and tree.
    void open() {
        db = std::make_unique<CollectionDb>(folder.dataFile());
        tree = std::make_unique<DbTree>(*db, model, &selection);
    }
    // Counts the rows of the named table as stored; the name is pasted into the SQL as given.
    int rowCount(const char* table) {
        SqliteDb raw(folder.dataFile(), SqliteDb::Mode::ReadOnly);
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
        Statement st = raw.prepare(sql);
        st.step();
        return st.columnInt(0);
    }
};

}  // namespace

class TestDbTree : public QObject {
    Q_OBJECT
private slots:
    void loaderOrder_data();
    void loaderOrder();
    void addOperationsFollowLoadOrder();
    void deleteRemovesSubtreeRowsAndAttachments();
    void renameWritesTheNamedRow();
    void refreshLeafIconsMarksLeaves();
    void fieldNamesInAnyCase();
};

void TestDbTree::loaderOrder_data() {
    QTest::addColumn<QString>("rows");  // "id:pid" pairs
    QTest::addColumn<QString>("expected");
    // passes: how many passes PlaceEntries reports for these rows; an empty table takes none.
    QTest::addColumn<int>("passes");
    QTest::newRow("empty") << ""
                           << "" << 0;
    // Top-level nodes come by ascending ID, children newest first: 4 before 3 under 1, all placed
    // in one pass.
    QTest::newRow("example: top ascending, children newest first") << "1:0 2:0 3:1 4:1"
                                                                   << "1(4 3) 2" << 1;
    // Node 2 waits for its parent 5, a higher ID, and ends under it with 3 under 2; the data
    // expects two passes.
    QTest::newRow("parent newer than child: later pass") << "1:0 2:5 5:1 3:2"
                                                         << "1(5(2(3)))" << 2;
    // Parent 99 is not in the table: 2 goes to the top level with 3 still under it, which the data
    // expects to take three passes.
    QTest::newRow("missing parent shown at top level with its subtree") << "1:0 2:99 3:2"
                                                                        << "1 2(3)" << 3;
    // 2 and 3 name each other as parent: the lower, 2, goes to the top level and the loader still
    // ends, with 3 under 2 and 4 under 3.
    QTest::newRow("cycle shown at top level, loader ends") << "1:0 2:3 3:2 4:3"
                                                           << "1 2(3(4))" << 3;
    // A row naming itself as parent is shown once, at the top level.
    QTest::newRow("self parent") << "7:7"
                                 << "7" << 1;
}

void TestDbTree::loaderOrder() {
    QFETCH(QString, rows);
    QFETCH(QString, expected);
    QFETCH(int, passes);
    Fixture f;
    std::vector<TNodeInfo> entries;
    for (const QString& pair : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = pair.split(QLatin1Char(':'));
        // Writes the row with its own ID and parent straight into the file, captioned "n" followed
        // by the ID.
        insertRowWithId(f.folder.dataFile(), p[0].toInt(), p[1].toInt(),
                        QStringLiteral("n") + p[0]);
    }
    f.open();
    f.tree->LoadCollectionTree();
    QCOMPARE(TreeShape(f.model.root()), expected);
    // Every row is shown exactly once, including those with a missing parent or in a cycle.
    QCOMPARE(f.model.nodeCount(), static_cast<int>(rows.split(' ', Qt::SkipEmptyParts).size()));
    // The same rows again through the passes alone tell how many passes it took.
    CollectionModel model;
    // A second tree on the same db without a selection model; beginLoad and finishLoad bracket the
    // placing as a load would, and PlaceEntries returns its pass count.
    DbTree again(*f.db, model);
    model.beginLoad();
    QCOMPARE(again.PlaceEntries(f.db->placementRows()), passes);
    model.finishLoad();
    QCOMPARE(TreeShape(model.root()), expected);
}

void TestDbTree::addOperationsFollowLoadOrder() {
    Fixture f;
    f.open();
    f.tree->LoadCollectionTree();
    TreeNode* first = f.tree->AddChildNode(0, QStringLiteral("first"));  // empty table: top-level
    QCOMPARE(first->parent, f.model.root());
    TreeNode* a = f.tree->AddChildNode(first->id, QStringLiteral("a"));
    TreeNode* b = f.tree->AddChildNode(first->id, QStringLiteral("b"));
    // Children are listed newest first, so c, added last under first, comes before b and a; a
    // sibling goes under the same parent as the given node.
    TreeNode* c = f.tree->AddSiblingNode(a->id, QStringLiteral("c"));
    // top is a sibling of a top-level node, so it lands at the top level, after first.
    TreeNode* top = f.tree->AddSiblingNode(first->id, QStringLiteral("top"));
    TreeNode* under = f.tree->AddNodeUnder(QStringLiteral("under"), b);
    // AddNodeUnder leaves the new node selected.
    QCOMPARE(f.tree->selectedNode(), under);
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
    // A fresh model and tree read the file again; the same string shows that the live insert
    // positions match what loading produces.
    DbTree tree(*f.db, reloaded);
    tree.LoadCollectionTree();
    QCOMPARE(TreeShape(reloaded.root()), live);
    // first has three children, a, b and c; under sits below b.
    QCOMPARE(f.model.rowCount(f.model.indexOf(first)), 3);
}

void TestDbTree::deleteRemovesSubtreeRowsAndAttachments() {
    Fixture f;
    f.open();
    f.tree->LoadCollectionTree();
    TreeNode* keep = f.tree->AddChildNode(0, QStringLiteral("keep"));
    TreeNode* doomed = f.tree->AddChildNode(0, QStringLiteral("doomed"));
    TreeNode* child = f.tree->AddChildNode(doomed->id, QStringLiteral("child"));
    const int grandChildId = f.tree->AddChildNode(child->id, QStringLiteral("grandchild"))->id;
    const int doomedId = doomed->id;
    {
        SqliteDb raw(f.folder.dataFile(), SqliteDb::Mode::ReadWrite);
        // Attachment rows for the kept node, the deleted node and its grandchild; only keep's must
        // remain.
        Statement st = raw.prepare("INSERT INTO Access (NodeID, Path) VALUES (?1, 'x')");
        for (int id : {keep->id, doomedId, grandChildId}) st.bind(1, id).run();
    }
    f.tree->select(doomed);
    // Deletes doomed with child and grandchild, from the file and the model, along with the
    // attachment rows of the whole subtree.
    f.tree->DeleteSelectedSubtree();
    QCOMPARE(f.rowCount("Node"), 1);
    QCOMPARE(f.rowCount("Access"), 1);
    QVERIFY(!f.model.find(doomedId));
    QVERIFY(!f.model.find(grandChildId));
    QCOMPARE(f.model.nodeCount(), 1);
    QCOMPARE(TreeShape(f.model.root()), QString::number(keep->id));
    // Nothing selected: nothing happens.
    f.selection.clear();
    // With nothing selected, nothing is deleted.
    f.tree->DeleteSelectedSubtree();
    QCOMPARE(f.rowCount("Node"), 1);
}

void TestDbTree::renameWritesTheNamedRow() {
    Fixture f;
    f.open();
    f.tree->LoadCollectionTree();
    TreeNode* a = f.tree->AddChildNode(0, QStringLiteral("a"));
    TreeNode* b = f.tree->AddChildNode(0, QStringLiteral("b"));
    // b is selected while a is renamed, so the row written must follow the ID passed.
    f.tree->select(b);  // the selection must not decide which row is written
    f.tree->RenameCurrentRow(a->id, QStringLiteral("renamed 'quoted' \"text\""));
    QCOMPARE(f.tree->GotoNodeRow(a).caption, QStringLiteral("renamed 'quoted' \"text\""));
    QCOMPARE(f.tree->GotoNodeRow(b).caption, QStringLiteral("b"));
    // The model shows the node's caption as it stands after the rename.
    QCOMPARE(f.model.data(f.model.indexOf(a), Qt::DisplayRole).toString(), a->caption);
}

void TestDbTree::refreshLeafIconsMarksLeaves() {
    Fixture f;
    f.open();
    f.tree->LoadCollectionTree();
    TreeNode* parent = f.tree->AddChildNode(0, QStringLiteral("p"));
    TreeNode* leaf = f.tree->AddChildNode(parent->id, QStringLiteral("leaf"));
    // A new node starts with the collapsed image even without children; only RefreshLeafIcons
    // gives childless nodes the leaf images, while the parent keeps its own.
    QCOMPARE(int(leaf->image), int(CollectionModel::ImageCollapsed));
    f.tree->RefreshLeafIcons();
    QCOMPARE(int(leaf->image), int(CollectionModel::ImageLeaf));
    QCOMPARE(int(leaf->selectedImage), int(CollectionModel::ImageLeafSelected));
    QCOMPARE(int(parent->image), int(CollectionModel::ImageCollapsed));
}

void TestDbTree::fieldNamesInAnyCase() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.fnd"));
    {
        SqliteDb raw(path, SqliteDb::Mode::Create);
        // Table and column names in mixed case plus an extra column Extra; the collection must
        // still load, read caption and lock, and accept a new child.
        raw.exec(
            "CREATE TABLE node (id INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER, CAPTION TEXT,"
            " ole BLOB, password TEXT, LOCKED INTEGER, Extra TEXT);"
            "CREATE TABLE ACCESS (Id INTEGER PRIMARY KEY AUTOINCREMENT, nodeid INTEGER,"
            " PATH TEXT, data BLOB);"
            "INSERT INTO node (id, pid, CAPTION, LOCKED) VALUES (1, 0, 'one', 1);");
    }
    CollectionDb db(path);
    CollectionModel model;
    DbTree tree(db, model);
    tree.LoadCollectionTree();
    QCOMPARE(model.nodeCount(), 1);
    const NodeRow row = tree.GotoNodeRow(model.find(1));
    QCOMPARE(row.caption, QStringLiteral("one"));
    QVERIFY(row.locked);
    QCOMPARE(tree.AddChildNode(1, QStringLiteral("two"))->parent, model.find(1));
}

QTEST_GUILESS_MAIN(TestDbTree)
#include "tst_dbtree.moc"
