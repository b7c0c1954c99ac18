/*
 * Builds the folder import's choice of file kinds. It has five radio buttons in an exclusive
 * QButtonGroup whose ids 0 to 4 are the indexes ImportTypes::MasksOf takes, so choice() can be
 * passed straight on. The constructor lays out built-in texts, localize replaces them from the
 * language pack, and setChoice(0) checks the first button, so the dialog opens with "all files"
 * selected.
 */
#include "transfer/ui/FileTypeDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "transfer/ImportTypes.h"

namespace {

// The built-in texts; the language pack's replace them as the dialog is made.
constexpr const char* kItems[ImportTypes::kChoiceCount] = {
    "All Files", "Text Files(*.txt)", "Rich Text Format(*.rtf)", "Web Pages(*.htm|*.html)",
    "Word Documents(*.doc|*.docx)"};

}  // namespace

FileTypeDialog::FileTypeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmFileType"));
    setWindowTitle(QStringLiteral("Import Files Option"));
    // Drops the title bar's context-help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* group = new QGroupBox(QStringLiteral("File Type"), this);
    group->setObjectName(QStringLiteral("rg1"));
    auto* grid = new QGridLayout(group);
    m_choices = new QButtonGroup(this);
    // Item 3 lands at row 1, column 1. Item 4 is alone at row 2, column 0.
    for (int item = 0; item < ImportTypes::kChoiceCount; ++item) {
        auto* button = new QRadioButton(QLatin1String(kItems[item]), group);
        button->setObjectName(QStringLiteral("rg1.item%1").arg(item));
        // The id given here is what checkedId, and so choice(), returns for this button.
        m_choices->addButton(button, item);
        // Two columns, filled row by row.
        grid->addWidget(button, item / 2, item % 2);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btn1"));
    // As the default button, Enter accepts the dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btn2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Must come after every widget exists, because localize finds the buttons and the group by the
    // object names set above.
    localize();
    // With one button checked in an exclusive group, choice() has a valid id from the start.
    setChoice(0);
}

int FileTypeDialog::choice() const {
    // checkedId gives -1 only when no button is checked. The constructor's setChoice(0) prevents
    // that.
    return m_choices->checkedId();
}

void FileTypeDialog::setChoice(int choice) {
    // An id with no button gives null, and the selection stays as it was.
    if (QAbstractButton* button = m_choices->button(choice))
        button->setChecked(true);
}

// Made for one showing, so its texts are set as it is made.
void FileTypeDialog::localize() {
    ApplyConfiguredFont(this);
    setWindowTitle(ReadTranslation("ImportOption"));
    findChild<QPushButton*>(QStringLiteral("btn1"))->setText(ReadTranslation("btn_OK"));
    findChild<QPushButton*>(QStringLiteral("btn2"))->setText(ReadTranslation("btn_cancel"));
    findChild<QGroupBox*>(QStringLiteral("rg1"))
        ->setTitle(ReadTranslation("FrmFileType.rg1.caption"));
    // Same order as kItems. The "|" inside the parentheses is display text only; the masks used
    // come from ImportTypes::MasksOf.
    const QString items[ImportTypes::kChoiceCount] = {
        ReadTranslation("AllFile"), ReadTranslation("Txt") + QStringLiteral("(*.txt)"),
        ReadTranslation("Rtf") + QStringLiteral("(*.rtf)"),
        ReadTranslation("Html") + QStringLiteral("(*.htm|*.html)"),
        ReadTranslation("Word") + QStringLiteral("(*.doc|*.docx)")};
    for (int item = 0; item < ImportTypes::kChoiceCount; ++item)
        m_choices->button(item)->setText(items[item]);
}
