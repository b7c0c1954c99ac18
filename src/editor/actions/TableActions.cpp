/*
 * Wires the table commands to TableEditor operations on the editor's caret or selection, and keeps
 * their enabled and checked states in step with the document. Each command builds a fresh
 * TableEditor from the current text cursor and applies one change through edit. edit skips
 * read-only editors, puts the editor's cursor where the change left it, then refreshes the states.
 * Insert, split and properties run their dialog through the prompter before editing. The alignment
 * items and the two border presets form optional exclusive groups, and updateCellStates derives
 * their ticks from the caret cell. A grid overlay on the editor is shown or hidden by its own
 * checkable action.
 */
#include "editor/actions/TableActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTextTable>

#include "config/ui/Prompter.h"
#include "editor/RichTextEditor.h"
#include "editor/TableGridOverlay.h"
#include "editor/TableSizeChooser.h"
#include "editor/dialogs/InsertTableDialog.h"
#include "editor/dialogs/SplitCellsDialog.h"
#include "editor/dialogs/TablePropertiesDialog.h"

namespace {

// Makes each action checkable and puts them in one group in which at most one is ticked.
// ExclusiveOptional also lets the ticked one be unticked, leaving none. The group is created with
// parent, so callers may drop the returned pointer.
QActionGroup* exclusiveGroup(QObject* parent, std::initializer_list<QAction*> actions) {
    auto* group = new QActionGroup(parent);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* action : actions) {
        action->setCheckable(true);
        group->addAction(action);
    }
    return group;
}

// The preferred width of a column in pixels; 0 when it has none.
int columnWidthOf(const QTextTable& table, int column) {
    // Only a FixedLength constraint counts. A column past the end of the constraint list, or one
    // with a percentage or variable width, reports 0. For example, a raw value of 120.6 rounds to
    // 121.
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    if (column >= widths.size() || widths.at(column).type() != QTextLength::FixedLength)
        return 0;
    return qRound(widths.at(column).rawValue());
}

}  // namespace

TableActions::TableActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    // add returns the new QAction, which is why later calls chain setCheckable onto it or pass it
    // to exclusiveGroup.
    add(Action::InsertTable, tr("&Table..."), {}, &TableActions::insertTable);
    add(Action::TableInsertRowsAbove, tr("Rows &Above"), {}, &TableActions::insertRowsAbove);
    add(Action::TableInsertRowsBelow, tr("Rows &Below"), {}, &TableActions::insertRowsBelow);
    add(Action::TableInsertColumnLeft, tr("Column &Left"), {}, &TableActions::insertColumnLeft);
    add(Action::TableInsertColumnRight, tr("Column Ri&ght"), {}, &TableActions::insertColumnRight);
    add(Action::TableDeleteRows, tr("&Rows"), {}, &TableActions::deleteRows);
    add(Action::TableDeleteColumns, tr("&Columns"), {}, &TableActions::deleteColumns);
    add(Action::TableDeleteTable, tr("&Table"), {}, &TableActions::deleteTable);
    add(Action::TableMergeCells, tr("&Merge Cells"), {}, &TableActions::mergeCells);
    add(Action::TableSplitCells, tr("&Split Cells..."), {}, &TableActions::splitCells);
    add(Action::TableSelectTable, tr("&Table"), QKeySequence(Qt::ALT | Qt::Key_Clear),
        &TableActions::selectTable);
    add(Action::TableSelectRows, tr("&Rows"), {}, &TableActions::selectRows);
    add(Action::TableSelectColumns, tr("&Columns"), {}, &TableActions::selectColumns);
    add(Action::TableSelectCell, tr("C&ell"), {}, &TableActions::selectCell);
    // The alignment items and the border presets sit in separate groups. Ticking Align Top unticks
    // the other alignments but leaves border items alone. The four single-side border items are
    // checkable on their own, outside any group.
    exclusiveGroup(
        this, {add(Action::TableCellAlignTop, tr("Align &Top"), {}, &TableActions::alignCellsTop),
               add(Action::TableCellAlignMiddle, tr("Align &Middle"), {},
                   &TableActions::alignCellsMiddle),
               add(Action::TableCellAlignBottom, tr("Align &Bottom"), {},
                   &TableActions::alignCellsBottom),
               add(Action::TableCellAlignDefault, tr("&Default Alignment"), {},
                   &TableActions::alignCellsDefault)});
    add(Action::TableCellLeftBorder, tr("&Left Border"), {}, &TableActions::toggleLeftBorder)
        ->setCheckable(true);
    add(Action::TableCellRightBorder, tr("&Right Border"), {}, &TableActions::toggleRightBorder)
        ->setCheckable(true);
    add(Action::TableCellTopBorder, tr("&Top Border"), {}, &TableActions::toggleTopBorder)
        ->setCheckable(true);
    add(Action::TableCellBottomBorder, tr("&Bottom Border"), {}, &TableActions::toggleBottomBorder)
        ->setCheckable(true);
    exclusiveGroup(
        this,
        {add(Action::TableCellAllBorders, tr("&All Borders"), {}, &TableActions::setAllBorders),
         add(Action::TableCellNoBorders, tr("&No Borders"), {}, &TableActions::setNoBorders)});
    // Ticked from the start. The overlay is only shown or hidden when this action is toggled.
    QAction* grid =
        add(Action::TableGridLines, tr("Show &Grid Lines"), {}, &TableActions::toggleGridLines);
    grid->setCheckable(true);
    grid->setChecked(true);
    add(Action::TableProperties, tr("Table &Properties..."), {},
        &TableActions::editTableProperties);
    m_grid = new TableGridOverlay(m_editor);
}

