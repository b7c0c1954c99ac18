/*
 * Drives the collection search through the main window. SearchFixture builds a MainWindowFixture
 * over nine rows, gives most of them text, and looks up the SearchPage and CollectionSearch. It
 * searches by typing a key, setting the full-text box and clicking the search button, then reads
 * result titles back from the result list. The tests cover scan-order results and the matching
 * rules, refusal of a blank key, the wait dialog and progress bar, the clipboard, an empty
 * collection, and read-only previews that are never stored. They also cover the prompt for unsaved
 * changes, password-protected nodes, captions and path tooltips, and how activating a result makes
 * it the current node or leaves it when its branch is refused.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include "app/MainWindow.h"
#include "documents/PasswordHash.h"
#include "documents/ui/DocumentManager.h"
#include "search/ui/CollectionSearch.h"
#include "search/ui/SearchPage.h"
#include "store/CollectionModel.h"
#include "support/MainWindowFixture.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// A collection whose scan order (parent, then ID) differs from the ID order.
const QStringList kRows{"1:0:Projects", "2:0:My note",     "3:1:My NOTE",
                        "4:1:Notes",    "5:2:Empty notes", "6:1:Broken note",
                        "7:0:Recipes",  "8:7:Café crème",  "9:7:Notes"};

// Every test that uses it must call start() and check its result before touching page or search.
struct SearchFixture {
    // Node 5 gets no text, and node 6 gets bytes that are not a valid body, so it cannot be read.
    SearchFixture() : f(kRows) {
        f.putText(1, QStringLiteral("Overview of the projects"));
        f.putText(2, QStringLiteral("nothing to see"));
        f.putText(3, QStringLiteral("Write the NOTE down"));
        f.putText(4, QStringLiteral("a note on the kitchen"));
        f.putRawBody(6, QByteArray("not a body at all"));
        f.putText(7, QStringLiteral("soup, bread"));
        f.putText(8, QStringLiteral("Crème brûlée"));
        f.putText(9, QStringLiteral("more notes"));
    }
    // start() fails if the window fixture fails or if either the search page or the search object
    // cannot be found.
    bool start() {
        if (!f.start())
            return false;
        page = f.window().findChild<SearchPage*>();
        search = f.window().findChild<CollectionSearch*>();
        return page && search;
    }
    // The results are read right after the click, so the search runs to its end within click().
    QStringList run(const QString& key, bool fullText) {
        page->keyEdit()->setText(key);
        page->fullTextBox()->setChecked(fullText);
        page->searchButton()->click();
        return results();
    }
    QStringList results() const {
        QStringList titles;
        QTreeWidget* list = page->resultList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            titles << list->topLevelItem(i)->text(0);
        return titles;
    }
    // Returns the text of the label the tests use for the current caption.
    QString caption() { return f.window().findChild<QLabel*>(QStringLiteral("stspn1"))->text(); }
    // Shows the search page, as a click on its tab does.
    void showPage() {
        // The search page's tab widget is taken to be its grandparent.
        auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
        tabs->setCurrentWidget(page);
    }
    // Selects the row first, then emits itemClicked directly, as a mouse click on that row would.
    void clickResult(int row) {
        QTreeWidget* list = page->resultList();
        QTreeWidgetItem* item = list->topLevelItem(row);
        list->setCurrentItem(item);
        emit list->itemClicked(item, 0);
    }

    MainWindowFixture f;
    SearchPage* page = nullptr;
    CollectionSearch* search = nullptr;
};

}  // namespace

class TestCollectionSearch : public QObject {
    Q_OBJECT
private slots:
    void findsInScanOrder_data();
    void findsInScanOrder();
    void blankKeyIsRefusedAndKeepsResults();
    void waitWindowAndProgressBar();
    void clipboardIsNeverTouched();
    void emptyCollection();
    void resultShowsAPreviewNeverStored();
    void previewOffersUnsavedChangesFirst();
    void savingAfterASearchStoresTheCurrentNode();
    void protectedTextIsReadOnlyOnceItsPasswordWasGiven();
    void previewShowsItsOwnCaptionAndEndsTheProgress();
    void sameCaptionsAreToldApartByTheirPaths();
    void activatedResultBecomesTheCurrentNode_data();
    void activatedResultBecomesTheCurrentNode();
    void refusedBranchLeavesTheCurrentNode();
};

void TestCollectionSearch::findsInScanOrder_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fullText");
    // Each found list holds titles in scan order. For example, case-sensitive "note" in titles
    // matches node 2 (parent 0), node 6 (parent 1) and node 5 (parent 2), in that order.
    QTest::addColumn<QStringList>("found");
    // Scan order: parents 0 (1, 2, 7), 1 (3, 4, 6), 2 (5), 7 (8, 9).
    QTest::newRow("title, case counts")
        << "note" << false << QStringList{"My note", "Broken note", "Empty notes"};
    QTest::newRow("title, capitals") << "NOTE" << false << QStringList{"My NOTE"};
    // The key is trimmed to "Notes", which matches node 4 under parent 1 and node 9 under parent
    // 7. "Empty notes" does not match because of its lowercase "n".
    QTest::newRow("title, trimmed key") << " Notes " << false << QStringList{"Notes", "Notes"};
    // A title search finds node 5 even though it has no stored text.
    QTest::newRow("title without a document") << "Empty" << false << QStringList{"Empty notes"};
    // Full text: 3, 4 and 9 by their text, 2 and 6 by their titles (6's body cannot be read);
    // 5 has no stored document.
    QTest::newRow("full text folds A-Z")
        << "note" << true << QStringList{"My note", "My NOTE", "Notes", "Broken note", "Notes"};
    // The title rule keeps its letter case: "My note" is not found by its title here.
    QTest::newRow("full text, capitals")
        << "NOTE" << true << QStringList{"My NOTE", "Notes", "Notes"};
    // In full-text mode, a node without a document is not found even by its title.
    QTest::newRow("full text, no document") << "Empty" << true << QStringList{};
    QTest::newRow("full text keeps accents apart")
        << QStringLiteral("CRÈME") << true << QStringList{};
    QTest::newRow("full text with accents") << QStringLiteral("crÈme") << true << QStringList{};
    // "CRème" matches the text "Crème brûlée": C is equal, R folds to r, and "ème" is the same as
    // typed. The title "Café crème" does not match, because titles keep their letter case.
    QTest::newRow("full text, accent as typed")
        << QStringLiteral("CRème") << true << QStringList{QStringLiteral("Café crème")};
}

void TestCollectionSearch::findsInScanOrder() {
    QFETCH(QString, key);
    QFETCH(bool, fullText);
    QFETCH(QStringList, found);
    SearchFixture s;
    QVERIFY(s.start());
    QCOMPARE(s.run(key, fullText), found);
    // None of the messages shown during the search may contain "searched".
    QVERIFY(!s.f.prompter.messageTexts().join(QString()).contains(QStringLiteral("searched")));
    // A second search empties the first one's results.
    QCOMPARE(s.run(QStringLiteral("Recipes"), false), QStringList{"Recipes"});
}

void TestCollectionSearch::blankKeyIsRefusedAndKeepsResults() {
    SearchFixture s;
    QVERIFY(s.start());
    QCOMPARE(s.run(QStringLiteral("Recipes"), false), QStringList{"Recipes"});
    // The record of earlier messages is cleared, so only the refusal is checked below.
    s.f.prompter.shown.clear();
    // The blank key is refused before any search starts, so the list still holds the "Recipes"
    // result.
    QCOMPARE(s.run(QStringLiteral(" \t "), true), QStringList{"Recipes"});
    QCOMPARE(s.f.prompter.messageTexts(),
             QStringList{QStringLiteral("Please enter a key word to search for.")});
    QCOMPARE(s.f.prompter.shown.first().title, QStringLiteral("Error"));
    QCOMPARE(s.f.prompter.shown.first().icon, Prompter::Icon::Warning);
}

void TestCollectionSearch::waitWindowAndProgressBar() {
    SearchFixture s;
    QVERIFY(s.start());
    auto* bar = s.f.window().findChild<QProgressBar*>(QStringLiteral("pgsbr1"));
    QList<int> percents;
    // At 0 percent the progress bar must already be shown.
    connect(s.search, &CollectionSearch::progress, this, [&](int p) {
        percents << p;
        if (p == 0)
            QVERIFY(bar->isVisible());
    });
    QDialog* wait = nullptr;
    QString waitTitle;
    // The queued handler receives the wait dialog when it is shown. reject() and close() are tried
    // before exec(), and exec() must still run until the search itself ends the dialog.
    s.f.prompter.dialogs.enqueue([&](QDialog& dialog) {
        wait = &dialog;
        waitTitle = dialog.windowTitle();
        // Neither Esc nor a close request ends the wait; the search does.
        dialog.reject();
        dialog.close();
        return dialog.exec();
    });
    // Five finds, as in the "full text folds A-Z" row.
    QCOMPARE(s.run(QStringLiteral("note"), true).size(), 5);
    QVERIFY(wait);
    QCOMPARE(waitTitle, QStringLiteral("Now Searching..."));
    QCOMPARE(s.f.prompter.shown.last().title, QStringLiteral("FrmWait"));
    QCOMPARE(percents.first(), 0);
    QCOMPARE(percents.last(), 100);
    // Progress values never decrease during a search.
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QVERIFY(!bar->isVisible());
}

void TestCollectionSearch::clipboardIsNeverTouched() {
    SearchFixture s;
    QVERIFY(s.start());
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text is set so that any change by either search mode would show.
    clipboard->setText(QStringLiteral("the user's own words"));
    s.run(QStringLiteral("note"), true);
    s.run(QStringLiteral("note"), false);
    QCOMPARE(clipboard->text(), QStringLiteral("the user's own words"));
}

void TestCollectionSearch::emptyCollection() {
    // The fixture is built without rows, so the collection is empty.
    MainWindowFixture f;
    QVERIFY(f.start());
    auto* page = f.window().findChild<SearchPage*>();
    page->keyEdit()->setText(QStringLiteral("x"));
    page->fullTextBox()->setChecked(true);
    page->searchButton()->click();
    // Searching an empty collection gives no results, leaves the bar hidden, and shows no message.
    QCOMPARE(page->resultList()->topLevelItemCount(), 0);
    QVERIFY(!f.window().findChild<QProgressBar*>(QStringLiteral("pgsbr1"))->isVisible());
    QVERIFY(f.prompter.messageTexts().isEmpty());
}

void TestCollectionSearch::resultShowsAPreviewNeverStored() {
    SearchFixture s;
    QVERIFY(s.start());
    // Node 7 becomes the current node, and its document is the one a save would write.
    s.f.click(7);
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("soup, bread"));
    // All nine stored bodies are taken, with a missing body kept as an empty optional, so any
    // write to any row shows as a difference.
    const auto bodiesBefore = [&] {
        QList<std::optional<QByteArray>> bodies;
        for (NodeId id = 1; id <= 9; ++id) bodies << s.f.storedBody(id);
        return bodies;
    };
    const auto before = bodiesBefore();

    // Scan order puts node 6 at index 3, after nodes 2, 3 and 4.
    QCOMPARE(s.run(QStringLiteral("note"), true).at(3), QStringLiteral("Broken note"));
    DocumentManager* documents = s.f.window().documentManager();
    // A result whose body cannot be read leaves an empty, read-only editor that is never stored
    // over the current node's document.
    s.clickResult(3);  // node 6
    QVERIFY(s.f.editor()->isReadOnly());
    QCOMPARE(documents->currentId(), NodeId(7));
    // The editor is marked modified so that save() has something it could write.
    s.f.editor()->document()->setModified(true);
    documents->save();
    QCOMPARE(bodiesBefore(), before);

    s.clickResult(2);  // node 4
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("a note on the kitchen"));
    QVERIFY(s.f.editor()->isReadOnly());
    QCOMPARE(documents->currentId(), NodeId(7));
    // A preview does not move the tree selection away from the current node.
    QCOMPARE(s.f.treeView()->currentIndex().data().toString(), QStringLiteral("Recipes"));
    // Nothing the preview shows is ever stored, into any row.
    s.f.editor()->document()->setModified(true);
    documents->save();
    QCOMPARE(bodiesBefore(), before);

    // Opening the current node again leaves the preview for its own document.
    s.f.click(7);
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("soup, bread"));
    QVERIFY(!s.f.editor()->isReadOnly());
    QVERIFY(!documents->showsPreview());
}

void TestCollectionSearch::previewOffersUnsavedChangesFirst() {
    SearchFixture s;
    QVERIFY(s.start());
    s.f.click(7);
    // Node 7 now has an unsaved change that the preview must offer to save first.
    s.f.editor()->moveCursor(QTextCursor::End);
    s.f.editor()->insertPlainText(QStringLiteral(", salt"));
    s.run(QStringLiteral("Projects"), false);
    // A yes answer is queued for the question that the click on the result raises.
    s.f.prompter.answers.enqueue(true);  // save the changes
    s.clickResult(0);
    // The change is stored into node 7 before node 1's preview replaces the editor's text.
    QCOMPARE(s.f.storedText(7), QStringLiteral("soup, bread, salt"));
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("Overview of the projects"));
}

void TestCollectionSearch::savingAfterASearchStoresTheCurrentNode() {
    SearchFixture s;
    QVERIFY(s.start());
    s.f.click(4);
    // Node 9 is the last row the scan reads, and its body must stay untouched by the save below.
    const auto otherBody = s.f.storedBody(9);
    QCOMPARE(s.run(QStringLiteral("note"), true).last(), QStringLiteral("Notes"));
    s.f.editor()->moveCursor(QTextCursor::End);
    s.f.editor()->insertPlainText(QStringLiteral(" and the hall"));
    s.f.window().documentManager()->save();
    // The save goes to node 4, the current node, and not to the row the search read last.
    QCOMPARE(s.f.storedText(4), QStringLiteral("a note on the kitchen and the hall"));
    QCOMPARE(s.f.storedBody(9), otherBody);  // the scan's last row
}

void TestCollectionSearch::protectedTextIsReadOnlyOnceItsPasswordWasGiven() {
    SearchFixture s;
    // Passwords are set before start(), so both nodes are protected from the outset.
    s.f.setPassword(9, HashPassword(QStringLiteral("pw")));
    s.f.setPassword(3, HashPassword(QStringLiteral("pw3")));
    QVERIFY(s.start());
    // Titles still find protected nodes; their words do not.
    QCOMPARE(s.run(QStringLiteral("NOTE"), false), QStringList{"My NOTE"});
    // "more" appears only in node 9's text, which cannot be read while its password has not been
    // given.
    QCOMPARE(s.run(QStringLiteral("more"), true), QStringList{});
    // Node 2 is found by title and node 4 and node 6 by text. Node 3's text is locked, and the
    // titles "My NOTE" and "Notes" do not contain lowercase "note".
    QCOMPARE(s.run(QStringLiteral("note"), true), (QStringList{"My note", "Notes", "Broken note"}));

    // A result behind a password asks for it; a cancelled prompt leaves the editor as it was.
    s.f.click(7);
    // "Notes" matches node 4 and node 9.
    QCOMPARE(s.run(QStringLiteral("Notes"), false).size(), 2);
    // A cancelled password answer is queued for the next prompt.
    s.f.answerPassword(std::nullopt);
    s.clickResult(1);  // node 9
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("soup, bread"));
    QVERIFY(!s.f.editor()->isReadOnly());
    // This time the correct password is queued, so the preview of node 9 opens.
    s.f.answerPassword(QStringLiteral("pw"));
    s.clickResult(1);
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("more notes"));

    // Its password given in this run, its text is searched too.
    QCOMPARE(s.run(QStringLiteral("more"), true), QStringList{"Notes"});
}

void TestCollectionSearch::previewShowsItsOwnCaptionAndEndsTheProgress() {
    SearchFixture s;
    QVERIFY(s.start());
    s.f.click(7);
    QCOMPARE(s.caption(), QStringLiteral("Recipes"));
    auto* bar = s.f.window().findChild<QProgressBar*>(QStringLiteral("pgsbr1"));
    QCOMPARE(s.run(QStringLiteral("note"), true).at(2), QStringLiteral("Notes"));
    s.clickResult(2);  // node 4
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("a note on the kitchen"));
    // A preview shows the result's own title with " [preview]" appended.
    QCOMPARE(s.caption(), QStringLiteral("Notes [preview]"));
    QVERIFY(!bar->isVisible());
    // A result that cannot be read shows nothing, under its own caption too.
    s.f.prompter.shown.clear();
    s.clickResult(3);  // node 6
    QCOMPARE(s.caption(), QStringLiteral("Broken note [preview]"));
    QVERIFY(!bar->isVisible());
    // Going back to the current node drops the suffix.
    s.f.click(7);
    QCOMPARE(s.caption(), QStringLiteral("Recipes"));
}

void TestCollectionSearch::sameCaptionsAreToldApartByTheirPaths() {
    SearchFixture s;
    QVERIFY(s.start());
    QCOMPARE(s.run(QStringLiteral("Notes"), false), (QStringList{"Notes", "Notes"}));
    QTreeWidget* list = s.page->resultList();
    // Each tooltip joins the titles from the top-level ancestor down to the result with a spaced
    // U+203A.
    const QString step = QStringLiteral(" \u203A ");
    QCOMPARE(list->topLevelItem(0)->toolTip(0), "Projects" + step + "Notes");
    QCOMPARE(list->topLevelItem(1)->toolTip(0), "Recipes" + step + "Notes");
}

void TestCollectionSearch::activatedResultBecomesTheCurrentNode_data() {
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("double click") << true;
    QTest::newRow("Enter") << false;
}

void TestCollectionSearch::activatedResultBecomesTheCurrentNode() {
    QFETCH(bool, byDoubleClick);
    SearchFixture s;
    QVERIFY(s.start());
    // Node 1 becomes current, so the test can see the activated result replace it.
    s.f.click(1);
    // The page is made visible so that real mouse and key events reach the result list.
    s.showPage();
    QCOMPARE(s.run(QStringLiteral("Notes"), false).size(), 2);
    QTreeWidget* list = s.page->resultList();
    QTreeWidgetItem* second = list->topLevelItem(1);  // node 9, under the closed Recipes
    list->setCurrentItem(second);
    if (byDoubleClick) {
        // Mouse events are sent to the middle of the second row's rectangle inside the list's
        // viewport.
        const QPoint at = list->visualItemRect(second).center();
        // A double click starts as a click (which shows the preview first).
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::keyClick(list, Qt::Key_Return);
    }
    DocumentManager* documents = s.f.window().documentManager();
    // The activated result becomes the current node rather than a preview, and it is editable.
    QCOMPARE(documents->currentId(), NodeId(9));
    QVERIFY(!documents->showsPreview());
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("more notes"));
    QVERIFY(!s.f.editor()->isReadOnly());
    QCOMPARE(s.caption(), QStringLiteral("Notes"));
    const QModelIndex selected = s.f.treeView()->currentIndex();
    QCOMPARE(selected.data(CollectionModel::NodeIdRole).toLongLong(), 9);
    // The tree selects node 9 and expands its parent Recipes, which was closed before.
    QVERIFY(s.f.treeView()->isExpanded(selected.parent()));
}

void TestCollectionSearch::refusedBranchLeavesTheCurrentNode() {
    SearchFixture s;
    // Recipes is protected, so opening any node under it asks for this password.
    s.f.setPassword(7, HashPassword(QStringLiteral("pw")));
    QVERIFY(s.start());
    s.f.click(1);
    // "Café" matches only node 8's title, which lies under Recipes.
    QCOMPARE(s.run(QStringLiteral("Café"), false).size(), 1);
    s.f.answerPassword(std::nullopt);  // Recipes stays closed
    // itemActivated is emitted directly, the same signal that double click and Enter trigger.
    emit s.page->resultList()->itemActivated(s.page->resultList()->topLevelItem(0), 0);
    // With the password prompt cancelled, node 1 stays current in the document manager, the tree
    // and the editor.
    QCOMPARE(s.f.window().documentManager()->currentId(), NodeId(1));
    QCOMPARE(s.f.treeView()->currentIndex().data().toString(), QStringLiteral("Projects"));
    QCOMPARE(s.f.editor()->toPlainText(), QStringLiteral("Overview of the projects"));
}

QTEST_MAIN(TestCollectionSearch)
#include "tst_collectionsearch.moc"
