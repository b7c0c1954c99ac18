/*
 * Builds the window-modal prompt that collects one password: a wrapping label, a masked line edit
 * and OK and Cancel buttons wired to accept and reject. password() returns the edit's text after
 * the dialog has run.
 */
#include "documents/ui/PasswordPromptDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/Localizer.h"

namespace {

// Passwords have at most 16 characters, as they always had.
constexpr int kMaxPasswordLength = 16;

}  // namespace

PasswordPromptDialog::PasswordPromptDialog(QWidget* parent) : QDialog(parent) {
    // localize looks widgets up with findChild by these object names, so renaming a widget here
    // leaves that lookup returning null.
    setObjectName(QStringLiteral("FrmInpwd"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::WindowModal);
    auto* prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("lbl1"));
    prompt->setWordWrap(true);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("edt1"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    // The edit itself cuts off anything typed or pasted beyond 16 characters.
    m_passwordEdit->setMaxLength(kMaxPasswordLength);
    auto* okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("btbtn1"));
    // As the default button, OK is pressed by Enter in the edit.
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("btbtn2"));
    connect(okButton, &QPushButton::clicked, this, &PasswordPromptDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordPromptDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_passwordEdit);
    layout->addLayout(buttons);
    // Called only after every child has its object name, since localize finds them by name; focus
    // then goes to the edit so typing starts at once.
    localize();
    m_passwordEdit->setFocus();
}

// The dialog is made for one showing, so its texts are set as it is made.
void PasswordPromptDialog::localize() {
    ApplyConfiguredFont(this);
    // A fixed English title is set first, then this dialog and the FrmInpwd.caption key are handed
    // to Localizer::SetTextIfAny.
    setWindowTitle(QStringLiteral("Input password"));
    Localizer::SetTextIfAny(this, QStringLiteral("FrmInpwd.caption"));
    findChild<QLabel*>(QStringLiteral("lbl1"))->setText(ReadTranslation("NodeLocked"));
    findChild<QPushButton*>(QStringLiteral("btbtn1"))->setText(ReadTranslation("btn_ok"));
    findChild<QPushButton*>(QStringLiteral("btbtn2"))->setText(ReadTranslation("btn_cancel"));
}

QString PasswordPromptDialog::password() const {
    return m_passwordEdit->text();
}
