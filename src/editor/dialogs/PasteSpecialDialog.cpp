/*
 * Lists the clipboard formats passed in, in their given order, and maps the chosen row back to its
 * PasteFormat. Rows are created empty and get their captions from captionOf() in localize(). A
 * double-click accepts at once.
 */
#include "editor/dialogs/PasteSpecialDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Caption for one format; Urls gets an empty string.
QString captionOf(PasteFormat format) {
    switch (format) {
        case PasteFormat::Document:
            return EditorDialog::Text("RVF");
        case PasteFormat::Rtf:
            return EditorDialog::Text("ps_RTF");
        case PasteFormat::Html:
            return EditorDialog::Text("ps_HTML");
        case PasteFormat::Picture:
            return EditorDialog::Text("ps_BMP");
        case PasteFormat::Urls:
            break;  // links are pasted by Paste, not offered here
        case PasteFormat::UnicodeText:
            return EditorDialog::Text("ps_UnicodeText");
        case PasteFormat::PlainText:
            return EditorDialog::Text("ps_Text");
    }
    return {};
}

}  // namespace

PasteSpecialDialog::PasteSpecialDialog(QWidget* parent, const QList<PasteFormat>& formats)
    : EditorDialog(parent, "PasteSpecialForm"),
      m_formats(formats),
      m_label(new QLabel(this)),
      m_list(new QListWidget(this)) {
    m_list->setObjectName(QStringLiteral("lstFormats"));
    m_label->setBuddy(m_list);
    for (qsizetype i = 0; i < m_formats.size(); ++i) m_list->addItem(QString());
    // PlainText is preselected when offered, otherwise the first row. With no formats the list has
    // no row to select.
    const qsizetype plain = m_formats.indexOf(PasteFormat::PlainText);
    m_list->setCurrentRow(int(plain >= 0 ? plain : 0));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_list);
    layout->addWidget(makeOkCancelButtons());
    refreshTexts();
}

PasteFormat PasteSpecialDialog::chosenFormat() const {
    const int row = m_list->currentRow();
    // Without a selected row, as with an empty format list, PlainText is returned.
    return row >= 0 && row < m_formats.size() ? m_formats[row] : PasteFormat::PlainText;
}

void PasteSpecialDialog::localize() {
    setWindowTitle(Text("ps_Title"));
    m_label->setText(Text("ps_Label"));
    for (qsizetype i = 0; i < m_formats.size(); ++i)
        m_list->item(int(i))->setText(captionOf(m_formats[i]));
}
