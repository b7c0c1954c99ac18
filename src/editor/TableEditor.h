#pragma once

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTableCell>
#include <functional>

class QTextTable;
class QTextTableFormat;

// The table commands on a cursor (the editor's caret and selection), free of widgets. The cells
// it works on are the rectangle the selection covers, widened over merged cells; a selection
// whose ends do not lie in the same innermost table (text outside, two tables, a nested table
// and its outer table) covers no cells, and every change then does nothing. Each change is one
// undo step and leaves the caret where the editor should show it (cursor()).
class TableEditor {
public:
    enum Side { LeftSide = 1, RightSide = 2, TopSide = 4, BottomSide = 8, AllSides = 15 };

    // A rectangle of cells of one table.
    struct Cells {
        QTextTable* table = nullptr;
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
    };

    // While a table change is under way (IsChanging()) the cursor covers no cells.
    explicit TableEditor(const QTextCursor& cursor);

    // A table change is under way: a table's cells must not be read until it ends (Qt tells of
    // the first undo step, and whoever listens, in its midst).
    static bool IsChanging();

    QTextCursor cursor() const { return m_cursor; }
    QTextTable* table() const { return m_cells.table; }
    const Cells& cells() const { return m_cells; }
    // The cell holding the caret (the selection's moving end).
    QTextTableCell caretCell() const;
    // More than one cell selected, all of one table.
    bool canMerge() const;
    // Exactly one cell selected (merged or not).
    bool canSplit() const;
    bool isMergedCell() const;

    // A new table at the caret, in a paragraph of its own; the caret goes into its first cell.
    QTextTable* insertTable(int rows, int columns, const QTextTableFormat& format);
    // The format of a new table: thin visible borders, padded cells, as wide as the page when
    // fit, each column columnWidth pixels wide when given (> 0), else sized to its contents.
    static QTextTableFormat NewTableFormat(int columns, bool fit, int columnWidth);

    // As many rows (columns) as the selection covers.
    void insertRows(bool below);
    void insertColumns(bool right);
    // Deleting every row or column deletes the table.
    void deleteRows();
    void deleteColumns();
    void deleteTable();

    void selectCells();
    void selectRows();
    void selectColumns();
    void selectTable();

    // One cell holding every paragraph of the merged ones.
    bool mergeCells();
    // The selected merged cell back into its original cells.
    bool splitToOriginal();
    // The selected cell into rows x columns cells. A cell smaller than that gets new rows or
    // columns; the neighbours they cross are merged over them so the rest of the table keeps
    // its layout.
    bool splitCell(int rows, int columns);
    // The selected cells merged, then split into rows x columns cells, as one undo step.
    bool mergeAndSplit(int rows, int columns);

    // Every selected cell (each merged cell once), in reading order.
    QList<QTextTableCell> selectedCells() const;
    // Changes the format of every selected cell, as one undo step.
    void changeCells(const std::function<void(QTextTableCellFormat&)>& change);
    // Top, middle, bottom or (AlignNormal) the table's default.
    void setVerticalAlignment(QTextCharFormat::VerticalAlignment alignment);
    // Shows or hides the given sides of every selected cell, and the same edge of the
    // neighbour across it (borders collapse: either cell's border would show on the edge).
    void setBorders(int sides, bool visible);
    // Whether the side of the cell shows a border (its own, or else the table's).
    static bool BorderVisible(const QTextTable* table, const QTextTableCell& cell, Side side);

private:
    void findCells();
    void widenOverMergedCells();
    void placeCaret(const QTextTableCell& cell);
    void setSide(const QTextTableCell& cell, Side side, bool visible) const;
    void moveContentInto(const QTextTableCell& from, const QTextTableCell& into);
    void growColumns(int after, int added);
    void growRows(int after, int added);

    QTextCursor m_cursor;
    Cells m_cells;
};
