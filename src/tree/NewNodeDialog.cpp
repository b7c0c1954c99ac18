#include "tree/NewNodeDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/Prompter.h"

namespace {

QString t(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

}  // namespace

NewNodeDialog::NewNodeDialog(Prompter& prompter, QWidget* parent, const QString& presetCaption)
    : QDialog(parent), m_prompter(prompter), m_preset(presetCaption) {
    setObjectName(QStringLiteral("FrmNew"));
    setWindowTitle(QStringLiteral("NewNode(Document)"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_lblTitle = new QLabel(QStringLiteral("Caption:"), this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_edt1 = new QLineEdit(this);
    m_edt1->setObjectName(QStringLiteral("edt1"));
    m_edt1->setMinimumWidth(220);

    auto* rg1 = new QGroupBox(QStringLiteral("Sort"), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    m_sibling = new QRadioButton(QStringLiteral("Sibling Node"), rg1);
    m_sibling->setObjectName(QStringLiteral("rg1.item1"));
    m_child = new QRadioButton(QStringLiteral("Child Node"), rg1);
    m_child->setObjectName(QStringLiteral("rg1.item2"));
    auto* columns = new QHBoxLayout(rg1);
    columns->addWidget(m_sibling);
    columns->addWidget(m_child);

    auto* btnAdd = new QPushButton(QStringLiteral("&Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnAdd, &QPushButton::clicked, this, &NewNodeDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &NewNodeDialog::reject);

    auto* captionRow = new QHBoxLayout;
    // The edit field sits 6 pixels right of the label.
    captionRow->setSpacing(6);
    captionRow->addWidget(m_lblTitle);
    captionRow->addWidget(m_edt1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(captionRow);
    layout->addWidget(rg1);
    layout->addLayout(buttons);
    localize();
    m_sibling->setChecked(true);
    m_edt1->setText(m_preset.isEmpty() ? t("NewDoc") : m_preset);
    m_edt1->selectAll();
    setFixedSize(sizeHint());
}

// The dialog is made for one showing, so its texts are set as it is made.
void NewNodeDialog::localize() {
    ApplyConfiguredFont(this);
    setWindowTitle(t("FrmNew.caption"));
    m_lblTitle->setText(t("FrmNew.lblTitle.caption"));
    findChild<QGroupBox*>(QStringLiteral("rg1"))->setTitle(t("FrmNew.rg1.cation"));
    m_sibling->setText(t("rg1.item1"));
    m_child->setText(t("rg1.item2"));
    findChild<QPushButton*>(QStringLiteral("btnAdd"))->setText(t("btn_Add"));
    findChild<QPushButton*>(QStringLiteral("btnCancel"))->setText(t("btn_Cancel"));
}

QString NewNodeDialog::caption() const {
    return m_edt1->text();
}

NewNodeDialog::Placement NewNodeDialog::placement() const {
    return m_child->isChecked() ? ChildNode : SiblingNode;
}

void NewNodeDialog::accept() {
    if (m_edt1->text().trimmed().isEmpty()) {
        m_prompter.message(this, t("Hint"), t("NoNULL"), Prompter::Icon::Warning);
        return;
    }
    QDialog::accept();
}
