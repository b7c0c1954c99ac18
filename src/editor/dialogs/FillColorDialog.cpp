/*
 * A fill-colour picker. A grid of palette swatches, a "none" button and the standard colour dialog
 * all feed setColor, which stores m_color and presses the matching swatch. A combo box chooses the
 * target, and each item's data is a Target value; the cell and table items exist only when
 * inTable. Padding is shown only in a table and enabled only for the cell and table targets.
 * changedPadding reports it only when it moved from the value given to setPadding.
 */
#include "editor/dialogs/FillColorDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/ColorPrompt.h"

namespace {

constexpr int kColumns = 8;

QList<QColor> standardColors() {
    QList<QColor> colors;
    for (const char* name :
         {"#000000", "#808080", "#800000", "#808000", "#008000", "#008080", "#000080", "#800080",
          "#ffffff", "#c0c0c0", "#ff0000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#ff00ff",
          "#fff2cc", "#fce4d6", "#e2efda", "#ddebf7", "#ede7f6", "#f2f2f2", "#ffe699", "#bdd7ee"})
        colors.append(QColor(QLatin1String(name)));
    return colors;
}

}  // namespace

FillColorDialog::FillColorDialog(const QColor& initial, bool inTable, Prompter& prompter,
                                 QWidget* parent)
    : EditorDialog(parent, "FillColorDialog"), m_prompter(prompter), m_palette(standardColors()) {
    m_prompt = new QLabel(this);
    m_swatches = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < m_palette.size(); ++i) {
        auto* swatch = new QPushButton(this);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
        swatch->setCheckable(true);
        swatch->setFixedSize(24, 24);
        QPixmap sample(16, 16);
        sample.fill(m_palette[i]);
        swatch->setIcon(QIcon(sample));
        swatch->setToolTip(m_palette[i].name());
        m_swatches->addButton(swatch, i);
        // Swatch i goes to row i / kColumns and column i % kColumns, so index 10 lands in row 1,
        // column 2 and the 24 colours fill three rows.
        grid->addWidget(swatch, i / kColumns, i % kColumns);
    }
    connect(m_swatches, &QButtonGroup::idClicked, this,
            [this](int id) { setColor(m_palette.value(id)); });
    m_noColor = new QPushButton(this);
    m_noColor->setObjectName(QStringLiteral("noColor"));
    connect(m_noColor, &QPushButton::clicked, this, [this] { setColor(QColor()); });
    m_moreColors = new QPushButton(this);
    m_moreColors->setObjectName(QStringLiteral("moreColors"));
    connect(m_moreColors, &QPushButton::clicked, this, &FillColorDialog::chooseMoreColors);

    m_applyToLabel = new QLabel(this);
    m_applyTo = new QComboBox(this);
    m_applyTo->setObjectName(QStringLiteral("applyTo"));
    m_applyToLabel->setBuddy(m_applyTo);
    // Items run from Text up to Table, or only up to Paragraph outside a table, and each holds its
    // enum value as data, so an item's index equals its value. Inside a table there are four items
    // and the combo starts on Cell at index 2.
    const int targets = inTable ? Table : Paragraph;
    for (int target = Text; target <= targets; ++target) m_applyTo->addItem(QString(), target);
    m_applyTo->setCurrentIndex(inTable ? Cell : Paragraph);

    m_paddingLabel = new QLabel(this);
    m_padding = new QDoubleSpinBox(this);
    m_padding->setObjectName(QStringLiteral("padding"));
    m_padding->setRange(0, 200);
    m_padding->setDecimals(1);
    m_padding->setSuffix(QStringLiteral(" pt"));
    m_paddingLabel->setBuddy(m_padding);
    const auto enablePadding = [this] {
        const bool cells = target() == Cell || target() == Table;
        m_padding->setEnabled(cells);
        m_paddingLabel->setEnabled(cells);
    };
    connect(m_applyTo, &QComboBox::currentIndexChanged, this, enablePadding);
    enablePadding();
    // Outside a table the padding widgets are hidden altogether, in addition to being disabled for
    // the Text and Paragraph targets.
    m_paddingLabel->setVisible(inTable);
    m_padding->setVisible(inTable);

    auto* colorButtons = new QHBoxLayout;
    colorButtons->addWidget(m_noColor);
    colorButtons->addWidget(m_moreColors);
    auto* applyTo = new QHBoxLayout;
    applyTo->addWidget(m_applyToLabel);
    applyTo->addWidget(m_applyTo, 1);
    applyTo->addWidget(m_paddingLabel);
    applyTo->addWidget(m_padding);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addLayout(grid);
    layout->addLayout(colorButtons);
    layout->addLayout(applyTo);
    layout->addWidget(makeOkCancelButtons());
    setColor(initial);
    refreshTexts();
}

FillColorDialog::Target FillColorDialog::target() const {
    return Target(m_applyTo->currentData().toInt());
}

void FillColorDialog::setColor(const QColor& color) {
    m_color = color;
    // indexOf matches exactly, so a colour outside the palette gives -1, as an invalid colour
    // does, and no swatch ends up pressed.
    const int index = color.isValid() ? int(m_palette.indexOf(color)) : -1;
    // No swatch stays pressed for a colour outside the palette.
    m_swatches->setExclusive(false);
    for (QAbstractButton* swatch : m_swatches->buttons())
        swatch->setChecked(m_swatches->id(swatch) == index);
    m_swatches->setExclusive(true);
}

void FillColorDialog::setPadding(double padding) {
    m_padding->setValue(padding);
    // The spin box's value is read back instead of using the argument, so a value clamped to 0–200
    // or rounded to one decimal still compares equal later. For example, setPadding(3.14) stores
    // 3.1.
    m_initialPadding = m_padding->value();
}

std::optional<double> FillColorDialog::changedPadding() const {
    if ((target() != Cell && target() != Table) || m_padding->value() == m_initialPadding)
        return std::nullopt;
    return m_padding->value();
}

void FillColorDialog::localize() {
    setWindowTitle(EditorDialog::Text("fillc_Title"));
    m_prompt->setText(EditorDialog::Text("fillc_PleaseSelect"));
    m_noColor->setText(EditorDialog::Text("lg_None"));
    m_moreColors->setText(EditorDialog::Text("fillc_MoreColors"));
    m_applyToLabel->setText(EditorDialog::Text("fillc_ApplyTo"));
    // The pack's caption is a button's ("Padding..."): here it labels the field.
    QString padding = EditorDialog::Text("fillc_Padding");
    if (padding.endsWith(QLatin1String("...")))
        padding.chop(3);
    // The colon is added only to a non-empty caption, so a missing translation leaves the label
    // blank, while "Padding..." becomes "Padding:".
    m_paddingLabel->setText(padding.isEmpty() ? padding : padding + QLatin1Char(':'));
    const char* keys[] = {"fillc_Text", "fillc_Paragraph", "fillc_Cell", "fillc_Table"};
    // The keys follow the Target order, and the loop stops at the combo's count, so outside a
    // table only the first two keys are used.
    for (int i = 0; i < m_applyTo->count(); ++i)
        m_applyTo->setItemText(i, EditorDialog::Text(keys[i]));
}

void FillColorDialog::chooseMoreColors() {
    // A cancelled prompt or an invalid colour leaves the current colour as it was.
    if (const auto chosen = PromptColor(m_prompter, this, m_color))
        setColor(*chosen);
}
