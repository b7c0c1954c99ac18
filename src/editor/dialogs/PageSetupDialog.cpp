/*
 * Edits a copy of a PageSetup on two tabs: paper size, orientation and margins on one, and header,
 * footer and first page number on the other. The constructor builds both pages and fills each
 * control from the setup. setup() reads the controls back over a copy of the original, so fields
 * without controls keep their values. Margins are stored in millimetres but shown in inches when
 * the locale is not metric; marginMm() converts them back and returns the stored value untouched
 * for a margin the user left alone. The header and footer share one LineControls shape, built by
 * makeLineControls and labelled by LocalizeLine.
 */
#include "editor/dialogs/PageSetupDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/ui/Prompter.h"

namespace {

// Paper sizes offered in the size list, in this order. The setup's paper is appended when it is
// not among them.
constexpr QPageSize::PageSizeId kPapers[] = {
    QPageSize::A3,        QPageSize::A4,      QPageSize::A5,         QPageSize::A6,
    QPageSize::B4,        QPageSize::B5,      QPageSize::Letter,     QPageSize::Legal,
    QPageSize::Executive, QPageSize::Tabloid, QPageSize::EnvelopeDL, QPageSize::EnvelopeC5};
// Upper margin bound in millimetres; divided by kMmPerInch it gives about 3.94 when margins are
// shown in inches.
constexpr double kLargestMarginMm = 100.0;
constexpr double kMmPerInch = 25.4;
constexpr int kLargestFirstNumber = 99999;

// Sets a widget's object name and hands the widget back, so creating and naming fit in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Joins two Latin-1 pieces for an object name; for example, Prefixed("ed", "H") + "Text" gives
// "edHText".
QString Prefixed(const char* prefix, const char* name) {
    return QLatin1String(prefix) + QLatin1String(name);
}

}  // namespace

// Margins show in inches for any locale whose measurement system is not metric, such as either
// imperial system.
PageSetupDialog::PageSetupDialog(const PageSetup& setup, Prompter& prompter, QWidget* parent)
    : EditorDialog(parent, "PageSetup"),
      m_setup(setup),
      m_prompter(prompter),
      m_inches(QLocale().measurementSystem() != QLocale::MetricSystem) {
    m_tabs = Named(new QTabWidget(this), "pcPageSetup");
    m_tabs->addTab(makePaperPage(setup), QString());
    m_tabs->addTab(makeLinesPage(setup), QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(makeOkCancelButtons());
    // Both pages are built by now, so every widget that localize() labels exists.
    refreshTexts();
}

QWidget* PageSetupDialog::makePaperPage(const PageSetup& setup) {
    auto* page = new QWidget(m_tabs);
    m_paperBox = Named(new QGroupBox(page), "gbPaper");
    m_paper = Named(new QComboBox(m_paperBox), "cmbPaper");
    for (QPageSize::PageSizeId id : kPapers) m_paper->addItem(QPageSize::name(id), int(id));
    // A paper outside kPapers, or a Custom one, gets its own item with invalid data. setup() reads
    // that invalid data as "keep the setup's paper".
    if (m_paper->findData(int(setup.paper.id())) < 0 || setup.paper.id() == QPageSize::Custom)
        m_paper->addItem(setup.paper.name(), QVariant());  // the printer's own paper
    // Custom paper selects that appended item, which is the last one. A listed paper selects the
    // item whose data is its id.
    const int current = setup.paper.id() == QPageSize::Custom
                            ? m_paper->count() - 1
                            : m_paper->findData(int(setup.paper.id()));
    m_paper->setCurrentIndex(current);
    m_sizeLabel = new QLabel(m_paperBox);
    m_sizeLabel->setBuddy(m_paper);
    auto* paperLayout = new QFormLayout(m_paperBox);
    paperLayout->addRow(m_sizeLabel, m_paper);

    m_orientationBox = Named(new QGroupBox(page), "gbOrientation");
    m_portrait = Named(new QRadioButton(m_orientationBox), "rbPortrait");
    m_landscape = Named(new QRadioButton(m_orientationBox), "rbLandscape");
    (setup.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto* orientationLayout = new QHBoxLayout(m_orientationBox);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    m_marginsBox = Named(new QGroupBox(page), "gbMargins");
    auto* marginsLayout = new QFormLayout(m_marginsBox);
    const char* names[4] = {"seLeft", "seTop", "seRight", "seBottom"};
    const double values[4] = {setup.marginsMm.left(), setup.marginsMm.top(),
                              setup.marginsMm.right(), setup.marginsMm.bottom()};
    for (int side = 0; side < 4; ++side) {
        m_margins[side] = Named(new QDoubleSpinBox(m_marginsBox), names[side]);
        // Decimals and range are set before the value because a QDoubleSpinBox rounds a value to
        // its decimals and clamps it to its range. Its default top of 99.99 would otherwise cut a
        // 100 mm margin.
        m_margins[side]->setDecimals(m_inches ? 2 : 1);
        m_margins[side]->setSingleStep(m_inches ? 0.1 : 1);
        m_margins[side]->setRange(0, m_inches ? kLargestMarginMm / kMmPerInch : kLargestMarginMm);
        m_margins[side]->setValue(m_inches ? values[side] / kMmPerInch : values[side]);
        // The value read back is the rounded one: 25 mm in inches is 0.98425..., which is held
        // here as 0.98, so marginMm() can compare it exactly.
        m_shownMargins[side] = m_margins[side]->value();
        m_marginLabels[side] = new QLabel(m_marginsBox);
        m_marginLabels[side]->setBuddy(m_margins[side]);
        marginsLayout->addRow(m_marginLabels[side], m_margins[side]);
    }
    m_mirrorMargins = Named(new QCheckBox(m_marginsBox), "cbMirrorMargins");
    m_mirrorMargins->setChecked(setup.mirrorMargins);
    marginsLayout->addRow(QString(), m_mirrorMargins);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_paperBox);
    layout->addWidget(m_orientationBox);
    layout->addWidget(m_marginsBox);
    layout->addStretch();
    return page;
}

QWidget* PageSetupDialog::makeLinesPage(const PageSetup& setup) {
    auto* page = new QWidget(m_tabs);
    // Header and footer controls differ only in their group box, their object name prefix and the
    // line they start from.
    m_header.box = Named(new QGroupBox(page), "gbHeader");
    makeLineControls(m_header, "H", setup.header);
    m_footer.box = Named(new QGroupBox(page), "gbFooter");
    makeLineControls(m_footer, "F", setup.footer);

    m_numbersBox = Named(new QGroupBox(page), "gbPageNumbers");
    m_startFrom = Named(new QSpinBox(m_numbersBox), "seStartFrom");
    // QSpinBox clamps the stored number into 1..kLargestFirstNumber, so a stored 0 shows as 1.
    m_startFrom->setRange(1, kLargestFirstNumber);
    m_startFrom->setValue(setup.firstPageNumber);
    m_startLabel = new QLabel(m_numbersBox);
    m_startLabel->setBuddy(m_startFrom);
    auto* numbersLayout = new QFormLayout(m_numbersBox);
    numbersLayout->addRow(m_startLabel, m_startFrom);

    m_codes = Named(new QLabel(page), "lblCodes");
    m_codes->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_header.box);
    layout->addWidget(m_footer.box);
    layout->addWidget(m_numbersBox);
    layout->addWidget(m_codes);
    layout->addStretch();
    return page;
}

