/*
 * Builds a test harness around the collection tree. The constructor writes the given rows into the
 * throw-away collection's data file, and setPassword edits those rows directly. open() then loads
 * the rows into the model, shows the view and wires the tree commands to a stub document, which
 * logs each request it gets as a string in calls. The query helpers read back either the stored
 * rows (pidOf, captionOf, rowCount) or the model and view (selectedId, shape). Rows and passwords
 * must be written before open(), because open() is what loads the table.
 */
#include "TreeFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "config/Translation.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeys.h"
#include "documents/ui/PasswordGate.h"
#include "store/CollectionDb.h"
#include "store/NodeTable.h"
#include "store/SqliteDb.h"
#include "support/CollectionRows.h"
#include "support/DialogAnswers.h"
#include "support/TreeShape.h"
#include "tree/TreeCommands.h"
#include "tree/ui/CollectionTree.h"

// Reopening the current node succeeds and logs nothing. With keepsChanges set, any other node is
// refused and current stays as it was: with current 2, openNode(5) returns false and leaves calls
// unchanged.
bool StubDocument::openNode(NodeId id) {
    if (id == current)
        return true;
    if (keepsChanges)
        return false;
    current = id;
    calls << QStringLiteral("open %1").arg(id);
    return true;
}

bool StubDocument::offerToSaveChanges() {
    // The offer is logged even when it is refused, so tests can see that the save question was
    // asked before a command gave up.
    calls << QStringLiteral("offer");
    return !keepsChanges;
}

void StubDocument::startNew(NodeId id) {
    current = id;
    calls << QStringLiteral("new %1").arg(id);
}

void StubDocument::makeCurrent(NodeId id) {
    current = id;
    calls << QStringLiteral("current %1").arg(id);
}

void StubDocument::showOtherContent() {
    calls << QStringLiteral("other");
}

void StubDocument::forgetCurrentNode() {
    // The id is logged before it is cleared, so the entry reads "forget 4" and current then
    // becomes 0.
    calls << QStringLiteral("forget %1").arg(current);
    current = 0;
}

void StubDocument::paste() {
    calls << QStringLiteral("paste");
}

void StubDocument::insertText(const QString& text) {
    calls << QStringLiteral("insert ") + text;
}

TreeFixture::TreeFixture(const QStringList& rowsGiven) {
    for (const QString& row : rowsGiven) {
        // Each entry splits as "id:pid:caption". A missing caption falls back to the id's text, so
        // "7:2" stores caption "7" under parent 2.
        const QStringList f = row.split(QLatin1Char(':'));
        InsertRowWithId(folder.dataFile(), f[0].toInt(), f[1].toInt(), f.value(2, f[0]));
    }
}

TreeFixture::~TreeFixture() = default;

void TreeFixture::setPassword(NodeId id, const QString& stored) {
    // Uses its own read-write connection, separate from the db that open() creates later. The
    // stored text is written as given, so tests pass an already hashed password.
    SqliteDb raw(folder.dataFile(), SqliteDb::Mode::ReadWrite);
    raw.prepare("UPDATE Node SET PassWord = ?2 WHERE ID = ?1").bind(1, id).bind(2, stored).run();
}

void TreeFixture::open() {
    // The construction order follows the references: rows and content take db, the gate takes
    // content, and the commands take the gate. The model is set on the view before load() so that
    // the loaded rows appear in it.
    db = std::make_unique<CollectionDb>(folder.dataFile());
    rows = std::make_unique<NodeTable>(*db, model);
    view.setHeaderHidden(true);
    view.setUniformRowHeights(true);
    view.setModel(&model);
    rows->load();
    keys = std::make_unique<NodeKeys>();
    content = std::make_unique<NodeContent>(*db, *keys, QStringLiteral("Copper Lattice"));
    gate = std::make_unique<PasswordGate>(*content, prompter, &owner);
    commands = std::make_unique<TreeCommands>(CollectionTree(model, view, *rows), document, *gate,
                                              prompter, &owner);
    // As in the shown window: expanding by hand asks the password.
    commands->setGateOnExpand([] { return true; });
    // A view click runs openSelectedNode, which is why click() below only has to emit clicked.
    QObject::connect(&view, &QTreeView::clicked, commands.get(), &TreeCommands::openSelectedNode);
    view.resize(300, 400);
    view.show();
    // QVERIFY returns early from open() on failure, so later steps never run against an unexposed
    // view.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Runs only after the view is shown. Open roots are expanded, while protected ones stay closed
    // and no prompt is shown.
    commands->expandOpenRoots();
}

NodeId TreeFixture::selectedId() const {
    const TreeNode* selected = model.nodeAt(view.currentIndex());
    // nodeAt gives null when there is no current index, and 0 stands for that case.
    return selected ? selected->id : 0;
}

void TreeFixture::click(NodeId id) {
    const QModelIndex index = indexOf(id);
    view.scrollTo(index);
    view.setCurrentIndex(index);
    // Emitting clicked directly means no pixel position is needed. The scroll and current index
    // are set first so that the view looks as it would after a real click.
    emit view.clicked(index);
}

QPoint TreeFixture::over(NodeId id, int x) {
    view.scrollTo(indexOf(id));
    // The y is the centre of the row after scrolling, so the point falls inside the viewport. The
    // x is taken exactly as the caller gives it.
    return QPoint(x, view.visualRect(indexOf(id)).center().y());
}

void TreeFixture::answerPassword(const std::optional<QString>& typed) {
    AnswerPassword(prompter, typed);
}

void TreeFixture::answerNewNode(const QString& caption, bool child) {
    AnswerNewNode(prompter, caption, child);
}

int TreeFixture::dialogsShown(const QString& name) const {
    int count = 0;
    for (const auto& shown : prompter.shown)
        count += shown.kind == QLatin1String("dialog") && shown.title == name;
    return count;
}

NodeId TreeFixture::pidOf(NodeId id) const {
    return StoredParentOf(folder.dataFile(), id);
}

QString TreeFixture::captionOf(NodeId id) const {
    return StoredCaptionOf(folder.dataFile(), id);
}

int TreeFixture::rowCount() const {
    return StoredNodeCount(folder.dataFile());
}

QString TreeFixture::shape() const {
    return TreeShape(model.root());
}
