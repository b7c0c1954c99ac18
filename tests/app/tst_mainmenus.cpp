/*
 * Checks the main window's menus, toolbars, shortcuts and editor controls against fixed
 * expectations, mostly on one shared window with a sample document. initTestCase builds that
 * sample once and cleanupTestCase destroys it. QtTest runs the slots in declared order on that
 * shared window, so tests that edit the sample undo their changes and clear prompter queues before
 * returning, and states such as a disabled Undo depend on this. The helpers turn menus and
 * toolbars into space-separated name strings: itemName names a menu entry, findItem finds a leaf
 * entry in any menu, and toolBarOrder names the widget each toolbar entry shows.
 */
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "support/WindowEditorSample.h"
#include "tree/ui/CollectionTreeView.h"
#include "widgets/TextColorButton.h"

namespace {

// The object name of a menu item: the item's own, also where a command's action stands in.
QString itemName(QAction* item) {
    // Separators become "|" so the expected strings show the groups.
    if (item->isSeparator())
        return QStringLiteral("|");
    // A submenu entry is named by the submenu's object name, not by its action's name.
    if (item->menu())
        return item->menu()->objectName();
    // The menuItem property takes precedence over the action's own name, so an action shared with
    // a command can appear under the menu's name.
    const QString itemName = item->property("menuItem").toString();
    return itemName.isEmpty() ? item->objectName() : itemName;
}

QAction* findItem(QWidget* menus, const QString& name) {
    // Searches every menu in the window, submenus included, and returns the first leaf entry with
    // that name, or null when none matches.
    for (QMenu* menu : menus->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && !item->menu() && itemName(item) == name)
                return item;
    return nullptr;
}

// Joins the names the function gives with single spaces. For example, entries a, a separator and b
// give "a | b".
QString order(const QList<QAction*>& items, const std::function<QString(QAction*)>& name) {
    QStringList names;
    for (QAction* item : items) names << name(item);
    return names.join(QLatin1Char(' '));
}

// The widget a toolbar shows for each of its entries, by object name; separators as "|".
QString toolBarOrder(QToolBar* bar) {
    return order(bar->actions(), [bar](QAction* entry) {
        if (entry->isSeparator())
            return QStringLiteral("|");
        // Buttons the bar makes for an action carry no name of their own: the action's stands.
        QWidget* widget = bar->widgetForAction(entry);
        // An entry that the bar has no widget for is written as "?", which no expected string
        // contains.
        if (!widget)
            return QStringLiteral("?");
        return widget->objectName().isEmpty() ? entry->objectName() : widget->objectName();
    });
}

}  // namespace

class TestMainMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuOrder_data();
    void menuOrder();
    void menuItems_data();
    void menuItems();
    void hiddenItemsNeverShow();
    void toolBarOrder_data();
    void toolBarOrder();
    void everyToolButtonHasAnIcon();
    void insertTableButtonHoldsTheSizeChooser();
    void editorBandsAreMovableRows();
    void ctrlFOpensFind();
    void deleteKeyActsOnTheTreeOnly_data();
    void deleteKeyActsOnTheTreeOnly();
    void fontBoxesApplyInOneUndoStep_data();
    void fontBoxesApplyInOneUndoStep();
    void textColorButtonAppliesItsColor();
    void textColorButtonShowsTheColorChosen_data();
    void textColorButtonShowsTheColorChosen();
    void accessLettersAreUniqueInEveryMenu_data();
    void accessLettersAreUniqueInEveryMenu();

private:
    MainWindow& window() { return m_sample->fixture().window(); }

    // Created in initTestCase and reset in cleanupTestCase, so all slots share one window and its
    // document state.
    std::unique_ptr<WindowEditorSample> m_sample;
};

