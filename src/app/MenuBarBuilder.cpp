/*
 * Builds the main window's menu bar from constant tables, each row of which describes one menu
 * item, separator or submenu. build() walks the top-level menu list in bar order, puts the bar on
 * the window and hands each table to fillMenu(). fillMenu() either fetches the row's action from
 * the ActionRegistry or creates one, and keeps a stack of open submenus for nesting. Bound rows
 * need the registry to hold their actions before build() runs. Once every menu exists,
 * connectViewToggles() links the View toggles to the tool bars, panels and status bar it is given.
 */
#include "app/MenuBarBuilder.h"

#include "widgets/CollapsibleSizePanel.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "actions/ActionRegistry.h"

namespace {

// Tells fillMenu whether a row fetches an action, registers a new one, makes a local one, or
// changes nesting. Within one table, each Submenu needs a later End, because End pops the
// innermost open menu.
enum class Kind {
    Bound,    // an action the registry already holds (an editor or tree command)
    Made,     // a command action made here
    Pending,  // a command action made here, disabled until its command exists
    Plain,    // an item with no command yet, disabled
    Hidden,   // an item that is never shown
    Toggle,   // a View item that shows or hides a part of the window
    Submenu,  // the items up to the matching End hang in a submenu
    End,
    Separator,
};

// Packs modifiers and key into the single int that Item::key holds, so the tables stay constexpr.
// fillMenu turns it back with QKeySequence(int); for example, Ctrl+O becomes the one int for
// Qt::CTRL | Qt::Key_O.
constexpr int keys(QKeyCombination key) {
    return key.toCombined();
}

}  // namespace

// Which fields count depends on kind. action is read only for Bound, Made, Pending and Toggle
// rows, checked only matters for toggles, and keptAs only for submenus.
struct MenuBarBuilder::Item {
    Kind kind;
    const char* name = "";     // fixed object name of the item or submenu
    const char* caption = "";  // built-in caption; the language packs replace it
    // Shortcut as a combined key int; 0 gives an empty QKeySequence, so the item has no shortcut.
    int key = 0;
    Action action = Action::NewNode;
    bool checked = false;
    QMenu* BuiltMenus::*keptAs = nullptr;  // a submenu the window fills further
};

// A top-level menu; items and count are always set together by menu(), so count matches the
// table's length.
struct MenuBarBuilder::Menu {
    const char* name;
    const char* caption;
    const Item* items;
    int count;
    QMenu* BuiltMenus::*keptAs = nullptr;
};

