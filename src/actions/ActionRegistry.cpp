/*
 * Maps each Action to the fixed object name the language packs use as its key, and keeps the
 * window's QActions in a hash keyed by Action. add() creates an action once, names it from the
 * table and stores it. get() and all() hand the stored actions out. ObjectNameOf() works by a
 * linear search of the table, so an id absent from the table reaches Q_UNREACHABLE.
 */
#include "actions/ActionRegistry.h"

#include <QAction>

namespace {

// One row of the id-to-object-name table; objectName points at a string literal that lives for the
// whole program.
struct NamedAction {
    Action id;
    const char* objectName;
};

// The object names are the language packs' keys: "ActNew.caption", "Cut1.caption", ...
constexpr NamedAction kObjectNames[] = {
    {Action::NewNode, "ActNew"},
    {Action::Save, "ActSave"},
    {Action::DeleteNode, "ActDeleteFile"},
    {Action::NewNodeFromClipboard, "btn3Action"},
    {Action::SortAscending, "btnSortAAction"},
    {Action::RenameNode, "Rename1"},
    {Action::CutNode, "Cut1"},
    {Action::PasteNode, "Paste1"},
    {Action::FullExpand, "Exp1"},
    {Action::FullCollapse, "s1"},
    {Action::SortTree, "Stroe1"},
    {Action::AddPassword, "Lock1"},
    {Action::RemovePassword, "RemovePassWord1"},
    {Action::ToggleLock, "Lock2"},
    {Action::Exit, "X1"},
    {Action::ShowGeneralToolbar, "N26"},
    {Action::ShowFormatToolbar, "N53"},
    {Action::ShowTableToolbar, "N49"},
    {Action::ShowCollection, "N27"},
    {Action::ShowStatusBar, "N29"},
    {Action::ShowAttachments, "N56"},
    {Action::ShowDropWindow, "N57"},
    {Action::Backup, "Backup1"},
    {Action::Restore, "Restore1"},
    {Action::Help, "H1"},
    {Action::TrayShowWindow, "Show1"},
    {Action::TrayAbout, "About1"},
    {Action::TrayExit, "Exit1"},
    {Action::SaveAs, "ActSaveAs"},
    {Action::Print, "ActPrint"},
    {Action::QuickPrint, "ActQuickPrint"},
    {Action::PrintPreview, "ActPrintPreview"},
    {Action::PageSetup, "ActPageSetup"},
    {Action::Undo, "ActUndo"},
    {Action::Redo, "ActRedo"},
    {Action::Cut, "ActCut"},
    {Action::Copy, "ActCopy"},
    {Action::Paste, "ActPaste"},
    {Action::PasteSpecial, "ActPasteSpecial"},
    {Action::SelectAll, "ActSelectAll"},
    {Action::Find, "ActFind"},
    {Action::FindNext, "ActFindNext"},
    {Action::Replace, "ActReplace"},
    {Action::Fonts, "ActFonts"},
    {Action::FontDialog, "ActFontEx"},
    {Action::Bold, "ActFontBold"},
    {Action::Italic, "ActFontItalic"},
    {Action::Underline, "ActFontUnderline"},
    {Action::Strikeout, "ActFontStrikeout"},
    {Action::Overline, "ActFontOverline"},
    {Action::AllCaps, "ActFontAllCaps"},
    {Action::FontGrow, "ActFontGrow"},
    {Action::FontShrink, "ActFontShrink"},
    {Action::FontGrowOnePoint, "ActFontGrowOnePoint"},
    {Action::FontShrinkOnePoint, "ActFontShrinkOnePoint"},
    {Action::TextColor, "ActFontColor"},
    {Action::TextBackColor, "ActFontBackColor"},
    {Action::CharCase, "ActCharCase"},
    {Action::AlignLeft, "ActAlignLeft"},
    {Action::AlignCenter, "ActAlignCenter"},
    {Action::AlignRight, "ActAlignRight"},
    {Action::AlignJustify, "ActAlignJustify"},
    {Action::IndentIncrease, "ActIndentInc"},
    {Action::IndentDecrease, "ActIndentDec"},
    {Action::LineSpacing100, "ActLineSpacing1001"},
    {Action::LineSpacing150, "ActLineSpacing1501"},
    {Action::LineSpacing200, "ActLineSpacing2001"},
    {Action::ParagraphDialog, "ActParagraph"},
    {Action::ParagraphBorders, "ActParaBorder"},
    {Action::ParagraphColor, "ActParaColor"},
    {Action::FillColor, "ActFillColor"},
    {Action::Bullets, "ActParaBullets"},
    {Action::Numbering, "ActParaNumbering"},
    {Action::ListDialog, "ActParaList"},
    {Action::InsertPicture, "ActInsertPicture"},
    {Action::InsertHyperlink, "ActInsertHyperlink"},
    {Action::InsertPageBreak, "ActInsertPageBreak"},
    {Action::RemovePageBreak, "ActRemovePageBreak"},
    {Action::InsertHorizontalLine, "ActInsertHLine"},
    {Action::InsertSymbol, "ActInsertSymbol"},
    {Action::ShowSpecialCharacters, "ActShowSpecialCharacters"},
    {Action::InsertTable, "ActInsertTable"},
    {Action::TableInsertRowsAbove, "ActTableInsertRowsAbove"},
    {Action::TableInsertRowsBelow, "ActTableInsertRowsBelow"},
    {Action::TableInsertColumnLeft, "ActTableInsertColLeft"},
    {Action::TableInsertColumnRight, "ActTableInsertColRight"},
    {Action::TableDeleteRows, "ActTableDeleteRows"},
    {Action::TableDeleteColumns, "ActTableDeleteCols"},
    {Action::TableDeleteTable, "ActTableDeleteTable"},
    {Action::TableMergeCells, "ActiTableMergeCells"},
    {Action::TableSplitCells, "ActTableSplitCells"},
    {Action::TableSelectTable, "ActTableSelectTable"},
    {Action::TableSelectRows, "ActTableSelectRows"},
    {Action::TableSelectColumns, "ActTableSelectCols"},
    {Action::TableSelectCell, "ActTableSelectCell"},
    {Action::TableCellAlignTop, "ActTableCellVAlignTop"},
    {Action::TableCellAlignMiddle, "ActTableCellVAlignMiddle"},
    {Action::TableCellAlignBottom, "ActTableCellVAlignBottom"},
    {Action::TableCellAlignDefault, "ActTableCellVAlignDefault"},
    {Action::TableCellLeftBorder, "ActTableCellLeftBorder"},
    {Action::TableCellRightBorder, "ActTableCellRightBorder"},
    {Action::TableCellTopBorder, "ActTableCellTopBorder"},
    {Action::TableCellBottomBorder, "ActTableCellBottomBorder"},
    {Action::TableCellAllBorders, "ActTableCellAllBorders"},
    {Action::TableCellNoBorders, "ActTableCellNoBorders"},
    {Action::TableGridLines, "ActTableGrid"},
    {Action::TableProperties, "ActTableProperties"},
    {Action::WordWrap, "ActWordWrap"},
    {Action::DocumentBackground, "ActBackground"},
    {Action::BackgroundColor, "ActColor"},
    {Action::ItemProperties, "ActItemProperties"},
    {Action::TextRightToLeft, "ActTextRTL"},
    {Action::TextLeftToRight, "ActTextLTR"},
    {Action::ParagraphRightToLeft, "ActiParaRTL"},
    {Action::ParagraphLeftToRight, "ActParaLTR"},
    {Action::Open, "ActOpen"},
    {Action::Export, "ActExport"},
    {Action::InsertFile, "ActInsertFile"},
    {Action::SnapshotDocument, "ActShotd"},
    {Action::SnapshotCollection, "ActShotc"},
    {Action::TextStyles, "Style1"},
    {Action::InsertDate, "DateTime1"},
    {Action::Bookmark, "H2"},
    {Action::GoToBookmark, "GotoBm"},
    {Action::WordCount, "WordCount"},
    {Action::ImportFolder, "IFF"},
    {Action::Options, "O3"},
    {Action::SuggestionPage, "sb"},
    {Action::WebSite, "N40"},
    {Action::ContactUs, "E1"},
    {Action::About, "A2"},
};

}  // namespace