void TestMainMenus::initTestCase() {
    m_sample = std::make_unique<WindowEditorSample>();
    QVERIFY(m_sample->started());
    // Later keyboard tests need the window active, and waiting for that here makes it hold for
    // every slot.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

void TestMainMenus::cleanupTestCase() {
    m_sample.reset();
}

void TestMainMenus::menuOrder_data() {
    // menu is the object name of a menu bar or a menu, and items lists its entries as itemName
    // writes them.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("items");
    QTest::newRow("File") << "N1"
                          << "W1 O1 N8 | IFF N6 | P1 N23 N35 | SwitchUser1 X1";
    QTest::newRow("Edit") << "N2"
                          << "U1 R1 | T1 C1 V2 PasteAsText1 | L1 | N19 N20 Replace1 N21";
    QTest::newRow("Format") << "N15"
                            << "A1 Paragraph1 N17 Bold1 | WordWrap1 | ParagraphBackgroundColor1 "
                               "FillColor1 Background1 BackgroundColor1 | Style1";
    QTest::newRow("View") << "V1"
                          << "N26 N53 N49 | N27 N29 N56 N57";
    QTest::newRow("Insert") << "N3"
                            << "N11 | N12 N25 | N14 RemovePageBreak1 | DateTime1 | N13 N22 "
                               "NonprintingCharacters1 | H2";
    QTest::newRow("Table") << "T2"
                           << "N41 D2 C2 | ActTableSplitCells ActiTableMergeCells | N45 N46 "
                              "| ActTableGrid ActTableProperties";
    QTest::newRow("Table Insert") << "N41"
                                  << "ActInsertTable ActTableInsertColLeft ActTableInsertColRight "
                                     "ActTableInsertRowsAbove ActTableInsertRowsBelow";
    QTest::newRow("Cell Borders")
        << "N46"
        << "ActTableCellLeftBorder ActTableCellRightBorder ActTableCellTopBorder "
           "ActTableCellBottomBorder ActTableCellNoBorders";
    QTest::newRow("Tools") << "tool"
                           << "WordCount GotoBm | Shotd shotc | Backup1 Restore1 | SpellLang";
    QTest::newRow("Option") << "O2"
                            << "L2 O3";
    QTest::newRow("Help") << "N5"
                          << "H1 | sb N40 E1 N30 | A2";
    // This row lists the top-level menus by their object names.
    QTest::newRow("menu bar") << "mm1"
                              << "N1 N2 N15 V1 N3 T2 tool O2 N5";
}

void TestMainMenus::menuOrder() {
    QFETCH(QString, menu);
    QFETCH(QString, items);
    // The menu bar is tried first because only its row names a bar; every other row names a menu.
    QWidget* holder = window().findChild<QMenuBar*>(menu);
    if (!holder)
        holder = window().findChild<QMenu*>(menu);
    QVERIFY(holder);
    QCOMPARE(order(holder->actions(), itemName), items);
}

void TestMainMenus::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");  // as the English pack shows it
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    // The row tag doubles as the name looked up, so a failing row shows which item it was.
    const auto row = [](const char* name, const char* caption, const char* key, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                            << QString::fromLatin1(key) << enabled;
    };
    row("W1", "&New", "Ctrl+N", true);
    row("O1", "&Open...", "Ctrl+O", true);
    row("N8", "&Save", "Ctrl+S", true);
    row("IFF", "&Import From Folder...", "", true);
    row("N6", "&Export...", "", true);
    row("P1", "&Print...", "Ctrl+P", true);
    row("N23", "P&rint Preview...", "", true);
    row("N35", "Pa&ge Setup...", "", true);
    row("X1", "E&xit", "Ctrl+Q", true);
    row("U1", "&Undo", "Ctrl+Z", false);  // nothing to undo yet
    row("R1", "&Redo", "Ctrl+Y", false);
    row("T1", "Cu&t", "Ctrl+X", false);  // nothing selected
    row("C1", "&Copy", "Ctrl+C", false);
    row("PasteAsText1", "Paste As Te&xt", "Ctrl+Alt+V", false);  // the clipboard is empty
    row("L1", "Select &All", "Ctrl+A", true);
    row("N19", "&Find...", "Ctrl+F", true);
    row("N20", "Find &Next", "F3", true);
    row("Replace1", "R&eplace...", "Ctrl+H", true);
    row("N21", "Find in all files...", "Ctrl+F3", false);
    row("A1", "&Font...", "", true);
    row("Paragraph1", "Pa&ragraph...", "", true);
    row("N17", "&Bullets and Numbering...", "", true);
    row("Bold1", "Paragraph B&orders and Background...", "", true);
    row("WordWrap1", "&Word Wrap", "", true);
    row("ParagraphBackgroundColor1", "Paragraph Back&ground Color...", "", true);
    row("FillColor1", "F&ill Color...", "", true);
    row("Background1", "Bac&kground...", "", true);
    row("BackgroundColor1", "Background &Color...", "", true);
    row("Style1", "St&yle...", "", true);
    row("N26", "General", "Ctrl+G", true);
    row("N53", "Format", "", true);
    row("N49", "Table", "Ctrl+T", true);
    row("N27", "Collection", "Ctrl+E", true);
    row("N29", "Status bar", "", true);
    row("N56", "Accessories Window", "Ctrl+W", true);
    row("N57", "Drag and drop Window", "", true);
    row("N11", "&File...", "", true);
    row("N12", "&Picture...", "", true);
    row("N25", "Hypertext &Link...", "Ctrl+K", true);
    row("N14", "&Insert Page Break", "Ctrl+Return", true);
    row("DateTime1", "&Date", "", true);
    row("N13", "&Horizontal Line", "", true);
    row("N22", "&Symbol...", "", true);
    row("NonprintingCharacters1", "&Nonprinting Characters", "", true);
    row("H2", "BookMar&k...", "", true);
    row("WordCount", "&Word Count...", "", true);
    row("GotoBm", "&Go to BookMark...", "", true);
    row("Shotd", "Snapshot For &Document...", "", true);
    row("shotc", "Snapshot For Co&llection...", "", true);
    row("Backup1", "&Backup...", "", true);
    row("Restore1", "&Restore...", "", true);
    row("O3", "&Option...", "", true);
    row("H1", "&Help", "F1", true);
    row("sb", "Suggest and Bug report...", "", true);
    row("N40", "Our &Website...", "", true);
    row("E1", "Contact Us...", "", true);
    row("A2", "&About...", "", true);
}