namespace {

using Item = MenuBarBuilder::Item;
using BuiltMenus = MenuBarBuilder::BuiltMenus;

// The registry's existing action keeps its own caption and key, so a bound row carries only a name
// and the command.
constexpr Item bound(const char* name, Action action) {
    return {Kind::Bound, name, "", 0, action};
}
constexpr Item made(const char* name, const char* caption, Action action, int key = 0) {
    return {Kind::Made, name, caption, key, action};
}
// Same as made, except that fillMenu creates the action disabled.
constexpr Item pending(const char* name, const char* caption, Action action, int key = 0) {
    return {Kind::Pending, name, caption, key, action};
}
// Has no command, so its action stays at the unused default and never reaches the registry.
constexpr Item plain(const char* name, const char* caption, int key = 0) {
    return {Kind::Plain, name, caption, key};
}
constexpr Item hidden(const char* name, const char* caption) {
    return {Kind::Hidden, name, caption};
}
constexpr Item toggle(const char* name, const char* caption, Action action, int key, bool checked) {
    return {Kind::Toggle, name, caption, key, action, checked};
}
constexpr Item submenu(const char* name, const char* caption,
                       QMenu* BuiltMenus::*keptAs = nullptr) {
    return {Kind::Submenu, name, caption, 0, Action::NewNode, false, keptAs};
}
// Only the kind is set; End closes the innermost submenu and Separator draws a bar.
constexpr Item kEnd{Kind::End};
constexpr Item kBar{Kind::Separator};

// Rows run top to bottom as the menu shows them. SwitchUser1 is built but is never visible.
constexpr Item kFile[] = {
    bound("W1", Action::NewNode),
    pending("O1", "&Open...", Action::Open, keys(Qt::CTRL | Qt::Key_O)),
    made("N8", "&Save", Action::Save, keys(Qt::CTRL | Qt::Key_S)),
    kBar,
    pending("IFF", "&Import From Folder...", Action::ImportFolder),
    pending("N6", "&Export...", Action::Export),
    kBar,
    bound("P1", Action::Print),
    bound("N23", Action::PrintPreview),
    bound("N35", Action::PageSetup),
    kBar,
    hidden("SwitchUser1", "&Switch User..."),
    made("X1", "E&xit", Action::Exit, keys(Qt::CTRL | Qt::Key_Q)),
};

// N21 gets a Ctrl+F3 shortcut, but as a plain item it stays disabled.
constexpr Item kEdit[] = {
    bound("U1", Action::Undo),
    bound("R1", Action::Redo),
    kBar,
    bound("T1", Action::Cut),
    bound("C1", Action::Copy),
    bound("V2", Action::Paste),
    bound("PasteAsText1", Action::PasteSpecial),
    kBar,
    bound("L1", Action::SelectAll),
    kBar,
    bound("N19", Action::Find),
    bound("N20", Action::FindNext),
    bound("Replace1", Action::Replace),
    plain("N21", "Find in all files...", keys(Qt::CTRL | Qt::Key_F3)),
};

constexpr Item kFormat[] = {
    bound("A1", Action::FontDialog),
    bound("Paragraph1", Action::ParagraphDialog),
    bound("N17", Action::ListDialog),
    bound("Bold1", Action::ParagraphBorders),
    kBar,
    bound("WordWrap1", Action::WordWrap),
    kBar,
    bound("ParagraphBackgroundColor1", Action::ParagraphColor),
    bound("FillColor1", Action::FillColor),
    bound("Background1", Action::DocumentBackground),
    bound("BackgroundColor1", Action::BackgroundColor),
    kBar,
    made("Style1", "Style...", Action::TextStyles),
};

// Ctrl+F belongs to Find, the Edit menu's item: the Format toggle has no key of its own.
constexpr Item kView[] = {
    toggle("N26", "General", Action::ShowGeneralToolbar, keys(Qt::CTRL | Qt::Key_G), true),
    toggle("N53", "Format", Action::ShowFormatToolbar, 0, true),
    toggle("N49", "Table", Action::ShowTableToolbar, keys(Qt::CTRL | Qt::Key_T), false),
    kBar,
    toggle("N27", "Collection", Action::ShowCollection, keys(Qt::CTRL | Qt::Key_E), true),
    toggle("N29", "Status bar", Action::ShowStatusBar, 0, true),
    toggle("N56", "Accessories Window", Action::ShowAttachments, keys(Qt::CTRL | Qt::Key_W), true),
    toggle("N57", "Drag and drop Window", Action::ShowDropWindow, 0, true),
};

constexpr Item kInsert[] = {
    pending("N11", "&File...", Action::InsertFile),
    kBar,
    bound("N12", Action::InsertPicture),
    bound("N25", Action::InsertHyperlink),
    kBar,
    bound("N14", Action::InsertPageBreak),
    bound("RemovePageBreak1", Action::RemovePageBreak),
    kBar,
    made("DateTime1", "&Date", Action::InsertDate),
    kBar,
    bound("N13", Action::InsertHorizontalLine),
    bound("N22", Action::InsertSymbol),
    bound("NonprintingCharacters1", Action::ShowSpecialCharacters),
    kBar,
    made("H2", "BookMar&k...", Action::Bookmark),
};

// Rows with an empty name get no menuItem property, because fillMenu skips empty names.
constexpr Item kTable[] = {
    submenu("N41", "&Insert"),
    bound("", Action::InsertTable),
    bound("", Action::TableInsertColumnLeft),
    bound("", Action::TableInsertColumnRight),
    bound("", Action::TableInsertRowsAbove),
    bound("", Action::TableInsertRowsBelow),
    kEnd,
    submenu("D2", "&Delete"),
    bound("", Action::TableDeleteTable),
    bound("", Action::TableDeleteColumns),
    bound("", Action::TableDeleteRows),
    kEnd,
    submenu("C2", "&Choose"),
    bound("", Action::TableSelectCell),
    bound("", Action::TableSelectColumns),
    bound("", Action::TableSelectRows),
    bound("", Action::TableSelectTable),
    kEnd,
    kBar,
    bound("", Action::TableSplitCells),
    bound("", Action::TableMergeCells),
    kBar,
    submenu("N45", "Align Cell Contents"),
    bound("", Action::TableCellAlignTop),
    bound("", Action::TableCellAlignBottom),
    bound("", Action::TableCellAlignMiddle),
    bound("", Action::TableCellAlignDefault),
    kEnd,
    submenu("N46", "Cell Borders"),
    bound("", Action::TableCellLeftBorder),
    bound("", Action::TableCellRightBorder),
    bound("", Action::TableCellTopBorder),
    bound("", Action::TableCellBottomBorder),
    bound("", Action::TableCellNoBorders),
    kEnd,
    kBar,
    bound("", Action::TableGridLines),
    bound("", Action::TableProperties),
};

constexpr Item kTools[] = {
    made("WordCount", "&Word Count...", Action::WordCount),
    made("GotoBm", "&Go to BookMark...", Action::GoToBookmark),
    kBar,
    pending("Shotd", "Snapshot For &Document...", Action::SnapshotDocument),
    pending("shotc", "Snapshot For Co&llection...", Action::SnapshotCollection),
    kBar,
    made("Backup1", "&Backup...", Action::Backup),
    pending("Restore1", "&Restore...", Action::Restore),
};

// The Language submenu is closed straight away while still empty; BuiltMenus::languages keeps it
// so the window can fill it later.
constexpr Item kOption[] = {
    submenu("L2", "Language", &BuiltMenus::languages),
    kEnd,
    pending("O3", "&Option...", Action::Options),
};

constexpr Item kHelp[] = {
    made("H1", "&Help", Action::Help, Qt::Key_F1),
    kBar,
    pending("sb", "Suggest and Bug report...", Action::SuggestionPage),
    pending("N40", "Our &Website...", Action::WebSite),
    pending("E1", "Contact Us...", Action::ContactUs),
    hidden("N30", "&Check New Version..."),
    kBar,
    pending("A2", "&About...", Action::About),
};

// N is deduced from the array, so a table's count cannot drift from its contents.
template <int N>
constexpr MenuBarBuilder::Menu menu(const char* name, const char* caption, const Item (&items)[N],
                                    QMenu* BuiltMenus::*keptAs = nullptr) {
    return {name, caption, items, N, keptAs};
}

}  // namespace