ActionRegistry::ActionRegistry(QObject* parent) : QObject(parent) {
    // A fixed object name lets the registry itself be found by name among the window's children.
    setObjectName(QStringLiteral("actionRegistry"));
}

QLatin1String ActionRegistry::ObjectNameOf(Action id) {
    // Linear search: the first row whose id matches wins, so a duplicated id would only ever yield
    // its first name.
    for (const NamedAction& named : kObjectNames)
        if (named.id == id)
            return QLatin1String(named.objectName);
    // Every id is expected to have a row; the return after it only satisfies compilers that still
    // want a value.
    Q_UNREACHABLE();
    return QLatin1String();
}

QAction* ActionRegistry::add(Action id, const QString& caption, const QKeySequence& shortcut) {
    // Adding the same id twice is caught only in debug builds; in release, insert() would replace
    // the stored pointer, while the earlier action stays a child of the registry.
    Q_ASSERT(!m_actions.contains(id));
    // The registry is the action's parent, so it owns the action and deletes it with itself.
    auto* action = new QAction(caption, this);
    action->setObjectName(ObjectNameOf(id));
    // An empty sequence leaves the action without a shortcut instead of setting an empty one.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    m_actions.insert(id, action);
    return action;
}

QAction* ActionRegistry::get(Action id) const {
    // QHash::value() yields nullptr for an id never added, and the assert catches that in debug
    // builds; in release the caller gets the null pointer.
    QAction* action = m_actions.value(id);
    Q_ASSERT_X(action, "ActionRegistry::get", "action not added");
    return action;
}

QList<QAction*> ActionRegistry::all() const {
    // QHash gives its values in no fixed order, so callers must not rely on the order of this
    // list.
    return m_actions.values();
}
