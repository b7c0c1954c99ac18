#pragma once

#include "editor/dialogs/EditorDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// Asks for the size of a new table and how its columns are sized: to their contents, to the
// width of the page, or to a width given in pixels.
class InsertTableDialog final : public EditorDialog {
    Q_OBJECT
public:
    enum class Layout { Autosize, Fit, Manual };

    explicit InsertTableDialog(QWidget* parent);

    int rows() const;
    int columns() const;
    void setSize(int rows, int columns);
    Layout layout() const;
    // The width of each column in pixels, for the manual layout.
    int columnWidth() const;
    // The user asks for this size again next time.
    bool remember() const;

protected:
    void localize() override;

private:
    QGroupBox* m_sizeBox;
    QLabel* m_columnsLabel;
    QLabel* m_rowsLabel;
    QSpinBox* m_columns;
    QSpinBox* m_rows;
    QGroupBox* m_layoutBox;
    QRadioButton* m_autosize;
    QRadioButton* m_fit;
    QRadioButton* m_manual;
    QSpinBox* m_columnWidth;
    QCheckBox* m_remember;
};
