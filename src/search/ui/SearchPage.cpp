/*
 * Builds the search page's widgets from top to bottom: the key-word label, the key edit, the
 * full-text box, the Search button and the result list. Each widget gets a fixed object name.
 * Later, applyTexts replaces the Search button's caption with the language pack's text.
 */
#include "search/ui/SearchPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/Translation.h"

namespace {

// Sets the object name and returns the same pointer, so a widget can be made and named in one
// expression inside a member initializer or an addWidget call.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

SearchPage::SearchPage(QWidget* parent)
    : QWidget(parent),
      m_keyEdit(named(new QLineEdit(this), "edtkey")),
      m_fullTextBox(named(new QCheckBox(tr("Full text search "), this), "chkboxFulltxt")),
      m_searchButton(named(new QPushButton(tr("Search"), this), "btnsearch")),
      m_resultList(named(new QTreeWidget(this), "tvsearch")) {
    setObjectName(QStringLiteral("tsSearch"));
    // A flat list: no lines, no root decorations.
    m_resultList->setHeaderHidden(true);
    m_resultList->setRootIsDecorated(false);
    // With every row the same height, the view can work out row positions without measuring each
    // row.
    m_resultList->setUniformRowHeights(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(named(new QLabel(tr("Key word:"), this), "lblKeyword"));
    layout->addWidget(m_keyEdit);
    layout->addWidget(m_fullTextBox);
    layout->addWidget(m_searchButton);
    layout->addWidget(m_resultList);
}

void SearchPage::applyTexts() {
    m_searchButton->setText(ReadTranslation(QStringLiteral("btnsearch.caption")));
}