void TestMainMenus::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    // The item is found through itemName, so the name may come from the menuItem property rather
    // than from the action's object name.
    QAction* item = findItem(&window(), name);
    QVERIFY2(item, qPrintable(name));
    QCOMPARE(item->text(), caption);
    // Shortcuts are compared in their portable text form, such as Ctrl+Return, and an empty string
    // means there is none.
    QCOMPARE(item->shortcut().toString(), shortcut);
    QCOMPARE(item->isEnabled(), enabled);
    QVERIFY(item->isVisible());
    // The item is the registry's action, named as the packs key the item ("Act..." the commands').
    QVERIFY2(item->objectName() == name || item->objectName().startsWith(QLatin1String("Act")),
             qPrintable(item->objectName()));
}

void TestMainMenus::hiddenItemsNeverShow() {
    // These two entries exist in the menus but are hidden.
    for (const char* name : {"SwitchUser1", "N30"}) {
        QAction* item = findItem(&window(), QLatin1String(name));
        QVERIFY2(item, name);
        QVERIFY(!item->isVisible());
    }
    // Opening the menu that holds one shows no entry for it.
    auto* help = window().findChild<QMenu*>(QStringLiteral("N5"));
    // The Help menu is really popped up, because only an open menu lays out its entries.
    help->popup(QPoint(0, 0));
    QVERIFY(help->isVisible());
    // A hidden action gets an empty geometry, meaning no row was laid out for it.
    QVERIFY(help->actionGeometry(findItem(&window(), QStringLiteral("N30"))).isEmpty());
    // Hidden again so later tests start with no popup open.
    help->hide();
}