void PageSetupDialog::makeLineControls(LineControls& line, const char* prefix,
                                       const PageSetup::PageLine& from) {
    QGroupBox* box = line.box;
    line.text = new QLineEdit(from.text, box);
    line.text->setObjectName(Prefixed("ed", prefix) + QLatin1String("Text"));
    line.textLabel = new QLabel(box);
    line.textLabel->setBuddy(line.text);
    // Button ids are the Qt::Alignment values, so LineOf can cast checkedId() back to an
    // alignment.
    line.alignment = new QButtonGroup(box);
    // Creates one alignment radio button in the line's group and checks it only when the line's
    // alignment equals that value exactly.
    auto addAlignment = [&](QRadioButton*& button, const char* name, Qt::Alignment alignment) {
        button = new QRadioButton(box);
        button->setObjectName(Prefixed("rb", prefix) + QLatin1String(name));
        line.alignment->addButton(button, int(alignment));
        button->setChecked(from.alignment == alignment);
    };
    addAlignment(line.left, "Left", Qt::AlignLeft);
    addAlignment(line.center, "Center", Qt::AlignHCenter);
    addAlignment(line.right, "Right", Qt::AlignRight);
    // An alignment that matches none of the three, such as one with vertical flags added, leaves
    // nothing checked, so the centre button is checked instead.
    if (!line.alignment->checkedButton())
        line.center->setChecked(true);
    line.onFirstPage = new QCheckBox(box);
    line.onFirstPage->setObjectName(Prefixed("cb", prefix) + QLatin1String("OnFirstPage"));
    line.onFirstPage->setChecked(from.onFirstPage);
    // An empty font means no font has been chosen for this line; it stays empty until a font
    // dialog is accepted.
    line.font = from.font;
    line.fontButton = new QPushButton(box);
    line.fontButton->setObjectName(Prefixed("btn", prefix) + QLatin1String("Font"));
    // line refers to m_header or m_footer, members of this dialog, and the connection ends with
    // this dialog, so the reference holds for every click.
    connect(line.fontButton, &QPushButton::clicked, this, [this, &line] { chooseFont(line); });

    auto* alignments = new QHBoxLayout;
    alignments->addWidget(line.left);
    alignments->addWidget(line.center);
    alignments->addWidget(line.right);
    alignments->addStretch();
    auto* layout = new QFormLayout(box);
    layout->addRow(line.textLabel, line.text);
    layout->addRow(QString(), alignments);
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(line.onFirstPage);
    lastRow->addStretch();
    lastRow->addWidget(line.fontButton);
    layout->addRow(QString(), lastRow);
}

