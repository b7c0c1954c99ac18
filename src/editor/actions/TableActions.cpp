#include "editor/actions/TableActions.h"

#include <QAction>

#include "editor/RichTextEditor.h"

TableActions::TableActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::InsertTable, tr("&Table..."), {}, &TableActions::insertTable);
    add(Action::TableInsertRowsAbove, tr("Rows &Above"), {}, &TableActions::insertRowsAbove);
    add(Action::TableInsertRowsBelow, tr("Rows &Below"), {}, &TableActions::insertRowsBelow);
    add(Action::TableInsertColumnLeft, tr("Column &Left"), {}, &TableActions::insertColumnLeft);
    add(Action::TableInsertColumnRight, tr("Column &Right"), {}, &TableActions::insertColumnRight);
    add(Action::TableDeleteRows, tr("&Rows"), {}, &TableActions::deleteRows);
    add(Action::TableDeleteColumns, tr("&Columns"), {}, &TableActions::deleteColumns);
    add(Action::TableDeleteTable, tr("&Table"), {}, &TableActions::deleteTable);
    add(Action::TableMergeCells, tr("&Merge Cells"), {}, &TableActions::mergeCells);
    add(Action::TableSplitCells, tr("S&plit Cells..."), {}, &TableActions::splitCells);
    add(Action::TableSelectTable, tr("&Table"), QKeySequence(Qt::ALT | Qt::Key_Clear),
        &TableActions::selectTable);
    add(Action::TableSelectRows, tr("&Rows"), {}, &TableActions::selectRows);
    add(Action::TableSelectColumns, tr("&Columns"), {}, &TableActions::selectColumns);
    add(Action::TableSelectCell, tr("C&ell"), {}, &TableActions::selectCell);
    add(Action::TableCellAlignTop, tr("Align &Top"), {}, &TableActions::alignCellsTop);
    add(Action::TableCellAlignMiddle, tr("Align &Middle"), {}, &TableActions::alignCellsMiddle);
    add(Action::TableCellAlignBottom, tr("Align &Bottom"), {}, &TableActions::alignCellsBottom);
    add(Action::TableCellAlignDefault, tr("&Default Alignment"), {},
        &TableActions::alignCellsDefault);
    add(Action::TableCellLeftBorder, tr("&Left Border"), {}, &TableActions::toggleLeftBorder);
    add(Action::TableCellRightBorder, tr("&Right Border"), {}, &TableActions::toggleRightBorder);
    add(Action::TableCellTopBorder, tr("&Top Border"), {}, &TableActions::toggleTopBorder);
    add(Action::TableCellBottomBorder, tr("&Bottom Border"), {}, &TableActions::toggleBottomBorder);
    add(Action::TableCellAllBorders, tr("&All Borders"), {}, &TableActions::setAllBorders);
    add(Action::TableCellNoBorders, tr("&No Borders"), {}, &TableActions::setNoBorders);
    add(Action::TableGridLines, tr("Show &Grid Lines"), {}, &TableActions::toggleGridLines);
    add(Action::TableProperties, tr("Table &Properties..."), {},
        &TableActions::editTableProperties);
}

void TableActions::updateStates() {
    enableForEditing({Action::InsertTable,
                      Action::TableInsertRowsAbove,
                      Action::TableInsertRowsBelow,
                      Action::TableInsertColumnLeft,
                      Action::TableInsertColumnRight,
                      Action::TableDeleteRows,
                      Action::TableDeleteColumns,
                      Action::TableDeleteTable,
                      Action::TableMergeCells,
                      Action::TableSplitCells,
                      Action::TableSelectTable,
                      Action::TableSelectRows,
                      Action::TableSelectColumns,
                      Action::TableSelectCell,
                      Action::TableCellAlignTop,
                      Action::TableCellAlignMiddle,
                      Action::TableCellAlignBottom,
                      Action::TableCellAlignDefault,
                      Action::TableCellLeftBorder,
                      Action::TableCellRightBorder,
                      Action::TableCellTopBorder,
                      Action::TableCellBottomBorder,
                      Action::TableCellAllBorders,
                      Action::TableCellNoBorders,
                      Action::TableGridLines,
                      Action::TableProperties});
}

void TableActions::insertTable() {}

void TableActions::insertRowsAbove() {}

void TableActions::insertRowsBelow() {}

void TableActions::insertColumnLeft() {}

void TableActions::insertColumnRight() {}

void TableActions::deleteRows() {}

void TableActions::deleteColumns() {}

void TableActions::deleteTable() {}

void TableActions::mergeCells() {}

void TableActions::splitCells() {}

void TableActions::selectTable() {}

void TableActions::selectRows() {}

void TableActions::selectColumns() {}

void TableActions::selectCell() {}

void TableActions::alignCellsTop() {}

void TableActions::alignCellsMiddle() {}

void TableActions::alignCellsBottom() {}

void TableActions::alignCellsDefault() {}

void TableActions::toggleLeftBorder() {}

void TableActions::toggleRightBorder() {}

void TableActions::toggleTopBorder() {}

void TableActions::toggleBottomBorder() {}

void TableActions::setAllBorders() {}

void TableActions::setNoBorders() {}

void TableActions::toggleGridLines() {}

void TableActions::editTableProperties() {}
