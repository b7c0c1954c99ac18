/*
 * Dialog holding a single line width, in percent of the text width, on one tab with OK and Cancel.
 * The caller presets it with setWidthPercent() and reads widthPercent() back after the dialog
 * closes.
 */
#include "editor/dialogs/HorizontalLineDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

HorizontalLineDialog::HorizontalLineDialog(QWidget* parent)
    : EditorDialog(parent, "frmLineProperties"),
      m_tabs(new QTabWidget(this)),
      m_group(new QGroupBox(m_tabs)),
      m_widthLabel(new QLabel(m_group)),
      m_width(new QSpinBox(m_group)) {
    m_width->setObjectName(QStringLiteral("spnLineWidth"));
    // The spin box clamps the width to 1–100 percent, so setWidthPercent(0) shows 1 and
    // widthPercent() never leaves that range.
    m_width->setRange(1, 100);
    m_width->setSuffix(QStringLiteral(" %"));
    m_widthLabel->setBuddy(m_width);
    auto* fields = new QFormLayout(m_group);
    fields->addRow(m_widthLabel, m_width);
    m_tabs->addTab(m_group, QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(makeOkCancelButtons());
    refreshTexts();
}

void HorizontalLineDialog::setWidthPercent(int percent) {
    m_width->setValue(percent);
}

int HorizontalLineDialog::widthPercent() const {
    return m_width->value();
}

void HorizontalLineDialog::localize() {
    setWindowTitle(Text("ip_Title"));
    m_tabs->setTabText(0, Text("ip_LineTab"));
    m_group->setTitle(Text("ip_HorzLine"));
    m_widthLabel->setText(Text("ip_HLWidth"));
}
