#pragma once

#include <QColor>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include "editor/dialogs/EditorDialog.h"

class Prompter;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

// The properties of a table (width, alignment, fill colour, border width, type and colour,
// padding, spacing, heading
// rows) and of its selected cells (fill colour, vertical alignment, preferred width). The cell
// values start from the caret's cell; only those the user changes reach the other cells.
class TablePropertiesDialog final : public EditorDialog {
    Q_OBJECT
public:
    // columnWidth: the preferred width in pixels of the caret's column, 0 when automatic.
    TablePropertiesDialog(QWidget* parent, Prompter& prompter, const QTextTableFormat& table,
                          const QTextTableCellFormat& cell, int columnWidth);

    // The table's format with the dialog's values.
    QTextTableFormat tableFormat() const;
    // Applies the changed cell values to a selected cell's format.
    void applyToCell(QTextTableCellFormat& format) const;
    bool columnWidthChanged() const;
    // Pixels; 0 for automatic.
    int columnWidth() const;

    // The colours the colour buttons hold (invalid: none).
    void setTableColor(const QColor& color);
    void setCellColor(const QColor& color);

protected:
    void localize() override;

private:
    QWidget* makeTableTab();
    QWidget* makeRowsTab();
    QWidget* makeCellsTab();
    QPushButton* makeColorButton(const char* name, QColor* color);
    QToolButton* makeClearButton(const char* name, QColor* color);
    void chooseColor(QColor* color);
    void showColors();

    Prompter& m_prompter;
    const QTextTableFormat m_table;
    const QTextTableCellFormat m_cell;
    const int m_initialColumnWidth;
    QColor m_tableColor;
    QColor m_borderColor;
    QColor m_cellColor;
    QColor m_initialCellColor;

    QTabWidget* m_tabs;
    QLabel* m_widthLabel;
    QDoubleSpinBox* m_width;
    QComboBox* m_widthUnit;
    QLabel* m_alignLabel;
    QComboBox* m_align;
    QLabel* m_tableColorLabel;
    QPushButton* m_tableColorButton;
    QToolButton* m_tableColorClear;
    QLabel* m_borderLabel;
    QDoubleSpinBox* m_border;
    QLabel* m_borderStyleLabel;
    QComboBox* m_borderStyle;
    int m_initialBorderStyle;
    QLabel* m_borderColorLabel;
    QPushButton* m_borderColorButton;
    QLabel* m_paddingLabel;
    QDoubleSpinBox* m_padding;
    QLabel* m_spacingLabel;
    QDoubleSpinBox* m_spacing;
    QLabel* m_headingRowsLabel;
    QSpinBox* m_headingRows;
    QLabel* m_headingRowsTip;
    QLabel* m_cellColorLabel;
    QPushButton* m_cellColorButton;
    QToolButton* m_cellColorClear;
    QGroupBox* m_valignBox;
    QComboBox* m_valign;
    QLabel* m_cellWidthLabel;
    QSpinBox* m_cellWidth;
};
