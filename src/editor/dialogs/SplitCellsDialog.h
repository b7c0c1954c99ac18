#pragma once

#include "editor/dialogs/EditorDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// Asks how to split a cell: a merged cell back into its original cells, or any cell into a
// given number of columns and rows.
class SplitCellsDialog final : public EditorDialog {
    Q_OBJECT
public:
    explicit SplitCellsDialog(QWidget* parent);

    // Offers the original cells (for a merged cell) and chooses them.
    void offerOriginalCells(bool offered);
    bool toOriginalCells() const;
    // Tells that the selected cells are merged before they are split.
    void showMergeFirst(bool shown);
    int columns() const;
    int rows() const;

protected:
    void localize() override;

private:
    QGroupBox* m_box;
    QRadioButton* m_original;
    QRadioButton* m_specified;
    QLabel* m_columnsLabel;
    QLabel* m_rowsLabel;
    QSpinBox* m_columns;
    QSpinBox* m_rows;
    QCheckBox* m_mergeFirst;
};
