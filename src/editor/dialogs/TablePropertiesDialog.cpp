/*
 * Edits a table's format, one cell's format and a column width across three tabs. The constructor
 * keeps copies of the given formats, the starting column width and the starting cell color, and
 * builds the tabs from them. The owner reads the results through tableFormat, applyToCell,
 * columnWidthChanged and columnWidth. Colors are kept in QColor members, where an invalid color
 * means none; the color and clear buttons change them through pointers, and showColors repaints
 * the buttons. tableFormat writes every table field shown, while applyToCell changes only what
 * differs from the starting cell.
 */
#include "editor/dialogs/TablePropertiesDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "config/ui/Prompter.h"

namespace {

// Values match the item order of the width unit combo box.
enum WidthUnit { AutoWidth, PercentWidth, PixelWidth };

// Same order as the vertical alignment combo items filled in localize. AlignNormal is last and
// stands for the default.
constexpr QTextCharFormat::VerticalAlignment kAlignments[] = {
    QTextCharFormat::AlignTop, QTextCharFormat::AlignMiddle, QTextCharFormat::AlignBottom,
    QTextCharFormat::AlignNormal};

// The border types offered; a table drawn in another Qt style keeps it until one is chosen.
constexpr QTextFrameFormat::BorderStyle kBorderStyles[] = {QTextFrameFormat::BorderStyle_None,
                                                           QTextFrameFormat::BorderStyle_Solid,
                                                           QTextFrameFormat::BorderStyle_Double};

// Indexed by the table alignment combo box: left, center, right.
constexpr Qt::Alignment kTableAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

// Zero decimals, so lengths are whole numbers from 0 to maximum.
QDoubleSpinBox* makeLength(QWidget* parent, const char* name, double maximum, double value) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setDecimals(0);
    spin->setRange(0, maximum);
    spin->setValue(value);
    return spin;
}

// A label text without the trailing dots of a text made for a button.
QString labelText(const QString& text) {
    QString label = text;
    while (label.endsWith(QLatin1Char('.'))) label.chop(1);
    return label.endsWith(QLatin1Char(':')) ? label : label + QLatin1Char(':');
}

// Existing items are renamed in place, so a language change keeps the items and the chosen index.
// The constructor creates the items with empty texts, and localize names them. A saved index of -1
// is not restored, so an empty selection stays empty.
void fillCombo(QComboBox* combo, const QStringList& texts) {
    const int current = combo->currentIndex();
    for (int i = 0; i < texts.size(); ++i) {
        // A list shows no mnemonics.
        const QString item = QString(texts.at(i)).remove(QLatin1Char('&'));
        if (i < combo->count())
            combo->setItemText(i, item);
        else
            combo->addItem(item);
    }
    if (current >= 0)
        combo->setCurrentIndex(current);
}

// A brush with no style gives an invalid color, which this dialog treats as no color.
QColor colorOf(const QBrush& brush) {
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

}  // namespace

TablePropertiesDialog::TablePropertiesDialog(QWidget* parent, Prompter& prompter,
                                             const QTextTableFormat& table,
                                             const QTextTableCellFormat& cell, int columnWidth)
    : EditorDialog(parent, "TablePropertiesDialog"),
      m_prompter(prompter),
      m_table(table),
      m_cell(cell),
      m_initialColumnWidth(columnWidth),
      m_tableColor(colorOf(table.background())),
      m_borderColor(colorOf(table.borderBrush())),
      m_cellColor(colorOf(cell.background())),
      m_initialCellColor(m_cellColor) {
    // A table without a border color starts from dark gray, which tableFormat then writes back.
    if (!m_borderColor.isValid())
        m_borderColor = QColor(Qt::darkGray);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeTableTab(), QString());
    m_tabs->addTab(makeRowsTab(), QString());
    m_tabs->addTab(makeCellsTab(), QString());
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_tabs);
    page->addWidget(makeOkCancelButtons());
    showColors();
    refreshTexts();
}

// The lambda keeps the pointer to one of this dialog's color members, so the button edits that
// member.
QPushButton* TablePropertiesDialog::makeColorButton(const char* name, QColor* color) {
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(60);
    connect(button, &QPushButton::clicked, this, [this, color] { chooseColor(color); });
    return button;
}

