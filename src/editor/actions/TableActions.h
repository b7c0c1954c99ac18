#pragma once

#include "editor/actions/EditorActionGroup.h"

// Tables: inserting, rows and columns, deleting, selecting, merging and splitting, cell alignment
// and borders, grid lines and properties.
class TableActions final : public EditorActionGroup {
    Q_OBJECT
public:
    TableActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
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
    void toggleLeftBorder();
    void toggleRightBorder();
    void toggleTopBorder();
    void toggleBottomBorder();
    void setAllBorders();
    void setNoBorders();
    void toggleGridLines();
    void editTableProperties();
};
