/*
 * Lets the user pick one character by font, Unicode block and grid cell, or by typing its
 * hexadecimal code. The code field holds the result: clicking a cell writes its code there
 * (chooseCell), and typing a code selects its cell, switching to the block that holds it if needed
 * (followCode). showRange rebuilds the grid whenever the font or block changes, then calls
 * followCode to reselect the typed code. fillRanges rebuilds the block list when the Unicode box
 * is toggled. Signal blockers keep these handlers from setting one another off in loops.
 */
#include "editor/dialogs/SymbolDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Both bounds are inclusive.
struct CodeRange {
    const char* name;  // the Unicode block name
    char32_t first;
    char32_t last;
};

// Each entry's index is stored as item data in the block combo box. The first kSingleByteBlocks
// entries are the ones offered without Unicode.
constexpr CodeRange kBlocks[] = {
    {"Basic Latin", 0x20, 0x7F},
    {"Latin-1 Supplement", 0xA0, 0xFF},
    {"Latin Extended-A", 0x100, 0x17F},
    {"Latin Extended-B", 0x180, 0x24F},
    {"Spacing Modifier Letters", 0x2B0, 0x2FF},
    {"Greek and Coptic", 0x370, 0x3FF},
    {"Cyrillic", 0x400, 0x4FF},
    {"Hebrew", 0x590, 0x5FF},
    {"Arabic", 0x600, 0x6FF},
    {"Latin Extended Additional", 0x1E00, 0x1EFF},
    {"General Punctuation", 0x2000, 0x206F},
    {"Superscripts and Subscripts", 0x2070, 0x209F},
    {"Currency Symbols", 0x20A0, 0x20CF},
    {"Letterlike Symbols", 0x2100, 0x214F},
    {"Number Forms", 0x2150, 0x218F},
    {"Arrows", 0x2190, 0x21FF},
    {"Mathematical Operators", 0x2200, 0x22FF},
    {"Miscellaneous Technical", 0x2300, 0x23FF},
    {"Box Drawing", 0x2500, 0x257F},
    {"Block Elements", 0x2580, 0x259F},
    {"Geometric Shapes", 0x25A0, 0x25FF},
    {"Miscellaneous Symbols", 0x2600, 0x26FF},
    {"Dingbats", 0x2700, 0x27BF},
    {"Supplemental Arrows-A", 0x27F0, 0x27FF},
    {"Private Use Area", 0xE000, 0xE0FF},
    {"Alphabetic Presentation Forms", 0xFB00, 0xFB4F},
    {"Specials", 0xFFF0, 0xFFFD},
};

// Without Unicode only the single-byte characters are offered.
constexpr int kSingleByteBlocks = 2;
// Characters per grid row. A code's offset in its block gives the cell: offset 33 is row 2, column
// 1.
constexpr int kColumns = 16;

// Uppercase hexadecimal, padded to at least four digits: 0x41 gives "0041" and 0x1F600 gives
// "1F600".
QString codeText(char32_t code) {
    return QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

SymbolDialog::SymbolDialog(QWidget* parent)
    : EditorDialog(parent, "frmInsertSymbol"),
      m_fontLabel(new QLabel(this)),
      m_font(new QFontComboBox(this)),
      m_rangeLabel(new QLabel(this)),
      m_range(new QComboBox(this)),
      m_unicode(new QCheckBox(this)),
      m_grid(new QTableWidget(this)),
      m_codeLabel(new QLabel(this)),
      m_code(new QLineEdit(this)),
      m_chosen(new QLabel(this)) {
    m_font->setObjectName(QStringLiteral("cmbFont"));
    m_range->setObjectName(QStringLiteral("cmbCharset"));
    m_unicode->setObjectName(QStringLiteral("chkUnicode"));
    m_grid->setObjectName(QStringLiteral("grdChars"));
    m_code->setObjectName(QStringLiteral("edtCode"));
    m_chosen->setObjectName(QStringLiteral("lblCharCode"));
    m_fontLabel->setBuddy(m_font);
    m_rangeLabel->setBuddy(m_range);
    m_codeLabel->setBuddy(m_code);
    m_unicode->setChecked(true);
    // Allows up to six hex digits, enough for 10FFFF. character() rejects values that are still
    // out of range.
    m_code->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,6}")), m_code));

    m_grid->setColumnCount(kColumns);
    m_grid->horizontalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(30);
    m_grid->verticalHeader()->setDefaultSectionSize(30);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // 16 columns of 30 pixels plus 80 gives a minimum width of 560.
    m_grid->setMinimumSize(kColumns * 30 + 80, 260);

    auto* top = new QGridLayout;
    top->addWidget(m_fontLabel, 0, 0);
    top->addWidget(m_font, 0, 1);
    top->addWidget(m_unicode, 0, 2);
    top->addWidget(m_rangeLabel, 1, 0);
    top->addWidget(m_range, 1, 1, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_chosen, 1);
    bottom->addWidget(m_codeLabel);
    bottom->addWidget(m_code);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    layout->addWidget(makeOkCancelButtons());

    fillRanges();
    connect(m_font, &QFontComboBox::currentFontChanged, this, &SymbolDialog::showRange);
    connect(m_range, &QComboBox::currentIndexChanged, this, &SymbolDialog::showRange);
    connect(m_unicode, &QCheckBox::toggled, this, &SymbolDialog::fillRanges);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &SymbolDialog::chooseCell);
    // The first click of a double-click already selects the cell and writes its code, so accepting
    // leaves that code as the result.
    connect(m_grid, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);
    // textEdited fires only for user typing, not for setText, so chooseCell writing the field does
    // not lead back here.
    connect(m_code, &QLineEdit::textEdited, this, &SymbolDialog::followCode);
    showRange();
    refreshTexts();
}

