/*
 * Builds the search panel from top to bottom: label, key field, full-text check box, search button
 * and a results tree. Each widget gets an object name so that other code can look it up.
 * applyTexts finds the button by that name and sets its translated caption.
 */
#include "app/SearchPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/Translation.h"

namespace {

template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

SearchPage::SearchPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsSearch"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(named(new QLabel(tr("Key word:"), this), "lblKeyword"));
    layout->addWidget(named(new QLineEdit(this), "edtkey"));
    layout->addWidget(named(new QCheckBox(tr("Full text search "), this), "chkboxFulltxt"));
    layout->addWidget(named(new QPushButton(tr("Search"), this), "btnsearch"));
    auto* results = named(new QTreeWidget(this), "tvsearch");
    // The results tree shows no column header.
    results->setHeaderHidden(true);
    layout->addWidget(results);
}

void SearchPage::applyTexts() {
    // The lookup works only while this name matches the one given to the button in the
    // constructor.
    findChild<QPushButton*>(QStringLiteral("btnsearch"))
        ->setText(ReadTranslation(QStringLiteral("btnsearch.caption")));
}