// Setting an invalid color means transparent: tableFormat clears the table background for it, and
// applyToCell clears the cell background.
QToolButton* TablePropertiesDialog::makeClearButton(const char* name, QColor* color) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    connect(button, &QToolButton::clicked, this, [this, color] {
        *color = QColor();
        showColors();
    });
    return button;
}

QWidget* TablePropertiesDialog::makeTableTab() {
    auto* tab = new QWidget(this);
    const QTextLength width = m_table.width();
    m_width = makeLength(tab, "spinTableWidth", 100000, width.rawValue());
    m_widthUnit = new QComboBox(tab);
    m_widthUnit->setObjectName(QStringLiteral("comboWidthUnit"));
    fillCombo(m_widthUnit, {QString(), QString(), QString()});
    // Any width type other than percentage or fixed, such as a variable length, shows as
    // automatic.
    m_widthUnit->setCurrentIndex(width.type() == QTextLength::PercentageLength ? PercentWidth
                                 : width.type() == QTextLength::FixedLength    ? PixelWidth
                                                                               : AutoWidth);
    m_align = new QComboBox(tab);
    m_align->setObjectName(QStringLiteral("comboTableAlign"));
    fillCombo(m_align, {QString(), QString(), QString()});
    // For example, AlignRight | AlignVCenter masks to AlignRight and selects index 2. Justified or
    // unset alignment falls to left.
    const Qt::Alignment horizontal = m_table.alignment() & Qt::AlignHorizontal_Mask;
    m_align->setCurrentIndex(horizontal & Qt::AlignHCenter ? 1
                             : horizontal & Qt::AlignRight ? 2
                                                           : 0);
    m_tableColorButton = makeColorButton("btnTableColor", &m_tableColor);
    m_tableColorClear = makeClearButton("btnTableColorNone", &m_tableColor);
    m_border = makeLength(tab, "spinTableBorder", 20, m_table.border());
    m_borderStyle = new QComboBox(tab);
    m_borderStyle->setObjectName(QStringLiteral("comboBorderStyle"));
    fillCombo(m_borderStyle, {QString(), QString(), QString()});
    // A style not in kBorderStyles, such as dotted, gives -1. The combo box then shows nothing,
    // and tableFormat keeps that style until another is chosen.
    const auto style =
        std::find(std::begin(kBorderStyles), std::end(kBorderStyles), m_table.borderStyle());
    m_initialBorderStyle =
        style == std::end(kBorderStyles) ? -1 : int(style - std::begin(kBorderStyles));
    m_borderStyle->setCurrentIndex(m_initialBorderStyle);
    m_borderColorButton = makeColorButton("btnBorderColor", &m_borderColor);
    m_padding = makeLength(tab, "spinCellPadding", 100, m_table.cellPadding());
    m_spacing = makeLength(tab, "spinCellSpacing", 100, m_table.cellSpacing());

    m_widthLabel = new QLabel(tab);
    m_alignLabel = new QLabel(tab);
    m_tableColorLabel = new QLabel(tab);
    m_borderLabel = new QLabel(tab);
    m_borderColorLabel = new QLabel(tab);
    m_borderStyleLabel = new QLabel(tab);
    m_paddingLabel = new QLabel(tab);
    m_spacingLabel = new QLabel(tab);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(m_width);
    widthRow->addWidget(m_widthUnit);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(m_tableColorButton);
    colorRow->addWidget(m_tableColorClear);
    auto* form = new QFormLayout(tab);
    form->addRow(m_widthLabel, widthRow);
    form->addRow(m_alignLabel, m_align);
    form->addRow(m_tableColorLabel, colorRow);
    form->addRow(m_borderLabel, m_border);
    form->addRow(m_borderStyleLabel, m_borderStyle);
    form->addRow(m_borderColorLabel, m_borderColorButton);
    form->addRow(m_paddingLabel, m_padding);
    form->addRow(m_spacingLabel, m_spacing);
    m_widthLabel->setBuddy(m_width);
    m_alignLabel->setBuddy(m_align);
    m_borderLabel->setBuddy(m_border);
    m_paddingLabel->setBuddy(m_padding);
    m_spacingLabel->setBuddy(m_spacing);
    m_tableColorLabel->setBuddy(m_tableColorButton);
    m_borderStyleLabel->setBuddy(m_borderStyle);
    m_borderColorLabel->setBuddy(m_borderColorButton);
    return tab;
}