// Works on a copy of the editor's cursor, so it sees the current caret and selection. Its changes
// show in the editor only when edit sets the cursor back.
TableEditor TableActions::tableEditor() const {
    return TableEditor(m_editor.textCursor());
}

void TableActions::updateStates() {
    // Called again once the change is done.
    if (TableEditor::IsChanging())
        return;
    const TableEditor tables = tableEditor();
    const bool inTable = tables.table() != nullptr;
    // Tables may nest: a table goes into a cell as well.
    enableForEditing({Action::InsertTable});
    enableForEditing({Action::TableInsertRowsAbove,  Action::TableInsertRowsBelow,
                      Action::TableInsertColumnLeft, Action::TableInsertColumnRight,
                      Action::TableDeleteRows,       Action::TableDeleteColumns,
                      Action::TableDeleteTable,      Action::TableSelectTable,
                      Action::TableSelectRows,       Action::TableSelectColumns,
                      Action::TableSelectCell,       Action::TableCellAlignTop,
                      Action::TableCellAlignMiddle,  Action::TableCellAlignBottom,
                      Action::TableCellAlignDefault, Action::TableCellLeftBorder,
                      Action::TableCellRightBorder,  Action::TableCellTopBorder,
                      Action::TableCellBottomBorder, Action::TableCellAllBorders,
                      Action::TableCellNoBorders,    Action::TableProperties},
                     inTable);
    enableForEditing({Action::TableMergeCells}, tables.canMerge());
    // Several cells split after merging them.
    enableForEditing({Action::TableSplitCells}, tables.canSplit() || tables.canMerge());
    // Showing the grid changes nothing in the document.
    action(Action::TableGridLines)->setEnabled(true);
    // Ticks are refreshed even outside a table, so leaving a table clears every alignment and
    // border tick.
    updateCellStates(tables);
}

void TableActions::updateCellStates(const TableEditor& tables) {
    // Outside a cell, alignment falls back to AlignNormal. Each tick is also gated on inCell, so
    // Default Alignment stays unticked there.
    const QTextTableCell cell = tables.caretCell();
    const bool inCell = cell.isValid();
    const QTextCharFormat::VerticalAlignment alignment =
        inCell ? cell.format().verticalAlignment() : QTextCharFormat::AlignNormal;
    action(Action::TableCellAlignTop)->setChecked(inCell && alignment == QTextCharFormat::AlignTop);
    action(Action::TableCellAlignMiddle)
        ->setChecked(inCell && alignment == QTextCharFormat::AlignMiddle);
    action(Action::TableCellAlignBottom)
        ->setChecked(inCell && alignment == QTextCharFormat::AlignBottom);
    action(Action::TableCellAlignDefault)
        ->setChecked(inCell && alignment == QTextCharFormat::AlignNormal);
    const auto visible = [&](TableEditor::Side side) {
        return inCell && TableEditor::BorderVisible(tables.table(), cell, side);
    };
    const bool left = visible(TableEditor::LeftSide);
    const bool right = visible(TableEditor::RightSide);
    const bool top = visible(TableEditor::TopSide);
    const bool bottom = visible(TableEditor::BottomSide);
    action(Action::TableCellLeftBorder)->setChecked(left);
    action(Action::TableCellRightBorder)->setChecked(right);
    action(Action::TableCellTopBorder)->setChecked(top);
    action(Action::TableCellBottomBorder)->setChecked(bottom);
    // All Borders needs no inCell test, because visible already returns false outside a cell. No
    // Borders does need it: four falses would otherwise tick it.
    action(Action::TableCellAllBorders)->setChecked(left && right && top && bottom);
    action(Action::TableCellNoBorders)->setChecked(inCell && !left && !right && !top && !bottom);
}

