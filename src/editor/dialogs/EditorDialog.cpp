/*
 * The common base of the editor's dialogs. It gives each dialog its object name and removes the
 * context-help button from its title bar. Through refreshTexts it reapplies the configured font,
 * the OK and Cancel captions and the subclass's localize(), both when the dialog is made and
 * before every show.
 */
#include "editor/dialogs/EditorDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"

EditorDialog::EditorDialog(QWidget* parent, const char* objectName) : QDialog(parent) {
    setObjectName(QLatin1String(objectName));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QString EditorDialog::Text(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

void EditorDialog::refreshTexts() {
    ApplyConfiguredFont(this);
    // m_buttons stays null unless makeOkCancelButtons ran. Dialogs that build their own buttons
    // must set those captions in localize().
    if (m_buttons) {
        m_buttons->button(QDialogButtonBox::Ok)->setText(Text("btn_OK"));
        m_buttons->button(QDialogButtonBox::Cancel)->setText(Text("btn_Cancel"));
    }
    localize();
}

QDialogButtonBox* EditorDialog::makeOkCancelButtons() {
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return m_buttons;
}

void EditorDialog::showEvent(QShowEvent* event) {
    refreshTexts();
    QDialog::showEvent(event);
}