QWidget* TablePropertiesDialog::makeRowsTab() {
    auto* tab = new QWidget(this);
    m_headingRows = new QSpinBox(tab);
    m_headingRows->setObjectName(QStringLiteral("spinHeadingRows"));
    m_headingRows->setRange(0, 999);
    // The heading row count comes from the table format, so zero means no repeated heading rows.
    m_headingRows->setValue(m_table.headerRowCount());
    m_headingRowsLabel = new QLabel(tab);
    m_headingRowsLabel->setBuddy(m_headingRows);
    m_headingRowsTip = new QLabel(tab);
    m_headingRowsTip->setWordWrap(true);
    auto* form = new QFormLayout(tab);
    form->addRow(m_headingRowsLabel, m_headingRows);
    form->addRow(m_headingRowsTip);
    return tab;
}

QWidget* TablePropertiesDialog::makeCellsTab() {
    auto* tab = new QWidget(this);
    m_cellColorButton = makeColorButton("btnCellColor", &m_cellColor);
    m_cellColorClear = makeClearButton("btnCellColorNone", &m_cellColor);
    m_valignBox = new QGroupBox(tab);
    m_valign = new QComboBox(m_valignBox);
    m_valign->setObjectName(QStringLiteral("comboCellVAlign"));
    fillCombo(m_valign, {QString(), QString(), QString(), QString()});
    // A vertical alignment not found gives 4, which the next line maps to index 3, the default.
    const int current =
        int(std::find(std::begin(kAlignments), std::end(kAlignments), m_cell.verticalAlignment()) -
            std::begin(kAlignments));
    m_valign->setCurrentIndex(current < 4 ? current : 3);
    auto* valignRow = new QVBoxLayout(m_valignBox);
    valignRow->addWidget(m_valign);
    m_cellWidth = new QSpinBox(tab);
    m_cellWidth->setObjectName(QStringLiteral("spinCellWidth"));
    m_cellWidth->setRange(0, 10000);
    // 0 is the minimum, so it shows as the "Auto" special text set in localize.
    m_cellWidth->setValue(m_initialColumnWidth);
    m_cellColorLabel = new QLabel(tab);
    m_cellWidthLabel = new QLabel(tab);
    m_cellWidthLabel->setBuddy(m_cellWidth);
    m_cellColorLabel->setBuddy(m_cellColorButton);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(m_cellColorButton);
    colorRow->addWidget(m_cellColorClear);
    auto* form = new QFormLayout(tab);
    form->addRow(m_cellColorLabel, colorRow);
    form->addRow(m_cellWidthLabel, m_cellWidth);
    form->addRow(m_valignBox);
    return tab;
}

void TablePropertiesDialog::chooseColor(QColor* color) {
    // The color dialog starts from white when no color is set. Cancelling leaves the color
    // unchanged.
    QColorDialog dialog(color->isValid() ? *color : QColor(Qt::white), this);
    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    *color = dialog.currentColor();
    showColors();
}

// An invalid color clears the style sheet, so the button returns to its normal look.
void TablePropertiesDialog::showColors() {
    const auto show = [](QPushButton* button, const QColor& color) {
        button->setStyleSheet(color.isValid()
                                  ? QStringLiteral("background-color: %1;").arg(color.name())
                                  : QString());
    };
    show(m_tableColorButton, m_tableColor);
    show(m_borderColorButton, m_borderColor);
    show(m_cellColorButton, m_cellColor);
}

// Lets the owner preset the table color after construction, and repaints the buttons.
void TablePropertiesDialog::setTableColor(const QColor& color) {
    m_tableColor = color;
    showColors();
}

// Also updates only m_cellColor and not m_initialCellColor, so applyToCell writes this color if it
// differs from the cell's starting background.
void TablePropertiesDialog::setCellColor(const QColor& color) {
    m_cellColor = color;
    showColors();
}

