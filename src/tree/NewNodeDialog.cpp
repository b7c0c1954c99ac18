/*
 * Asks for a new node's caption and whether it goes beside or under the current node. The
 * constructor builds the widgets with built-in texts, localize replaces them, and then the sibling
 * choice and the caption are set. The caption is the preset or a translated default, selected so
 * typing replaces it. accept refuses a caption that is empty or only spaces, so after acceptance
 * caption() is never blank, though it is returned untrimmed.
 */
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

NewNodeDialog::NewNodeDialog(Prompter& prompter, QWidget* parent, const QString& presetCaption)
    : QDialog(parent), m_prompter(prompter), m_preset(presetCaption) {
    setObjectName(QStringLiteral("FrmNew"));
    setWindowTitle(QStringLiteral("NewNode(Document)"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_captionLabel = new QLabel(QStringLiteral("Caption:"), this);
    m_captionLabel->setObjectName(QStringLiteral("lblTitle"));
    m_captionEdit = new QLineEdit(this);
    m_captionEdit->setObjectName(QStringLiteral("edt1"));
    m_captionEdit->setMinimumWidth(220);

    auto* placementGroup = new QGroupBox(QStringLiteral("Sort"), this);
    placementGroup->setObjectName(QStringLiteral("rg1"));
    m_sibling = new QRadioButton(QStringLiteral("Sibling Node"), placementGroup);
    // These object names double as the translation keys localize reads for the two choices.
    m_sibling->setObjectName(QStringLiteral("rg1.item1"));
    m_child = new QRadioButton(QStringLiteral("Child Node"), placementGroup);
    m_child->setObjectName(QStringLiteral("rg1.item2"));
    auto* columns = new QHBoxLayout(placementGroup);
    columns->addWidget(m_sibling);
    columns->addWidget(m_child);

    auto* addButton = new QPushButton(QStringLiteral("&Add"), this);
    addButton->setObjectName(QStringLiteral("btnAdd"));
    addButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    // Add goes through this class's accept, so its caption check applies; Cancel rejects without
    // checking.
    connect(addButton, &QPushButton::clicked, this, &NewNodeDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &NewNodeDialog::reject);

    auto* captionRow = new QHBoxLayout;
    // The edit field sits 6 pixels right of the label.
    captionRow->setSpacing(6);
    captionRow->addWidget(m_captionLabel);
    captionRow->addWidget(m_captionEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(captionRow);
    layout->addWidget(placementGroup);
    layout->addLayout(buttons);
    // Runs after every widget exists, since it finds the group and buttons by object name.
    localize();
    // Sibling is the default placement; the two radio buttons share a parent and so exclude each
    // other.
    m_sibling->setChecked(true);
    m_captionEdit->setText(m_preset.isEmpty() ? ReadTranslation("NewDoc") : m_preset);
    // The whole caption is selected, so the first keystroke replaces it.
    m_captionEdit->selectAll();
    // Sized after the translated texts are in, so their lengths set the size; the user cannot
    // resize it.
    setFixedSize(sizeHint());
}

// The dialog is made for one showing, so its texts are set as it is made.
void NewNodeDialog::localize() {
    ApplyConfiguredFont(this);
    setWindowTitle(ReadTranslation("FrmNew.caption"));
    m_captionLabel->setText(ReadTranslation("FrmNew.lblTitle.caption"));
    findChild<QGroupBox*>(QStringLiteral("rg1"))->setTitle(ReadTranslation("FrmNew.rg1.cation"));
    m_sibling->setText(ReadTranslation("rg1.item1"));
    m_child->setText(ReadTranslation("rg1.item2"));
    findChild<QPushButton*>(QStringLiteral("btnAdd"))->setText(ReadTranslation("btn_Add"));
    findChild<QPushButton*>(QStringLiteral("btnCancel"))->setText(ReadTranslation("btn_Cancel"));
}

QString NewNodeDialog::caption() const {
    return m_captionEdit->text();
}

NewNodeDialog::Placement NewNodeDialog::placement() const {
    // Any state other than Child checked counts as a sibling.
    return m_child->isChecked() ? ChildNode : SiblingNode;
}

void NewNodeDialog::accept() {
    // "   " trims to empty: the warning shows and the dialog stays open for another try.
    if (m_captionEdit->text().trimmed().isEmpty()) {
        m_prompter.message(this, ReadTranslation("Hint"), ReadTranslation("NoNULL"),
                           Prompter::Icon::Warning);
        return;
    }
    QDialog::accept();
}
