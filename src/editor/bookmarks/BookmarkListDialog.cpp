/*
 * Shows the given lines as a list and reports which row the user picks. Go to and a double-click
 * both accept the dialog, and Go to is enabled only while a row is selected. After exec() the
 * caller reads chosen(), whose row is the index into the lines passed in, because they were added
 * in order.
 */
#include "editor/bookmarks/BookmarkListDialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

BookmarkListDialog::BookmarkListDialog(QWidget* parent, const QStringList& lines)
    : EditorDialog(parent, "frmList"),
      m_list(new QListWidget(this)),
      m_goTo(new QPushButton(this)) {
    m_list->setObjectName(QStringLiteral("lst"));
    m_goTo->setObjectName(QStringLiteral("Button1"));
    m_list->addItems(lines);
    // With no row current or selected, the first enableGoTo call finds chosen() at -1, so Go to
    // starts disabled.
    m_list->setCurrentRow(-1);
    m_list->setMinimumWidth(420);
    m_goTo->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_goTo, 0, Qt::AlignRight);
    connect(m_goTo, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &BookmarkListDialog::enableGoTo);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    enableGoTo();
    refreshTexts();
}

int BookmarkListDialog::chosen() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.constFirst());
}

void BookmarkListDialog::enableGoTo() {
    m_goTo->setEnabled(chosen() >= 0);
}

void BookmarkListDialog::localize() {
    setWindowTitle(Text("ListFrm.caption"));
    m_goTo->setText(Text("ListFrm.button1.caption"));
}