MenuBarBuilder::MenuBarBuilder(QMainWindow& window, ActionRegistry& actions)
    : m_window(window), m_actions(actions) {}

// The Menu list is local, but it points into the namespace-scope tables, so the item pointers stay
// valid throughout the build.
MenuBarBuilder::BuiltMenus MenuBarBuilder::build(const ViewTargets& targets) {
    // The menus in the order the bar shows them; shortcuts are matched from the first to the
    // last.
    const Menu menus[] = {
        menu("N1", "&File", kFile),
        menu("N2", "&Edit", kEdit),
        menu("N15", "F&ormat", kFormat),
        menu("V1", "&View", kView),
        menu("N3", "&Insert", kInsert),
        menu("T2", "T&able", kTable),
        menu("tool", "&Tools", kTools, &BuiltMenus::tools),
        menu("O2", "O&ption", kOption),
        menu("N5", "&Help", kHelp),
    };
    BuiltMenus built;
    // The bar is parented to the window, and setMenuBar makes it the window's menu bar.
    built.bar = new QMenuBar(&m_window);
    built.bar->setObjectName(QStringLiteral("mm1"));
    m_window.setMenuBar(built.bar);
    for (const Menu& each : menus) {
        QMenu* top = built.bar->addMenu(QString::fromUtf8(each.caption));
        top->setObjectName(QLatin1String(each.name));
        // Only the Tools menu sets keptAs at this level, so BuiltMenus::tools receives it.
        if (each.keptAs)
            built.*each.keptAs = top;
        fillMenu(top, each.items, each.count, built);
    }
    // This has to come after every fillMenu call, because it looks up toggle actions that fillMenu
    // only just registered.
    connectViewToggles(targets);
    return built;
}