void PageSetupDialog::chooseFont(LineControls& line) {
    // The font dialog opens on the line's own font, or on the dialog's font when the line has none
    // yet; a dialog that is not accepted leaves line.font as it was.
    QFontDialog dialog(line.font.value_or(font()), this);
    if (m_prompter.runDialog(dialog) == QDialog::Accepted)
        line.font = dialog.currentFont();
}

PageSetup PageSetupDialog::setup() const {
    // Starts from the given setup so any field without a control carries over.
    PageSetup setup = m_setup;
    const QVariant paper = m_paper->currentData();
    // Invalid data marks the appended item for the setup's own paper, and in that case setup.paper
    // stays as given.
    if (paper.isValid())
        setup.paper = QPageSize(QPageSize::PageSizeId(paper.toInt()));
    setup.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    setup.marginsMm = QMarginsF(marginMm(0), marginMm(1), marginMm(2), marginMm(3));
    setup.mirrorMargins = m_mirrorMargins->isChecked();
    setup.header = LineOf(m_header);
    setup.footer = LineOf(m_footer);
    setup.firstPageNumber = m_startFrom->value();
    return setup;
}

// side indexes left, top, right and bottom, in the same order as m_margins.
double PageSetupDialog::marginMm(int side) const {
    const double shown = m_margins[side]->value();
    // A margin left as shown keeps its exact size, unrounded by the shown unit.
    if (shown == m_shownMargins[side]) {
        const QMarginsF& mm = m_setup.marginsMm;
        const double sides[4] = {mm.left(), mm.top(), mm.right(), mm.bottom()};
        return sides[side];
    }
    // A changed value is converted back; for example, 1.00 inch gives 25.4 mm.
    return m_inches ? shown * kMmPerInch : shown;
}

// Builds a PageLine from the controls alone, reading the alignment from the checked button's id
// and the font as last chosen.
PageSetup::PageLine PageSetupDialog::LineOf(const LineControls& line) {
    PageSetup::PageLine result;
    result.text = line.text->text();
    result.alignment = Qt::Alignment(line.alignment->checkedId());
    result.onFirstPage = line.onFirstPage->isChecked();
    result.font = line.font;
    return result;
}

void PageSetupDialog::localize() {
    setWindowTitle(Text("pg_Title"));
    m_tabs->setTabText(0, Text("pg_PageTab"));
    m_tabs->setTabText(1, Text("pg_HFTab"));
    m_paperBox->setTitle(Text("pg_Paper"));
    m_sizeLabel->setText(Text("pg_Size"));
    m_orientationBox->setTitle(Text("pg_Orientation"));
    m_portrait->setText(Text("pg_Portrait"));
    m_landscape->setText(Text("pg_Landscape"));
    // The margins title names the unit, which follows the choice the constructor made.
    m_marginsBox->setTitle(Text(m_inches ? "pg_MarginsInch" : "pg_MarginsMM"));
    const char* sides[4] = {"pg_Left", "pg_Top", "pg_Right", "pg_Bottom"};
    for (int side = 0; side < 4; ++side) m_marginLabels[side]->setText(Text(sides[side]));
    m_mirrorMargins->setText(Text("pg_MirrorMargins"));
    LocalizeLine(m_header, "pg_Header", "pg_HText", "pg_HLeft", "pg_HCenter", "pg_HRight",
                 "pg_HOnFirstPage", "pg_HFont");
    LocalizeLine(m_footer, "pg_Footer", "pg_FText", "pg_FLeft", "pg_FCenter", "pg_FRight",
                 "pg_FOnFirstPage", "pg_FFont");
    m_numbersBox->setTitle(Text("pg_PageNumbers"));
    m_startLabel->setText(Text("pg_StartFrom"));
    // A label without a buddy shows "&&" as typed.
    m_codes->setText(Text("pg_Codes").replace(QLatin1String("&&"), QLatin1String("&")));
}

// Sets every text of one header or footer line from the given translation keys.
void PageSetupDialog::LocalizeLine(const LineControls& line, const char* box, const char* textLabel,
                                   const char* left, const char* center, const char* right,
                                   const char* onFirstPage, const char* font) {
    line.box->setTitle(Text(box));
    line.textLabel->setText(Text(textLabel));
    line.left->setText(Text(left));
    line.center->setText(Text(center));
    line.right->setText(Text(right));
    line.onFirstPage->setText(Text(onFirstPage));
    line.fontButton->setText(Text(font));
}