void SymbolDialog::setFontFamily(const QString& family) {
    m_font->setCurrentFont(QFont(family));
}

QString SymbolDialog::fontFamily() const {
    return m_font->currentFont().family();
}

// An empty or unparsable text, 0, a surrogate such as D800 and anything above 10FFFF all give
// nullopt. "41" gives U+0041.
std::optional<char32_t> SymbolDialog::character() const {
    bool ok = false;
    const uint code = m_code->text().toUInt(&ok, 16);
    // Surrogate halves and codes beyond Unicode are no characters of their own.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return char32_t(code);
}

void SymbolDialog::fillRanges() {
    // Blocked so that clearing and refilling does not call showRange for each change; it is called
    // once below instead.
    const QSignalBlocker blocker(m_range);
    m_range->clear();
    // With Unicode on, all 27 blocks are listed; with it off, only the first two, covering 0x20 to
    // 0xFF.
    const int count = m_unicode->isChecked() ? int(std::size(kBlocks)) : kSingleByteBlocks;
    for (int i = 0; i < count; ++i) {
        const CodeRange& block = kBlocks[i];
        // For example, "Basic Latin (0020-007F)", carrying its index into kBlocks as data.
        m_range->addItem(
            QStringLiteral("%1 (%2-%3)")
                .arg(QLatin1String(block.name), codeText(block.first), codeText(block.last)),
            i);
    }
    m_range->setCurrentIndex(0);
    showRange();
    localize();
}

void SymbolDialog::showRange() {
    // currentData holds the index into kBlocks. An empty combo box gives an invalid value, which
    // reads as 0.
    const CodeRange& block = kBlocks[qMax(0, m_range->currentData().toInt())];
    QFont font = m_font->currentFont();
    font.setPointSize(14);
    const QFontMetrics metrics(font);
    // Basic Latin (0x20 to 0x7F) holds 96 codes, so it gets 6 rows. Specials (0xFFF0 to 0xFFFD)
    // holds 14, so it gets one row with two empty cells.
    const int count = int(block.last - block.first) + 1;
    // Blocked so that rebuilding the cells does not emit itemSelectionChanged and overwrite the
    // code field through chooseCell.
    const QSignalBlocker blocker(m_grid);
    m_grid->clearContents();
    m_grid->setRowCount((count + kColumns - 1) / kColumns);
    // Each row is headed by the code of its first character.
    QStringList rowCodes;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        rowCodes << codeText(block.first + char32_t(row * kColumns));
    m_grid->setVerticalHeaderLabels(rowCodes);
    for (int i = 0; i < count; ++i) {
        const char32_t code = block.first + char32_t(i);
        auto* cell = new QTableWidgetItem(QString::fromUcs4(&code, 1));
        cell->setFont(font);
        cell->setTextAlignment(Qt::AlignCenter);
        // chooseCell reads the code from here instead of from the cell text.
        cell->setData(Qt::UserRole, uint(code));
        cell->setToolTip(QStringLiteral("U+") + codeText(code));
        // A character the font lacks would show in another font: it is offered greyed.
        if (!metrics.inFontUcs4(uint(code)))
            cell->setForeground(Qt::gray);
        m_grid->setItem(i / kColumns, i % kColumns, cell);
    }
    // Reselects the typed code in the new grid, or clears the selection if the code lies outside
    // this block.
    followCode();
}

// With nothing selected, the field keeps its text and only the label is refreshed.
void SymbolDialog::chooseCell() {
    const QList<QTableWidgetItem*> chosen = m_grid->selectedItems();
    if (!chosen.isEmpty())
        m_code->setText(codeText(char32_t(chosen.first()->data(Qt::UserRole).toUInt())));
    localize();
}

// Selects the typed code in the grid, showing the range that holds it.
void SymbolDialog::followCode() {
    const std::optional<char32_t> code = character();
    const CodeRange& block = kBlocks[qMax(0, m_range->currentData().toInt())];
    // Typing 03A9 while Basic Latin is shown finds Greek and Coptic. Changing the index runs
    // showRange, which calls followCode again, now inside the block. A code in no listed block,
    // such as 0250, falls through and only clears the selection.
    if (code && (*code < block.first || *code > block.last)) {
        for (int i = 0; i < m_range->count(); ++i) {
            const CodeRange& other = kBlocks[m_range->itemData(i).toInt()];
            if (*code >= other.first && *code <= other.last) {
                m_range->setCurrentIndex(i);  // shows the range and comes back here
                return;
            }
        }
    }
    // Blocked so that selecting the cell does not run chooseCell, which would rewrite the field
    // while the user types, turning "41" into "0041".
    const QSignalBlocker blocker(m_grid);
    m_grid->clearSelection();
    if (code && *code >= block.first && *code <= block.last) {
        const int i = int(*code - block.first);
        m_grid->setCurrentCell(i / kColumns, i % kColumns);
        m_grid->scrollToItem(m_grid->item(i / kColumns, i % kColumns));
    }
    localize();
}

// Also called after every code or range change, to refresh the chosen-character line, such as the
// code text followed by "U+0041  A".
void SymbolDialog::localize() {
    setWindowTitle(Text("rvam_is_Title"));
    m_fontLabel->setText(Text("is_Font"));
    m_rangeLabel->setText(Text("is_Charset"));
    m_unicode->setText(Text("is_Unicode"));
    m_codeLabel->setText(Text("is_UCharCode"));
    const std::optional<char32_t> code = character();
    m_chosen->setText(
        code ? QStringLiteral("%1 U+%2  %3")
                   .arg(Text("is_CharCode"), codeText(*code), QString::fromUcs4(&*code, 1))
             : Text("is_NoChar"));
}