// The change works on a cursor copy. setTextCursor makes the editor show the resulting caret or
// selection, and updateStates then reads the ticks back from the changed document.
void TableActions::edit(const std::function<void(TableEditor&)>& change) {
    if (m_editor.isReadOnly())
        return;
    TableEditor tables = tableEditor();
    change(tables);
    m_editor.setTextCursor(tables.cursor());
    updateStates();
}

QWidget* TableActions::makeSizeChooser(QWidget* parent) {
    auto* chooser = new TableSizeChooser(parent);
    // The chooser is captured by pointer. The lambda only runs from the chooser's own signal,
    // while the chooser exists.
    connect(chooser, &TableSizeChooser::sizeChosen, this, [this, chooser](int rows, int columns) {
        // Walks up the parents to the nearest QMenu and closes it before inserting. A chooser
        // outside any menu just inserts.
        for (QWidget* up = chooser->parentWidget(); up; up = up->parentWidget())
            if (auto* menu = qobject_cast<QMenu*>(up)) {
                menu->close();
                break;
            }
        insertTableOfSize(rows, columns);
    });
    return chooser;
}

void TableActions::insertTableOfSize(int rows, int columns) {
    edit([&](TableEditor& tables) {
        // The new table fits the page (true) and has no fixed column width (0).
        tables.insertTable(rows, columns, TableEditor::NewTableFormat(columns, true, 0));
    });
}

void TableActions::insertTable() {
    InsertTableDialog dialog(m_context.window);
    // Starts from the remembered size, 2 rows by 3 columns until the user keeps another.
    dialog.setSize(m_newRows, m_newColumns);
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // Only a size the user asks to keep carries over to the next dialog. The insert below always
    // uses this dialog's values.
    if (dialog.remember()) {
        m_newRows = dialog.rows();
        m_newColumns = dialog.columns();
    }
    const InsertTableDialog::Layout layout = dialog.layout();
    // The Fit layout passes true, and only the Manual layout passes the dialog's column width;
    // other layouts pass 0. For example, Manual with width 80 gives NewTableFormat(columns, false,
    // 80).
    const QTextTableFormat format = TableEditor::NewTableFormat(
        dialog.columns(), layout == InsertTableDialog::Layout::Fit,
        layout == InsertTableDialog::Layout::Manual ? dialog.columnWidth() : 0);
    edit([&](TableEditor& tables) { tables.insertTable(dialog.rows(), dialog.columns(), format); });
}

void TableActions::insertRowsAbove() {
    edit([](TableEditor& tables) { tables.insertRows(false); });
}

void TableActions::insertRowsBelow() {
    edit([](TableEditor& tables) { tables.insertRows(true); });
}

void TableActions::insertColumnLeft() {
    edit([](TableEditor& tables) { tables.insertColumns(false); });
}

void TableActions::insertColumnRight() {
    edit([](TableEditor& tables) { tables.insertColumns(true); });
}

void TableActions::deleteRows() {
    edit([](TableEditor& tables) { tables.deleteRows(); });
}

void TableActions::deleteColumns() {
    edit([](TableEditor& tables) { tables.deleteColumns(); });
}

void TableActions::deleteTable() {
    edit([](TableEditor& tables) { tables.deleteTable(); });
}

void TableActions::mergeCells() {
    edit([](TableEditor& tables) { tables.mergeCells(); });
}

void TableActions::splitCells() {
    const TableEditor tables = tableEditor();
    // Mirrors the enabled test in updateStates, made before the dialog opens, so no dialog appears
    // when nothing can be split.
    if (m_editor.isReadOnly() || !(tables.canSplit() || tables.canMerge()))
        return;
    SplitCellsDialog dialog(m_context.window);
    // The dialog learns whether the caret cell is merged and whether the selection can be merged.
    dialog.offerOriginalCells(tables.isMergedCell());
    dialog.showMergeFirst(tables.canMerge());
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // The branch is chosen on the TableEditor that edit builds. A mergeable selection is merged
    // and then split into the dialog's rows and columns. Otherwise a merged cell may go back to
    // its original cells, and failing that the caret cell is split.
    edit([&dialog](TableEditor& split) {
        if (split.canMerge())
            split.mergeAndSplit(dialog.rows(), dialog.columns());
        else if (dialog.toOriginalCells())
            split.splitToOriginal();
        else
            split.splitCell(dialog.rows(), dialog.columns());
    });
}

