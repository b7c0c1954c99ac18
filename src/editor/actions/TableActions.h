#pragma once

#include "editor/TableEditor.h"
#include "editor/actions/EditorActionGroup.h"

class TableGridOverlay;

// Tables: inserting, rows and columns, deleting, selecting, merging and splitting, cell alignment
// and borders, grid lines and properties.
class TableActions final : public EditorActionGroup {
    Q_OBJECT
public:
    TableActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;
    // A grid to pick the size of a new table from (for the insert-table button's drop-down,
    // as the default widget of a QWidgetAction in that menu, parent the menu): a click inserts
    // a table of that size at the caret and closes the menu; the menu grows with the grid.
    QWidget* makeSizeChooser(QWidget* parent);
    // Inserts a table of that size, columns fitting the page, as one undo step.
    void insertTableOfSize(int rows, int columns);

private:
    TableEditor tableEditor() const;
    // Runs change on the selected cells and shows the caret where it leaves it.
    void edit(const std::function<void(TableEditor&)>& change);
    void updateCellStates(const TableEditor& tables);

    void insertTable();
    void insertRowsAbove();
    void insertRowsBelow();
    void insertColumnLeft();
    void insertColumnRight();
    void deleteRows();
    void deleteColumns();
    void deleteTable();
    void mergeCells();
    void splitCells();
    void selectTable();
    void selectRows();
    void selectColumns();
    void selectCell();
    void alignCellsTop();
    void alignCellsMiddle();
    void alignCellsBottom();
    void alignCellsDefault();
    void toggleLeftBorder(bool on);
    void toggleRightBorder(bool on);
    void toggleTopBorder(bool on);
    void toggleBottomBorder(bool on);
    void setAllBorders(bool on);
    void setNoBorders(bool on);
    void toggleGridLines(bool on);
    void editTableProperties();

    TableGridOverlay* m_grid;
    // The size asked for last, when the user wants it kept (for this run).
    int m_newRows = 2;
    int m_newColumns = 3;
};