// Starts from a copy of the given format, so properties this dialog does not show are kept. For
// example, 80 with Percent gives a width of 80 %.
QTextTableFormat TablePropertiesDialog::tableFormat() const {
    QTextTableFormat format = m_table;
    switch (m_widthUnit->currentIndex()) {
        case PercentWidth:
            format.setWidth(QTextLength(QTextLength::PercentageLength, m_width->value()));
            break;
        case PixelWidth:
            format.setWidth(QTextLength(QTextLength::FixedLength, m_width->value()));
            break;
        default:
            // The automatic choice removes the width property, leaving the table to size itself.
            format.clearProperty(QTextFormat::FrameWidth);
    }
    // qBound maps a missing selection (-1) to left.
    format.setAlignment(kTableAlignments[qBound(0, m_align->currentIndex(), 2)]);
    if (m_tableColor.isValid())
        format.setBackground(m_tableColor);
    else
        format.clearBackground();
    format.setBorder(m_border->value());
    const int style = m_borderStyle->currentIndex();
    // Only a changed choice overwrites the style. If the choice is unchanged and the table's style
    // was None, a border width above 0 turns the style to solid, so a width of 2 shows a line.
    if (style >= 0 && style != m_initialBorderStyle)
        format.setBorderStyle(kBorderStyles[style]);
    else if (m_border->value() > 0 && m_table.borderStyle() == QTextFrameFormat::BorderStyle_None)
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);  // a width asks to be seen
    // Always written, so a table that had no border brush gets the dark gray default.
    format.setBorderBrush(m_borderColor);
    format.setCellPadding(m_padding->value());
    format.setCellSpacing(m_spacing->value());
    format.setHeaderRowCount(m_headingRows->value());
    return format;
}

// Writes only what changed since construction, so a format shared by several cells keeps each
// cell's own values elsewhere. Choosing the default alignment removes the property instead of
// storing AlignNormal.
void TablePropertiesDialog::applyToCell(QTextTableCellFormat& format) const {
    if (m_cellColor != m_initialCellColor) {
        if (m_cellColor.isValid())
            format.setBackground(m_cellColor);
        else
            format.clearBackground();
    }
    const QTextCharFormat::VerticalAlignment alignment =
        kAlignments[qBound(0, m_valign->currentIndex(), 3)];
    if (alignment != m_cell.verticalAlignment()) {
        if (alignment == QTextCharFormat::AlignNormal)
            format.clearProperty(QTextFormat::TextVerticalAlignment);
        else
            format.setVerticalAlignment(alignment);
    }
}

// The owner can skip resizing the column when the width is untouched.
bool TablePropertiesDialog::columnWidthChanged() const {
    return m_cellWidth->value() != m_initialColumnWidth;
}

int TablePropertiesDialog::columnWidth() const {
    return m_cellWidth->value();
}

// The combo boxes are refilled in place, so their selections survive a language change.
void TablePropertiesDialog::localize() {
    setWindowTitle(Text("ip_Title"));
    m_tabs->setTabText(0, Text("ip_TableTab"));
    m_tabs->setTabText(1, Text("ip_RowsTab"));
    m_tabs->setTabText(2, Text("ip_CellsTab"));
    m_widthLabel->setText(Text("ip_TableWidth"));
    fillCombo(m_widthUnit, {Text("cl_Auto"), Text("Percents"), Text("Pixels")});
    m_alignLabel->setText(labelText(Text("par_Alignment")));
    fillCombo(m_align, {Text("par_AlLeft"), Text("par_AlCenter"), Text("par_AlRight")});
    m_tableColorLabel->setText(Text("ip_TableColor"));
    m_tableColorClear->setText(Text("cl_Transparent"));
    m_borderLabel->setText(labelText(Text("ip_TableBorder")));
    m_borderStyleLabel->setText(labelText(Text("pbb_BorderType")));
    fillCombo(m_borderStyle, {Text("pbb_BTNone"), Text("pbb_BTSingle"), Text("pbb_BTDouble")});
    m_borderColorLabel->setText(Text("ip_CellBorderColor"));
    m_paddingLabel->setText(Text("ip_CellPadding"));
    m_spacingLabel->setText(labelText(Text("ip_CellSpacing")));
    m_headingRowsLabel->setText(Text("ip_HeadingRows"));
    m_headingRowsTip->setText(Text("ip_HeadingRowsTip"));
    m_headingRows->setToolTip(Text("ip_HeadingRowsTip"));
    m_cellColorLabel->setText(Text("ip_CellFillColor"));
    m_cellColorClear->setText(Text("cl_Transparent"));
    m_valignBox->setTitle(Text("ip_VAlign"));
    fillCombo(m_valign,
              {Text("ip_VATop"), Text("ip_VACenter"), Text("ip_VABottom"), Text("ip_VADefault")});
    m_cellWidthLabel->setText(Text("ip_CellBestWidth"));
    m_cellWidth->setSpecialValueText(Text("cl_Auto"));
    m_cellWidth->setSuffix(QLatin1Char(' ') + Text("Pixels"));
}
