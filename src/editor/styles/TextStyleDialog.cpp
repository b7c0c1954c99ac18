/*
 * Runs the dialog that lists config.ini's style names and lets the user add, edit and delete them.
 * Each action builds a fresh TextStyleStore for a single read or write. The list widget is changed
 * only after that store call returns without an IniWriteError. m_lastFont carries the font from
 * one font dialog to the next, so a new style starts from whatever was chosen or edited last. A
 * write failure is reported with the file's path and the error's text.
 */
#include "editor/styles/TextStyleDialog.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "editor/dialogs/FontDialog.h"
#include "editor/styles/StyleFont.h"
#include "editor/styles/TextStyleStore.h"

TextStyleDialog::TextStyleDialog(QWidget* parent, Prompter& prompter, const QString& configIni)
    : EditorDialog(parent, "FrmStyle"),
      m_prompter(prompter),
      m_configIni(configIni),
      m_label(new QLabel(this)),
      m_list(new QListWidget(this)),
      m_delete(new QPushButton(this)),
      m_add(new QPushButton(this)),
      m_edit(new QPushButton(this)),
      m_close(new QPushButton(this)) {
    // The font dialog starts from its own first font.
    m_lastFont.name = QStringLiteral("MS Sans Serif");
    // This is the starting font for the first add when no style has been edited yet.
    m_lastFont.size = 8;
    m_label->setObjectName(QStringLiteral("lblStyle"));
    m_list->setObjectName(QStringLiteral("lstStyle"));
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_edit->setObjectName(QStringLiteral("btnEdit"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    // The label's shortcut moves the focus to the list.
    m_label->setBuddy(m_list);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_add, m_edit, m_delete}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_label, 0, 0);
    layout->addWidget(m_list, 1, 0);
    layout->addLayout(buttons, 1, 1);
    // The names keep the order the store lists them in; an item's text is the name later passed
    // back to the store.
    m_list->addItems(TextStyleStore(m_configIni).names());
    connect(m_add, &QPushButton::clicked, this, &TextStyleDialog::addStyle);
    connect(m_edit, &QPushButton::clicked, this, &TextStyleDialog::editStyle);
    connect(m_delete, &QPushButton::clicked, this, &TextStyleDialog::deleteStyle);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TextStyleDialog::editStyle);
    refreshTexts();
}

void TextStyleDialog::localize() {
    setWindowTitle(Text("lblStyle"));
    m_label->setText(Text("lblStyle"));
    m_delete->setText(Text("Btn_delete"));
    m_add->setText(Text("Btn_add"));
    m_edit->setText(Text("Btn_edit"));
    m_close->setText(Text("Btn_close"));
}

bool TextStyleDialog::chooseFont(FontDesc& font) {
    // font serves as both the starting format and the document font, so properties its format
    // leaves unset resolve to font's own values.
    const QTextCharFormat start = StyleFont::ToFormat(font);
    const QFont documentFont = font.toQFont();
    FontDialog dialog(this, m_prompter, start, {}, documentFont);
    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return false;
    // The dialog's changes are merged over the starting format, so properties the user left alone
    // keep font's values; FromFormat then keeps pitch, character set and, unless changed, the
    // colour from font.
    QTextCharFormat chosen = start;
    chosen.merge(dialog.changes());
    font = StyleFont::FromFormat(chosen, documentFont, font);
    return true;
}

bool TextStyleDialog::refuseName(const QString& name) {
    const char* reason = nullptr;
    // Each NameCheck case other than Fits sets a translation key for the warning; the name is
    // shown trimmed, as the store would keep it.
    switch (TextStyleStore(m_configIni).check(name)) {
        case TextStyleStore::NameCheck::Fits:
            return false;
        case TextStyleStore::NameCheck::Blank:
            reason = "StyleNameBlank";
            break;
        case TextStyleStore::NameCheck::Taken:
            reason = "StyleNameTaken";
            break;
        case TextStyleStore::NameCheck::BadLetter:
            reason = "StyleNameLetters";
            break;
    }
    m_prompter.message(this, Text("AddStyle"), FormatTranslation(Text(reason), {name.trimmed()}),
                       Prompter::Icon::Warning);
    return true;
}

void TextStyleDialog::addStyle() {
    const std::optional<QString> name =
        m_prompter.inputText(this, Text("AddStyle"), Text("StyleName"), QString());
    // A cancelled prompt or an empty answer ends silently; a name of only blanks reaches
    // refuseName and is warned about as Blank.
    if (!name || name->isEmpty() || refuseName(*name))
        return;
    // The font is asked for only after the name passes, and m_lastFont keeps the choice even if
    // the write then fails.
    if (!chooseFont(m_lastFont))
        return;
    try {
        TextStyleStore(m_configIni).add(*name, m_lastFont);
    } catch (const IniWriteError& error) {
        reportWriteFailure(QString::fromLocal8Bit(error.what()));
        return;
    }
    // The trimmed name matches the key the store wrote.
    m_list->addItem(name->trimmed());
}

void TextStyleDialog::editStyle() {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    // The style's description over the font shown last, as far as it reads.
    const QString described = TextStyleStore(m_configIni).fontText(item->text());
    try {
        // A description that fails part-way still leaves its earlier fields applied; the error is
        // dropped so that the dialog opens anyway.
        if (!described.isEmpty())
            StringToFont(described, m_lastFont);
    } catch (const FontStringError&) {
    }
    if (!chooseFont(m_lastFont))
        return;
    try {
        // The font is stored under the item's text; on a write failure the list stays unchanged,
        // since it holds only names.
        TextStyleStore(m_configIni).setFont(item->text(), m_lastFont);
    } catch (const IniWriteError& error) {
        reportWriteFailure(QString::fromLocal8Bit(error.what()));
    }
}

void TextStyleDialog::deleteStyle() {
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    // Nothing is removed unless the user confirms.
    if (!m_prompter.ask(this, Text("Confirm"), FormatTranslation(Text("DeleStyle"), {name}),
                        Prompter::Icon::Question))
        return;
    try {
        TextStyleStore(m_configIni).remove(name);
    } catch (const IniWriteError& error) {
        reportWriteFailure(QString::fromLocal8Bit(error.what()));
        return;
    }
    // Deleting the item takes it out of the list widget; this happens only after the store has
    // removed the name.
    delete item;
}

// The path is shown with native separators and given as the first argument, with reason as the
// second.
void TextStyleDialog::reportWriteFailure(const QString& reason) {
    m_prompter.message(
        this, Text("err_Title"),
        FormatTranslation(Text("ConfigWriteFail"), {QDir::toNativeSeparators(m_configIni), reason}),
        Prompter::Icon::Warning);
}
