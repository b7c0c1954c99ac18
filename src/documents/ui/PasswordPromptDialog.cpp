#include "documents/ui/PasswordPromptDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"

namespace {

QString t(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

// Passwords have at most 16 characters, as they always had.
constexpr int kMaxPasswordLength = 16;

}  // namespace

PasswordPromptDialog::PasswordPromptDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmInpwd"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::WindowModal);
    auto* lbl1 = new QLabel(this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setWordWrap(true);
    m_edt1 = new QLineEdit(this);
    m_edt1->setObjectName(QStringLiteral("edt1"));
    m_edt1->setEchoMode(QLineEdit::Password);
    m_edt1->setMaxLength(kMaxPasswordLength);
    auto* btbtn1 = new QPushButton(this);
    btbtn1->setObjectName(QStringLiteral("btbtn1"));
    btbtn1->setDefault(true);
    auto* btbtn2 = new QPushButton(this);
    btbtn2->setObjectName(QStringLiteral("btbtn2"));
    connect(btbtn1, &QPushButton::clicked, this, &PasswordPromptDialog::accept);
    connect(btbtn2, &QPushButton::clicked, this, &PasswordPromptDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btbtn1);
    buttons->addWidget(btbtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl1);
    layout->addWidget(m_edt1);
    layout->addLayout(buttons);
    localize();
    m_edt1->setFocus();
}

// The dialog is made for one showing, so its texts are set as it is made.
void PasswordPromptDialog::localize() {
    ApplyConfiguredFont(this);
    setWindowTitle(QStringLiteral("Input password"));
    findChild<QLabel*>(QStringLiteral("lbl1"))->setText(t("NodeLocked"));
    findChild<QPushButton*>(QStringLiteral("btbtn1"))->setText(t("btn_ok"));
    findChild<QPushButton*>(QStringLiteral("btbtn2"))->setText(t("btn_cancel"));
}

QString PasswordPromptDialog::password() const {
    return m_edt1->text();
}
