/*
 * Builds the dialog in which a new password is typed twice, with a warning label about losing it,
 * and checks the two entries when OK is pressed. accept shows a message through Prompter for an
 * empty password, unequal entries or success. It sets m_accepted only on success and ends the
 * dialog every time. Callers read accepted() and password() afterwards.
 */
#include "documents/ui/SetPasswordDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/Localizer.h"
#include "config/ui/Prompter.h"

namespace {

// Passwords have at most 16 characters, as they always had.
constexpr int kMaxPasswordLength = 16;

// Makes a masked line edit with the given object name, owned by parent, that cuts input off at 16
// characters.
QLineEdit* passwordEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kMaxPasswordLength);
    return edit;
}

// An empty label whose text localize sets later by looking it up under this name.
QLabel* namedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

SetPasswordDialog::SetPasswordDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("FrmPass"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::WindowModal);
    m_passwordEdit = passwordEdit("edt1", this);
    m_confirmationEdit = passwordEdit("edt2", this);
    auto* okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("btnOK"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    connect(okButton, &QPushButton::clicked, this, &SetPasswordDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SetPasswordDialog::reject);

    // Labels go in column 0 and edits in column 1; row 0 holds the password and row 1 its
    // confirmation.
    auto* fields = new QGridLayout;
    fields->addWidget(namedLabel("lbl1", this), 0, 0);
    fields->addWidget(m_passwordEdit, 0, 1);
    fields->addWidget(namedLabel("lbl2", this), 1, 0);
    fields->addWidget(m_confirmationEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    // Sealed content has no other way in: this is the one warning before it is sealed.
    QLabel* lossWarning = namedLabel("lblLost", this);
    lossWarning->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lossWarning);
    layout->addLayout(buttons);
    localize();
    m_passwordEdit->setFocus();
}

// The dialog is made for one showing, so its texts are set as it is made.
void SetPasswordDialog::localize() {
    ApplyConfiguredFont(this);
    // Fixed English texts are set first for the title and the warning, and each is then handed
    // with its key to Localizer::SetTextIfAny.
    setWindowTitle(QStringLiteral("PassWord"));
    Localizer::SetTextIfAny(this, QStringLiteral("FrmPass.caption"));
    findChild<QLabel*>(QStringLiteral("lbl1"))->setText(ReadTranslation("EnterPwd"));
    findChild<QLabel*>(QStringLiteral("lbl2"))->setText(ReadTranslation("ConfirmPwd"));
    auto* lossWarning = findChild<QLabel*>(QStringLiteral("lblLost"));
    lossWarning->setText(QStringLiteral(
        "A forgotten password cannot be recovered: the node's content is lost with it."));
    Localizer::SetTextIfAny(lossWarning, QStringLiteral("FrmPass.lblLost.caption"));
    findChild<QPushButton*>(QStringLiteral("btnOK"))->setText(ReadTranslation("btn_OK"));
    findChild<QPushButton*>(QStringLiteral("btnCancel"))->setText(ReadTranslation("btn_cancel"));
}

QString SetPasswordDialog::password() const {
    return m_passwordEdit->text();
}

void SetPasswordDialog::accept() {
    // An empty password is refused before the two entries are compared, so two empty fields count
    // as empty, not as a mismatch.
    if (m_passwordEdit->text().isEmpty()) {
        tellRefusal(ReadTranslation("PwdEm"));
    } else if (m_passwordEdit->text() != m_confirmationEdit->text()) {
        tellRefusal(ReadTranslation("PwdFa"));
    } else {
        m_prompter.message(this, ReadTranslation("PwdFa"), ReadTranslation("PwdSu"),
                           Prompter::Icon::Information);
        m_accepted = true;
    }
    // Runs in every branch, so a refusal also closes the dialog; only m_accepted tells the
    // outcome, while password() still returns whatever was typed.
    QDialog::accept();
}

void SetPasswordDialog::tellRefusal(const QString& text) {
    m_prompter.message(this, ReadTranslation("PwdFa"), text, Prompter::Icon::Information);
    // Focus goes back to the first edit after the message.
    m_passwordEdit->setFocus();
}
