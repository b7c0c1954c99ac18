/*
 * Asks how to split table cells: back into their original cells, or into a chosen number of
 * columns and rows. The caller sets offerOriginalCells and showMergeFirst after construction, and
 * reads toOriginalCells, columns and rows after the dialog closes. The two spin boxes are enabled
 * only while the specified choice is checked.
 */
#include "editor/dialogs/SplitCellsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

SplitCellsDialog::SplitCellsDialog(QWidget* parent) : EditorDialog(parent, "SplitCellsDialog") {
    m_box = new QGroupBox(this);
    m_original = new QRadioButton(m_box);
    m_original->setObjectName(QStringLiteral("rbOriginal"));
    m_specified = new QRadioButton(m_box);
    m_specified->setObjectName(QStringLiteral("rbSpecified"));
    m_specified->setChecked(true);
    m_columns = new QSpinBox(m_box);
    m_columns->setObjectName(QStringLiteral("spinColumns"));
    // Up to 63 columns and 999 rows. The default split is 2 columns by 1 row.
    m_columns->setRange(1, 63);
    m_columns->setValue(2);
    m_rows = new QSpinBox(m_box);
    m_rows->setObjectName(QStringLiteral("spinRows"));
    m_rows->setRange(1, 999);
    m_rows->setValue(1);
    m_columnsLabel = new QLabel(m_box);
    m_columnsLabel->setBuddy(m_columns);
    m_rowsLabel = new QLabel(m_box);
    m_rowsLabel->setBuddy(m_rows);
    // toggled fires on both checking and unchecking, so the spin boxes follow the specified choice
    // in either direction.
    connect(m_specified, &QRadioButton::toggled, m_columns, &QSpinBox::setEnabled);
    connect(m_specified, &QRadioButton::toggled, m_rows, &QSpinBox::setEnabled);

    auto* numbers = new QFormLayout;
    numbers->addRow(m_columnsLabel, m_columns);
    numbers->addRow(m_rowsLabel, m_rows);
    auto* choices = new QVBoxLayout(m_box);
    choices->addWidget(m_original);
    choices->addWidget(m_specified);
    choices->addLayout(numbers);

    // Only a merged cell splits: a selection of several cells always merges first.
    m_mergeFirst = new QCheckBox(this);
    m_mergeFirst->setObjectName(QStringLiteral("cbMerge"));
    m_mergeFirst->setChecked(true);
    // Disabled and always checked: it only informs the user, who cannot turn merging off.
    m_mergeFirst->setEnabled(false);

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_box);
    page->addWidget(m_mergeFirst);
    page->addWidget(makeOkCancelButtons());
    // Defaults until the caller says otherwise: original cells are not offered, and the merge note
    // is hidden.
    offerOriginalCells(false);
    showMergeFirst(false);
    refreshTexts();
}

// Both radio buttons share m_box as their parent, so checking one unchecks the other. When not
// offered, the specified choice is checked, so the disabled button is never the chosen one.
void SplitCellsDialog::offerOriginalCells(bool offered) {
    m_original->setEnabled(offered);
    (offered ? m_original : m_specified)->setChecked(true);
}

void SplitCellsDialog::showMergeFirst(bool shown) {
    m_mergeFirst->setVisible(shown);
}

// True only when the original choice is checked, which offerOriginalCells(false) rules out.
bool SplitCellsDialog::toOriginalCells() const {
    return m_original->isChecked();
}

int SplitCellsDialog::columns() const {
    return m_columns->value();
}

int SplitCellsDialog::rows() const {
    return m_rows->value();
}

void SplitCellsDialog::localize() {
    setWindowTitle(Text("spl_Title"));
    m_box->setTitle(Text("spl_SplitTo"));
    m_original->setText(Text("spl_Original"));
    m_specified->setText(Text("spl_Specified"));
    m_columnsLabel->setText(Text("spl_nCols"));
    m_rowsLabel->setText(Text("spl_nRows"));
    m_mergeFirst->setText(Text("spl_Merge"));
}