QMenu* MenuBarBuilder::addSubmenu(QMenu* parent, const Item& item) {
    QMenu* sub = parent->addMenu(QString::fromUtf8(item.caption));
    sub->setObjectName(QLatin1String(item.name));
    return sub;
}

// open works as a stack: items always go into its last menu, Submenu pushes a new one and End pops
// it. For example, in kTable "N41" pushes Insert, the next five rows land there, and kEnd returns
// to Table.
void MenuBarBuilder::fillMenu(QMenu* top, const Item* items, int count, BuiltMenus& built) {
    QList<QMenu*> open{top};
    for (const Item* item = items; item != items + count; ++item) {
        QMenu* menu = open.last();
        const QString caption = QString::fromUtf8(item->caption);
        const QKeySequence key(item->key);
        QAction* action = nullptr;
        switch (item->kind) {
            case Kind::Separator:
                menu->addSeparator();
                // Separators, Submenu and End rows add no action, so they skip the property and
                // addAction tail.
                continue;
            case Kind::Submenu:
                open.append(addSubmenu(menu, *item));
                if (item->keptAs)
                    built.*item->keptAs = open.last();
                continue;
            case Kind::End:
                open.removeLast();
                continue;
            case Kind::Bound:
                // Relies on the registry already holding this command's action, since the tail
                // dereferences it.
                action = m_actions.get(item->action);
                break;
            case Kind::Made:
            case Kind::Pending:
            case Kind::Toggle:
                // Registers the action under its command with the built-in caption and key, so
                // other code can fetch it by command.
                action = m_actions.add(item->action, caption, key);
                action->setEnabled(item->kind != Kind::Pending);
                action->setCheckable(item->kind == Kind::Toggle);
                // For non-toggles checked is false, so this only sets the initial tick of View
                // items.
                action->setChecked(item->checked);
                break;
            case Kind::Plain:
            case Kind::Hidden:
                // Parented to the menu, so the menu owns it; it is never put in the registry.
                action = new QAction(caption, menu);
                action->setObjectName(QLatin1String(item->name));
                action->setShortcut(key);
                action->setEnabled(false);
                // Hidden rows still exist as disabled actions carrying their names; they just
                // never show.
                action->setVisible(item->kind == Kind::Plain);
                break;
        }
        // The packs key a command's texts by the action's name; the menu keeps the item's own.
        if (action->objectName().startsWith(QLatin1String("Act")))
            action->setProperty("boundAction", true);
        // Only when the table gives a name that differs from the action's own. Plain and Hidden
        // actions take the row's name, so they never get this property.
        if (*item->name && action->objectName() != QLatin1String(item->name))
            action->setProperty("menuItem", QLatin1String(item->name));
        menu->addAction(action);
    }
}

void MenuBarBuilder::connectViewToggles(const ViewTargets& targets) {
    // Only later ticks reach the part: fillMenu set the initial checked state before this
    // connection existed, so the part's starting visibility is left to the caller.
    const auto shows = [this](Action id, QWidget* part) {
        QObject::connect(m_actions.get(id), &QAction::toggled, part, &QWidget::setVisible);
    };
    shows(Action::ShowGeneralToolbar, targets.generalToolBar);
    shows(Action::ShowFormatToolbar, targets.formatToolBar);
    shows(Action::ShowTableToolbar, targets.tableToolBar);
    // The panels collapse to their size bars; collapsing one by its hot spot unticks its item.
    const auto collapses = [this](Action id, CollapsibleSizePanel* panel) {
        QAction* item = m_actions.get(id);
        QObject::connect(item, &QAction::toggled, panel,
                         [panel](bool on) { panel->setCollapsed(!on); });
        QObject::connect(panel, &CollapsibleSizePanel::collapsedChanged, item,
                         [item](bool collapsed) { item->setChecked(!collapsed); });
    };
    collapses(Action::ShowCollection, targets.collectionPanel);
    collapses(Action::ShowAttachments, targets.attachmentPanel);
    // targets.showStatusBar is a callable that receives the tick; the window is the connection's
    // context object.
    QObject::connect(m_actions.get(Action::ShowStatusBar), &QAction::toggled, &m_window,
                     targets.showStatusBar);
}
