/*
 * A dialog for the bookmark at the caret. The caller fills it with showBookmark or showNoBookmark
 * before running it, then reads name() and tag() after it closes. Its three buttons end it with
 * three different results: Delete with kDeleted, OK with accepted and Cancel with rejected. The
 * captions that never change are set in localize(), which the base runs when the dialog is made
 * and each time it is shown. The status line and the confirm caption depend on which show method
 * ran, so they are set there instead.
 */
#include "editor/bookmarks/BookmarkDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BookmarkDialog::BookmarkDialog(QWidget* parent)
    : EditorDialog(parent, "frmCP"),
      m_status(new QLabel(this)),
      m_nameLabel(new QLabel(this)),
      m_tagLabel(new QLabel(this)),
      m_name(new QLineEdit(this)),
      m_tag(new QLineEdit(this)),
      m_delete(new QPushButton(this)),
      m_ok(new QPushButton(this)),
      m_cancel(new QPushButton(this)) {
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_nameLabel->setObjectName(QStringLiteral("Label1"));
    m_tagLabel->setObjectName(QStringLiteral("Label2"));
    m_name->setObjectName(QStringLiteral("txtName"));
    m_tag->setObjectName(QStringLiteral("txtTag"));
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_nameLabel->setBuddy(m_name);
    m_tagLabel->setBuddy(m_tag);
    m_ok->setDefault(true);
    m_name->setMinimumWidth(240);
    auto* fields = new QFormLayout;
    fields->addRow(m_nameLabel, m_name);
    fields->addRow(m_tagLabel, m_tag);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // done(kDeleted) makes exec() return 2. That differs from Accepted (1) and Rejected (0), so
    // the caller can tell a delete from a confirm or a cancel.
    connect(m_delete, &QPushButton::clicked, this, [this] { done(kDeleted); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    refreshTexts();
}

void BookmarkDialog::showBookmark(int number, const QString& name, const QString& tag) {
    // The number is added straight after the translated prefix with no separator, so for number 3
    // the status reads the prefix followed by "3".
    m_status->setText(Text("frmCp.lblStatus1") + QString::number(number));
    m_name->setText(name);
    m_tag->setText(tag);
    m_ok->setText(Text("frmCp.btn_Ok"));
    m_delete->setEnabled(true);
}

void BookmarkDialog::showNoBookmark() {
    m_status->setText(Text("frmCp.lblStatus2"));
    m_name->clear();
    m_tag->clear();
    m_ok->setText(Text("frmCp.btn_Add"));
    // With no bookmark there is nothing to delete, so the dialog can only add one or be cancelled.
    m_delete->setEnabled(false);
}

QString BookmarkDialog::name() const {
    return m_name->text();
}

QString BookmarkDialog::tag() const {
    return m_tag->text();
}

void BookmarkDialog::localize() {
    setWindowTitle(Text("frmCP.caption"));
    m_delete->setText(Text("btn_Delete"));
    m_nameLabel->setText(Text("frmCP.Label1.Caption"));
    m_tagLabel->setText(Text("frmCP.Label2.Caption"));
    m_cancel->setText(Text("btn_Cancel"));
}
