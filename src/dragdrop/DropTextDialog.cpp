/*
 * Builds the modal question shown after text lands on the drop window: two buttons end the dialog,
 * Create by accepting it and Insert by rejecting it, so the caller reads the choice from the
 * dialog's result. The object names and the keys handed to the localizer tie each label and button
 * to its translated text.
 */
#include "dragdrop/DropTextDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/ui/Localizer.h"

DropTextDialog::DropTextDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmDragText"));
    setWindowTitle(QStringLiteral("Drag and drop"));  // the one caption no pack translates
    auto* title = new QLabel(tr("Some text has been drag  to the drag window"), this);
    title->setObjectName(QStringLiteral("lbl1"));
    auto* hint = new QLabel(tr("Creat a new document or insert the document currently?"), this);
    hint->setObjectName(QStringLiteral("lblhint"));
    hint->setWordWrap(true);
    auto* create = new QPushButton(tr("Create"), this);
    create->setObjectName(QStringLiteral("btnYes"));
    create->setDefault(true);
    auto* insert = new QPushButton(tr("Insert"), this);
    insert->setObjectName(QStringLiteral("btnNo"));
    connect(create, &QPushButton::clicked, this, &QDialog::accept);
    connect(insert, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(insert);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    // The dialog takes the size of its contents and cannot be resized; the hint label wraps inside
    // that width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Localizer::LocalizeDialog(this, {{title, QStringLiteral("droptext.title")},
                                     {hint, QStringLiteral("droptext.hint")},
                                     {create, QStringLiteral("btn_create")},
                                     {insert, QStringLiteral("btn_insert")}});
}
