/*
 * Dialog for a link's text and target. setLinkText() decides whether the text field can be edited,
 * and linkText() and target() read the result back. When the text cannot be edited, the field is
 * cleared and disabled, and localize() fills it with a localized placeholder naming the selection.
 * That placeholder is never returned as link text.
 */
#include "editor/dialogs/HyperlinkDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

HyperlinkDialog::HyperlinkDialog(QWidget* parent)
    : EditorDialog(parent, "frmHyperlink"),
      m_group(new QGroupBox(this)),
      m_textLabel(new QLabel(m_group)),
      m_targetLabel(new QLabel(m_group)),
      m_text(new QLineEdit(m_group)),
      m_target(new QLineEdit(m_group)) {
    m_text->setObjectName(QStringLiteral("edtText"));
    m_target->setObjectName(QStringLiteral("edtTarget"));
    m_textLabel->setBuddy(m_text);
    m_targetLabel->setBuddy(m_target);
    auto* fields = new QFormLayout(m_group);
    fields->addRow(m_textLabel, m_text);
    fields->addRow(m_targetLabel, m_target);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addWidget(makeOkCancelButtons());
    m_target->setMinimumWidth(320);
    m_target->setFocus();
    refreshTexts();
}

void HyperlinkDialog::setLinkText(const QString& text, bool editable) {
    m_textEditable = editable;
    m_text->setReadOnly(!editable);
    m_text->setEnabled(editable);
    // Text that cannot be edited is dropped here, and the localize() call below writes the
    // placeholder into the field.
    m_text->setText(editable ? text : QString());
    localize();
}

void HyperlinkDialog::setTarget(const QString& target) {
    m_target->setText(target);
}

QString HyperlinkDialog::linkText() const {
    // Empty when the text cannot be edited, so the placeholder shown in the field never comes
    // back.
    return m_textEditable ? m_text->text() : QString();
}

QString HyperlinkDialog::target() const {
    // Surrounding spaces are trimmed, so a target made only of spaces comes back empty.
    return m_target->text().trimmed();
}

void HyperlinkDialog::localize() {
    setWindowTitle(Text("hl_Title"));
    m_group->setTitle(Text("hl_GBTitle"));
    m_textLabel->setText(Text("hl_Text"));
    m_targetLabel->setText(Text("hl_Target"));
    if (!m_textEditable)
        m_text->setText(Text("Selection"));
}