void TableActions::selectTable() {
    edit([](TableEditor& tables) { tables.selectTable(); });
}

void TableActions::selectRows() {
    edit([](TableEditor& tables) { tables.selectRows(); });
}

void TableActions::selectColumns() {
    edit([](TableEditor& tables) { tables.selectColumns(); });
}

void TableActions::selectCell() {
    edit([](TableEditor& tables) { tables.selectCells(); });
}

void TableActions::alignCellsTop() {
    edit([](TableEditor& tables) { tables.setVerticalAlignment(QTextCharFormat::AlignTop); });
}

void TableActions::alignCellsMiddle() {
    edit([](TableEditor& tables) { tables.setVerticalAlignment(QTextCharFormat::AlignMiddle); });
}

void TableActions::alignCellsBottom() {
    edit([](TableEditor& tables) { tables.setVerticalAlignment(QTextCharFormat::AlignBottom); });
}

void TableActions::alignCellsDefault() {
    edit([](TableEditor& tables) { tables.setVerticalAlignment(QTextCharFormat::AlignNormal); });
}

// on is the action's new checked state. The updateStates run at the end of edit resets the tick to
// what the cell actually shows.
void TableActions::toggleLeftBorder(bool on) {
    edit([on](TableEditor& tables) { tables.setBorders(TableEditor::LeftSide, on); });
}

void TableActions::toggleRightBorder(bool on) {
    edit([on](TableEditor& tables) { tables.setBorders(TableEditor::RightSide, on); });
}

void TableActions::toggleTopBorder(bool on) {
    edit([on](TableEditor& tables) { tables.setBorders(TableEditor::TopSide, on); });
}

void TableActions::toggleBottomBorder(bool on) {
    edit([on](TableEditor& tables) { tables.setBorders(TableEditor::BottomSide, on); });
}

void TableActions::setAllBorders(bool on) {
    // Unchecking "all borders" leaves none; unchecking "no borders" gives them all back.
    edit([on](TableEditor& tables) { tables.setBorders(TableEditor::AllSides, on); });
}

void TableActions::setNoBorders(bool on) {
    edit([on](TableEditor& tables) { tables.setBorders(TableEditor::AllSides, !on); });
}

void TableActions::toggleGridLines(bool on) {
    // Bypasses edit, so it also works in a read-only editor and touches no text.
    m_grid->setVisible(on);
}

void TableActions::editTableProperties() {
    TableEditor tables = tableEditor();
    QTextTable* table = tables.table();
    if (m_editor.isReadOnly() || !table)
        return;
    const QTextTableCell caret = tables.caretCell();
    // The dialog starts from the table's format, the caret cell's format and the caret column's
    // fixed width, which is 0 when it has none.
    TablePropertiesDialog dialog(m_context.window, m_context.prompter, table->format(),
                                 caret.format().toTableCellFormat(),
                                 columnWidthOf(*table, caret.column()));
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    QTextTableFormat format = dialog.tableFormat();
    // Resizes the constraint list to the table's column count, then gives every selected column
    // the new width. A width of 0 or less gives a default QTextLength, which holds no fixed width.
    // For example, with cells.column 1, columns 2 and width 90, entries 1 and 2 become FixedLength
    // 90.
    if (dialog.columnWidthChanged()) {
        QList<QTextLength> widths = format.columnWidthConstraints();
        widths.resize(table->columns());
        const QTextLength width = dialog.columnWidth() > 0
                                      ? QTextLength(QTextLength::FixedLength, dialog.columnWidth())
                                      : QTextLength();
        const TableEditor::Cells& cells = tables.cells();
        for (int c = cells.column; c < cells.column + cells.columns; ++c) widths[c] = width;
        format.setColumnWidthConstraints(widths);
    }
    // The table format and every cell change share one edit block, so a single undo reverts the
    // whole dialog.
    QTextCursor edit(m_editor.textCursor());
    edit.beginEditBlock();
    table->setFormat(format);
    tables.changeCells([&dialog](QTextTableCellFormat& cell) { dialog.applyToCell(cell); });
    edit.endEditBlock();
}
