/*
 * Dialog for a new table's size and column layout, plus a remember flag. The caller may preset the
 * size with setSize() and reads rows(), columns(), layout(), columnWidth() and remember() after
 * the dialog closes. The column width spin box is enabled only while Manual is chosen, but
 * columnWidth() returns its value whatever the layout.
 */
#include "editor/dialogs/InsertTableDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// QSpinBox clamps its value, so the starting value should lie within the range given.
QSpinBox* makeSpin(QWidget* parent, const char* name, int minimum, int maximum, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

}  // namespace

InsertTableDialog::InsertTableDialog(QWidget* parent) : EditorDialog(parent, "InsertTableDialog") {
    m_sizeBox = new QGroupBox(this);
    // Defaults to 3 columns by 2 rows. Columns go up to 63 and rows up to 999.
    m_columns = makeSpin(m_sizeBox, "spinColumns", 1, 63, 3);
    m_rows = makeSpin(m_sizeBox, "spinRows", 1, 999, 2);
    m_columnsLabel = new QLabel(m_sizeBox);
    m_rowsLabel = new QLabel(m_sizeBox);
    m_columnsLabel->setBuddy(m_columns);
    m_rowsLabel->setBuddy(m_rows);
    auto* sizeForm = new QFormLayout(m_sizeBox);
    sizeForm->addRow(m_columnsLabel, m_columns);
    sizeForm->addRow(m_rowsLabel, m_rows);

    m_layoutBox = new QGroupBox(this);
    m_autosize = new QRadioButton(m_layoutBox);
    m_autosize->setObjectName(QStringLiteral("rbAutosize"));
    m_fit = new QRadioButton(m_layoutBox);
    m_fit->setObjectName(QStringLiteral("rbFit"));
    // Fit starts checked. The three radios share the layout box as parent, so exactly one of them
    // is checked.
    m_fit->setChecked(true);
    m_manual = new QRadioButton(m_layoutBox);
    m_manual->setObjectName(QStringLiteral("rbManual"));
    m_columnWidth = makeSpin(m_layoutBox, "spinColumnWidth", 8, 2000, 100);
    m_columnWidth->setEnabled(false);
    // toggled fires both on check and on uncheck, so the width spin box follows Manual in both
    // directions. It starts disabled because Fit is the default.
    connect(m_manual, &QRadioButton::toggled, m_columnWidth, &QSpinBox::setEnabled);
    auto* manualRow = new QHBoxLayout;
    manualRow->addWidget(m_manual);
    manualRow->addWidget(m_columnWidth);
    auto* layoutColumn = new QVBoxLayout(m_layoutBox);
    layoutColumn->addWidget(m_autosize);
    layoutColumn->addWidget(m_fit);
    layoutColumn->addLayout(manualRow);

    m_remember = new QCheckBox(this);
    m_remember->setObjectName(QStringLiteral("cbRemember"));

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_sizeBox);
    page->addWidget(m_layoutBox);
    page->addWidget(m_remember);
    page->addWidget(makeOkCancelButtons());
    refreshTexts();
}

int InsertTableDialog::rows() const {
    return m_rows->value();
}

int InsertTableDialog::columns() const {
    return m_columns->value();
}

// Values outside the spin ranges are clamped; for example, setSize(2000, 100) gives 999 rows and
// 63 columns.
void InsertTableDialog::setSize(int rows, int columns) {
    m_rows->setValue(rows);
    m_columns->setValue(columns);
}

// Autosize is tested first, then Manual, and anything else is Fit.
InsertTableDialog::Layout InsertTableDialog::layout() const {
    if (m_autosize->isChecked())
        return Layout::Autosize;
    return m_manual->isChecked() ? Layout::Manual : Layout::Fit;
}

int InsertTableDialog::columnWidth() const {
    return m_columnWidth->value();
}

bool InsertTableDialog::remember() const {
    return m_remember->isChecked();
}

void InsertTableDialog::localize() {
    setWindowTitle(Text("it_Title"));
    m_sizeBox->setTitle(Text("it_TableSize"));
    m_columnsLabel->setText(Text("it_nCols"));
    m_rowsLabel->setText(Text("it_nRows"));
    m_layoutBox->setTitle(Text("it_TableLayout"));
    m_autosize->setText(Text("it_Autosize"));
    m_fit->setText(Text("it_Fit"));
    m_manual->setText(Text("it_Manual"));
    // The suffix carries the localized unit, so column widths are in pixels.
    m_columnWidth->setSuffix(QLatin1Char(' ') + Text("Pixels"));
    m_remember->setText(Text("it_Remember"));
}
