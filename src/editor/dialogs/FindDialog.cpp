/*
 * A find dialog that emits findNextRequested and stays open rather than closing, and that hands
 * back its options as a SearchQuery through query(); Close rejects it. The three-argument
 * constructor builds the shared body but does not translate it. That leaves room to add field rows
 * with addField and buttons with addButton before refreshTexts runs; the two-argument constructor
 * translates at once. Every action button stays disabled while "Find what" is empty.
 */
#include "editor/dialogs/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent, const SearchQuery& initial)
    : FindDialog(parent, "FindForm", initial) {
    refreshTexts();
}

FindDialog::FindDialog(QWidget* parent, const char* objectName, const SearchQuery& initial)
    : EditorDialog(parent, objectName),
      m_fields(new QGridLayout),
      m_buttons(new QVBoxLayout),
      m_findLabel(new QLabel(this)),
      m_matchCase(new QCheckBox(this)),
      m_wholeWord(new QCheckBox(this)),
      m_direction(new QGroupBox(this)),
      m_up(new QRadioButton(m_direction)),
      m_down(new QRadioButton(m_direction)) {
    // "Find what" is the first field row, so any row added later with addField follows it in the
    // tab order.
    m_findText = addField(m_findLabel, QStringLiteral("edFindWhat"), initial.text);
    m_matchCase->setObjectName(QStringLiteral("cbMatchCase"));
    m_matchCase->setChecked(initial.caseSensitive);
    m_wholeWord->setObjectName(QStringLiteral("cbWholeWord"));
    m_wholeWord->setChecked(initial.wholeWords);
    m_direction->setObjectName(QStringLiteral("gbDirection"));
    m_up->setObjectName(QStringLiteral("rbUp"));
    m_down->setObjectName(QStringLiteral("rbDown"));
    (initial.backward ? m_up : m_down)->setChecked(true);
    auto* directions = new QHBoxLayout(m_direction);
    directions->addWidget(m_up);
    directions->addWidget(m_down);

    auto* options = new QVBoxLayout;
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeWord);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    lower->addWidget(m_direction);
    auto* left = new QVBoxLayout;
    left->addLayout(m_fields);
    left->addLayout(lower);
    left->addStretch();

    m_findNext = new QPushButton(this);
    m_findNext->setObjectName(QStringLiteral("btnFindNext"));
    m_findNext->setDefault(true);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_buttons->addWidget(m_findNext);
    m_buttons->addWidget(m_close);
    m_buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(m_buttons);

    // Typing goes into "Find what" at once, over the text it starts with; Tab goes on from there
    // to the other fields and the options.
    setTabOrder(m_findText, m_matchCase);
    m_findText->setFocus();
    m_findText->selectAll();

    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::findNextRequested);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_findText, &QLineEdit::textChanged, this, &FindDialog::updateButtons);
    updateButtons();
}

QLineEdit* FindDialog::addField(QLabel* label, const QString& objectName, const QString& initial) {
    auto* edit = new QLineEdit(initial, this);
    edit->setObjectName(objectName);
    label->setBuddy(edit);
    // The new row goes below the rows already in the grid. When the row above has an edit in
    // column 1, that edit is placed before the new one in the tab order, so Tab walks the fields
    // from top to bottom.
    const int row = m_fields->rowCount();
    if (QLayoutItem* above = m_fields->itemAtPosition(row - 1, 1))
        setTabOrder(above->widget(), edit);
    m_fields->addWidget(label, row, 0);
    m_fields->addWidget(edit, row, 1);
    return edit;
}

QPushButton* FindDialog::addButton(const QString& objectName) {
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    // An added button is inserted just above Close, so added buttons sit between Find Next and
    // Close in the order they were added.
    m_buttons->insertWidget(m_buttons->indexOf(m_close), button);
    // Each added button follows the find text on its own, like Find Next, enabled only while the
    // text is non-empty. The next line sets its state for any text already there.
    connect(m_findText, &QLineEdit::textChanged, button,
            [button](const QString& text) { button->setEnabled(!text.isEmpty()); });
    button->setEnabled(!m_findText->text().isEmpty());
    return button;
}

void FindDialog::updateButtons() {
    m_findNext->setEnabled(!m_findText->text().isEmpty());
}

SearchQuery FindDialog::query() const {
    SearchQuery query;
    // The text is taken exactly as typed, with no trimming, so leading or trailing spaces become
    // part of the search.
    query.text = m_findText->text();
    query.caseSensitive = m_matchCase->isChecked();
    query.wholeWords = m_wholeWord->isChecked();
    query.backward = m_up->isChecked();
    return query;
}

void FindDialog::localize() {
    setWindowTitle(Text("fr_FindTitle"));
    m_findLabel->setText(Text("fr_FindWhat"));
    m_matchCase->setText(Text("fr_MatchCase"));
    m_wholeWord->setText(Text("fr_WholeWord"));
    m_direction->setTitle(Text("fr_Direction"));
    m_up->setText(Text("fr_Up"));
    m_down->setText(Text("fr_Down"));
    m_findNext->setText(Text("fr_FindNext"));
    m_close->setText(Text("Btn_close"));
}