void TestMainMenus::toolBarOrder_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("buttons");
    // Each row gives a toolbar's object name and the names its widgets carry, as toolBarOrder
    // writes them.
    QTest::newRow("tree") << "tb1"
                          << "ActNew ActDeleteFile btn3 | btnSortA";
    QTest::newRow("general") << "tbGeneral"
                             << "btnNew btnOpen btnSave | btnPrint btnPrv | btnCut btnCopy "
                                "btnPaste btnBrush | btnUndo btnRedo | btnInHt btnInPic btnInTable";
    QTest::newRow("format")
        << "tbFormat"
        << "cbbstyle cmbfont cmbFontSize | btnActFontBold btnActFontItalic btnActFontUnderline | "
           "btnActFontGrowOnePoint btnActFontShrinkOnePoint | btnActFontEx btnAfont "
           "btnActFontBackColor | btn9 btn10 btn11 btn12 | btnActParaBullets btnActParaNumbering | "
           "btn15 btn16 | btnUpSp btnDownSP";
    QTest::newRow("table") << "tbTable"
                           << "btnTableCellLeftBorder btnTableCellRightBorder "
                              "btnTableCellTopBorder btnTableCellBottomBorder "
                              "btnTableCellAllBorders btnTableCellNoBorders | "
                              "btnTableInsertRowsBelow btnTableInsertRowsAbove "
                              "btnTableInsertColLeft btnTableInsertColRight | btnTableDeleteCols "
                              "btnTableDeleteRows btnTableDeleteTable | btnTableMergeCells "
                              "btnTableSplitCells";
}

void TestMainMenus::toolBarOrder() {
    QFETCH(QString, bar);
    QFETCH(QString, buttons);
    auto* toolBar = window().findChild<QToolBar*>(bar);
    QVERIFY(toolBar);
    QCOMPARE(::toolBarOrder(toolBar), buttons);
    QVERIFY(toolBar->minimumHeight() >= 29);
}

void TestMainMenus::everyToolButtonHasAnIcon() {
    for (QToolBar* bar : window().findChildren<QToolBar*>()) {
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (button->objectName().startsWith(QLatin1String("qt_")))
                continue;  // the toolbar's own extension button
            // A non-null icon is not enough on its own: it must also yield a pixmap at 16 by 16.
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
            QVERIFY2(!button->icon().pixmap(16, 16).isNull(), qPrintable(button->objectName()));
            // Icon-only style means no button shows its text beside the icon.
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
    }
}

// What the grid inserts: tests/editor/tst_tableactions.
void TestMainMenus::insertTableButtonHoldsTheSizeChooser() {
    auto* button = window().findChild<QToolButton*>(QStringLiteral("btnInTable"));
    QVERIFY(button && button->menu());
    // MenuButtonPopup splits the button: clicking its face runs the action, and its arrow opens
    // the menu.
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    QMenu& menu = *button->menu();
    QCOMPARE(menu.objectName(), QStringLiteral("pmTbDD"));
    QCOMPARE(menu.actions().size(), 1);
    auto* grid = qobject_cast<QWidgetAction*>(menu.actions().first());
    // The check goes by class name through the meta-object, so the chooser's type is not needed
    // here.
    QVERIFY(grid && grid->defaultWidget()->inherits("TableSizeChooser"));
}

void TestMainMenus::editorBandsAreMovableRows() {
    // The editor's bands sit in a nested QMainWindow, in its top toolbar area.
    auto* bands = window().findChild<QMainWindow*>(QStringLiteral("clbr1"));
    QVERIFY(bands);
    // Starts at -1 so the first band passes with a top of 0. After that, each band's top must lie
    // below the previous band's bottom.
    int previousRow = -1;
    for (const char* name : {"tbGeneral", "tbFormat"}) {
        auto* band = bands->findChild<QToolBar*>(QLatin1String(name));
        QVERIFY(band && band->isMovable());
        QCOMPARE(bands->toolBarArea(band), Qt::TopToolBarArea);
        QVERIFY(band->geometry().top() > previousRow);  // one band a row
        previousRow = band->geometry().bottom();
    }
}

void TestMainMenus::ctrlFOpensFind() {
    QAction* find = m_sample->action(Action::Find);
    QAction* formatBar = m_sample->action(Action::ShowFormatToolbar);
    QSignalSpy found(find, &QAction::triggered);
    // The format bar is checked before and after the key press, so Ctrl+F must not also toggle the
    // bar.
    QVERIFY(formatBar->isChecked());
    m_sample->editor().setFocus();
    // The key goes to the window while the editor has focus, so the window-level shortcut must
    // fire, and exactly once.
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(found.count(), 1);
    QVERIFY(formatBar->isChecked());
}

void TestMainMenus::deleteKeyActsOnTheTreeOnly_data() {
    QTest::addColumn<bool>("treeFocused");
    QTest::newRow("tree") << true;
    QTest::newRow("editor") << false;
}

