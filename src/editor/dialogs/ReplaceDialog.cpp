/*
 * Adds a replacement field and Replace and Replace All buttons to FindDialog. The new buttons only
 * emit signals for the owner to act on, and query() adds the replacement text to the base query.
 */
#include "editor/dialogs/ReplaceDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ReplaceDialog::ReplaceDialog(QWidget* parent, const SearchQuery& initial)
    : FindDialog(parent, "ReplaceForm", initial), m_replaceLabel(new QLabel(this)) {
    // The field starts with the replacement text of the initial query.
    m_replaceText = addField(m_replaceLabel, QStringLiteral("edReplaceWith"), initial.replacement);
    m_replace = addButton(QStringLiteral("btnReplace"));
    m_replaceAll = addButton(QStringLiteral("btnReplaceAll"));
    connect(m_replace, &QPushButton::clicked, this, &ReplaceDialog::replaceRequested);
    connect(m_replaceAll, &QPushButton::clicked, this, &ReplaceDialog::replaceAllRequested);
    refreshTexts();
}

SearchQuery ReplaceDialog::query() const {
    SearchQuery query = FindDialog::query();
    query.replacement = m_replaceText->text();
    return query;
}

void ReplaceDialog::localize() {
    // The base texts are set first, so the replace title then overwrites the find title.
    FindDialog::localize();
    setWindowTitle(Text("fr_ReplaceTitle"));
    m_replaceLabel->setText(Text("fr_ReplaceWith"));
    m_replace->setText(Text("fr_Replace"));
    m_replaceAll->setText(Text("fr_ReplaceAll"));
}
