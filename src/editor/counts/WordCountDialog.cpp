/*
 * Shows five counts as label and number rows of a form with a single OK button: the page count
 * passed in and four values from DocumentCounts. The numbers are fixed when the dialog is made.
 * Each label keeps its translation key in m_labels, so localize() can retranslate the labels at
 * every showing. localize() also widens the dialog so its translated title fits.
 */
#include "editor/counts/WordCountDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WordCountDialog::WordCountDialog(QWidget* parent, int pages, const DocumentCounts& counts)
    : EditorDialog(parent, "frmWordCount"), m_buttons(new QDialogButtonBox(this)) {
    struct Row {
        const char* name;  // of the label; its number's is this + "Count"
        const char* key;
        int value;
    };
    const Row rows[] = {{"lblPages", "PageCount", pages},
                        {"lblWords", "WordCount.Words", counts.words},
                        {"lblCharacters", "WordCount", counts.characters},
                        {"lblNoSpaces", "WordCount.NoSpaces", counts.charactersWithoutSpaces},
                        {"lblParagraphs", "WordCount.Paragraphs", counts.paragraphs}};
    auto* form = new QFormLayout;
    for (const Row& row : rows) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(row.name));
        auto* number = new QLabel(QString::number(row.value), this);
        number->setObjectName(QLatin1String(row.name) + QStringLiteral("Count"));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addRow(label, number);
        // The keys are string literals with static storage, so the pointers stay valid after the
        // local rows array goes out of scope.
        m_labels.append({label, row.key});
    }
    m_buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    refreshTexts();
}

void WordCountDialog::localize() {
    const QString title = Text("WordCount.Title");
    setWindowTitle(title);
    for (const auto& [label, key] : m_labels) label->setText(Text(key));
    // This dialog builds its own button box instead of calling makeOkCancelButtons, so the base's
    // refreshTexts never sets this caption and it is set here.
    m_buttons->button(QDialogButtonBox::Ok)->setText(Text("btn_OK"));
    // The title bar shows the title only as far as the window is wide.
    setMinimumWidth(fontMetrics().horizontalAdvance(title) + kTitleBarRoom);
}