void TestMainMenus::deleteKeyActsOnTheTreeOnly() {
    QFETCH(bool, treeFocused);
    MainWindowFixture& f = m_sample->fixture();
    // Earlier prompts are cleared and one answer is queued. Keeping the node means the tree still
    // has its one row afterwards.
    f.prompter.shown.clear();
    f.prompter.answers.enqueue(false);  // keep the node
    QWidget* focused = treeFocused ? static_cast<QWidget*>(f.treeView()) : f.editor();
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Delete);
    // Only the tree asks for confirmation; in the editor, the key shows no prompt.
    QCOMPARE(f.prompter.shown.size(), treeFocused ? 1 : 0);
    // The unused answer from the editor row is dropped so it cannot answer a later test's prompt.
    f.prompter.answers.clear();
    QCOMPARE(f.rowCount(), 1);
}

void TestMainMenus::fontBoxesApplyInOneUndoStep_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("choice");
    QTest::newRow("family") << "cmbfont"
                            << "DejaVu Serif";
    QTest::newRow("size") << "cmbFontSize"
                          << "20";
}

void TestMainMenus::fontBoxesApplyInOneUndoStep() {
    QFETCH(QString, box);
    QFETCH(QString, choice);
    auto* combo = window().findChild<QComboBox*>(box);
    QVERIFY(combo);
    QVERIFY(m_sample->select(QStringLiteral("several")));
    // With the stacks cleared, the single undo at the end must restore exactly the stream saved
    // here, so a change spread over two undo steps would fail.
    m_sample->editor().document()->clearUndoRedoStacks();
    const QByteArray before = m_sample->stream();
    int index = combo->findText(choice);
    if (index < 0) {
        combo->addItem(choice);  // a family this machine lacks is still applied by name
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
    // Setting the index does not emit textActivated, which Qt emits only for a user's choice, so
    // the signal is emitted by hand.
    emit combo->textActivated(choice);
    const QTextCharFormat applied = m_sample->editor().textCursor().charFormat();
    if (box == QLatin1String("cmbfont"))
        QCOMPARE(applied.fontFamilies().toStringList().value(0), choice);
    else
        QCOMPARE(applied.fontPointSize(), choice.toDouble());
    // The box follows the caret: elsewhere it names that text's font again.
    QVERIFY(m_sample->placeCaretAt(QStringLiteral("second")));
    // With the caret elsewhere, the box shows that text's font, and selecting the changed text
    // again brings the chosen value back.
    QVERIFY(combo->currentText() != choice);
    QVERIFY(m_sample->select(QStringLiteral("several")));
    QCOMPARE(combo->currentText(), choice);
    m_sample->editor().document()->undo();
    QCOMPARE(m_sample->stream(), before);
}

void TestMainMenus::textColorButtonAppliesItsColor() {
    auto* button = window().findChild<TextColorButton*>(QStringLiteral("btnAfont"));
    QVERIFY(button);
    QVERIFY(m_sample->select(QStringLiteral("paragraph follows")));
    // The colour is set on the button directly, so no colour dialog is involved.
    button->setColor(QColor(0, 128, 0));
    // A click near the top-left corner hits the button's face rather than its menu arrow and
    // applies the colour to the selection.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
    // Selecting again reads the format of the selected text rather than of wherever the caret was
    // left.
    QVERIFY(m_sample->select(QStringLiteral("paragraph follows")));
    QCOMPARE(m_sample->editor().textCursor().charFormat().foreground().color(), QColor(0, 128, 0));
    // Undone so the sample is as it was for later tests.
    m_sample->editor().document()->undo();
}

void TestMainMenus::textColorButtonShowsTheColorChosen_data() {
    QTest::addColumn<bool>("accepted");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestMainMenus::textColorButtonShowsTheColorChosen() {
    QFETCH(bool, accepted);
    auto* button = window().findChild<TextColorButton*>(QStringLiteral("btnAfont"));
    QVERIFY(button && button->menu());
    // The text is green, the bar grey: a cancelled choice must not take the text's colour.
    QVERIFY(m_sample->select(QStringLiteral("several")));
    // The text is first made green through the button and then the button's colour is set to grey,
    // so a wrongly taken colour shows in the comparison below.
    button->setColor(QColor(0, 128, 0));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
    button->setColor(Qt::gray);
    // Answers the next dialog: any dialog other than a colour dialog is rejected, and the colour
    // dialog gets blue and is accepted or cancelled according to the row.
    m_sample->fixture().prompter.dialogs.enqueue([accepted](QDialog& dialog) {
        auto* colors = qobject_cast<QColorDialog*>(&dialog);
        if (!colors)
            return int(QDialog::Rejected);
        colors->setCurrentColor(QColor(0, 0, 200));
        return int(accepted ? QDialog::Accepted : QDialog::Rejected);
    });
    // What the arrow does: the menu opens, its one entry is chosen.
    emit button->menu()->aboutToShow();
    button->menu()->actions().value(0)->trigger();
    // An accepted choice shows the dialog's blue; a cancelled one keeps the grey the button had,
    // not the text's green.
    QCOMPARE(button->color(), accepted ? QColor(0, 0, 200) : QColor(Qt::gray));
    // The undo count assumes the green click made one change and an accepted choice one more, so
    // two steps (accepted) or one (cancelled) return the sample to its start.
    for (int step = accepted ? 2 : 1; step > 0; --step) m_sample->editor().document()->undo();
}

void TestMainMenus::accessLettersAreUniqueInEveryMenu_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English(US)";
    QTest::newRow("Deutsch") << "Deutsch";
}

// Alt and a letter opens one menu, and in an open menu a letter chooses one item: no two
// entries shown side by side share their letter, in any pack.
void TestMainMenus::accessLettersAreUniqueInEveryMenu() {
    QFETCH(QString, language);
    // A fresh fixture per row, with the pack chosen by the settings text passed to start.
    MainWindowFixture f({QStringLiteral("1:0:One")});
    QVERIFY(f.start("language=" + language.toUtf8() + "\n"));
    // The editor's own menu, opened in a table so that it holds the table's submenu too.
    f.click(1);
    // A 2 by 2 table is inserted at the start of node 1, and the caret is moved into it so the
    // context menu is built for a table.
    QTextCursor(f.editor()->document()).insertTable(2, 2);
    f.editor()->moveCursor(QTextCursor::Start);
    // Emitting the signal builds the context menu as a right-click at the caret's position would.
    emit f.editor()->customContextMenuRequested(f.editor()->cursorRect().center());
    QVERIFY(f.editor()->findChild<QMenu*>(QStringLiteral("RVAPopupTable")));
    QList<QWidget*> holders{f.window().menuBar()};
    // Named menus and any menu not parented by the menu bar are kept; unnamed menus under the bar
    // are left out.
    for (QMenu* menu : f.window().findChildren<QMenu*>())
        if (!menu->objectName().isEmpty() || !qobject_cast<QMenuBar*>(menu->parent()))
            holders << menu;  // the bar's own overflow menu repeats the bar's entries
    QStringList clashes;
    // Letters are compared within each holder only, since entries of different menus never appear
    // side by side.
    for (QWidget* holder : holders) {
        QMap<QString, QStringList> entriesByLetter;
        for (QAction* entry : holder->actions()) {
            // Separators and hidden entries are skipped because neither can be reached by a
            // letter.
            if (entry->isSeparator() || !entry->isVisible())
                continue;
            // mnemonic gives Alt plus the letter after the ampersand, so "E&xit" gives Alt+X, and
            // text without an ampersand gives an empty sequence.
            const QKeySequence letter = QKeySequence::mnemonic(entry->text());
            if (!letter.isEmpty())
                entriesByLetter[letter.toString()] << entry->text();
        }
        // Any letter shared by two or more entries is reported as the holder's name, the letter
        // and the clashing texts.
        for (auto each = entriesByLetter.cbegin(); each != entriesByLetter.cend(); ++each)
            if (each.value().size() > 1)
                clashes << QStringLiteral("%1 %2: %3")
                               .arg(holder->objectName(), each.key(), each.value().join(" / "));
    }
    // Every clash in every holder is listed at once rather than stopping at the first.
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestMainMenus)
#include "tst_mainmenus.moc"
