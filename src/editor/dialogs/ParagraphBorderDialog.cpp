/*
 * Edits a paragraph's border and background as a QTextFrameFormat and shows a live preview. The
 * constructor builds the border and background tabs and a read-only sample, then loads the type,
 * colour, width, padding, offset and fill from the given format. After that it connects the type
 * buttons and the three measure boxes to updatePreview(). The colours live in m_borderColor and
 * m_fillColor; each colour setter goes through showColors(), which repaints the swatches and
 * rebuilds the preview. frameFormat() turns the controls into a format over a copy of the base,
 * and updatePreview() renders that format in the sample document.
 */
#include "editor/dialogs/ParagraphBorderDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>

#include "documents/ParagraphProperties.h"
#include "documents/SelfContainedDocument.h"
#include "editor/dialogs/ColorPrompt.h"

namespace {

// Point measure with one decimal, from 0 to maximum; a caller may raise the minimum afterwards, as
// the width box does.
QDoubleSpinBox* measureBox(QWidget* parent, const char* name, double maximum) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" pt"));
    return box;
}

// Qt draws no triple or thick-thin lines: these types take the nearest style Qt has.
QTextFrameFormat::BorderStyle styleOf(ParagraphBorderDialog::BorderType type) {
    switch (type) {
        case ParagraphBorderDialog::Single:
            return QTextFrameFormat::BorderStyle_Solid;
        case ParagraphBorderDialog::Double:
        case ParagraphBorderDialog::Triple:
            return QTextFrameFormat::BorderStyle_Double;
        case ParagraphBorderDialog::ThickInside:
            return QTextFrameFormat::BorderStyle_Inset;
        case ParagraphBorderDialog::ThickOutside:
            return QTextFrameFormat::BorderStyle_Outset;
        case ParagraphBorderDialog::NoBorder:
            break;
    }
    // NoBorder ends here, as does any value outside the named cases.
    return QTextFrameFormat::BorderStyle_None;
}

// A menu-free label for a button whose translation ends in an ellipsis.
QString withoutEllipsis(QString text) {
    // "Padding..." and "Padding…" both become "Padding:"; a text without an ellipsis just gains
    // the colon.
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    else if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text + QLatin1Char(':');
}

}  // namespace

ParagraphBorderDialog::ParagraphBorderDialog(const QTextFrameFormat& format, Prompter& prompter,
                                             QWidget* parent)
    : EditorDialog(parent, "ParagraphBorderDialog"), m_prompter(prompter), m_base(format) {
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeBorderPage(), QString());
    m_tabs->addTab(makeBackgroundPage(), QString());
    m_sampleBox = new QGroupBox(this);
    m_sample = new QTextEdit(m_sampleBox);
    m_sample->setDocument(new SelfContainedDocument(m_sample));
    // The sample is display only: it is read-only and never takes focus, so it stays out of
    // keyboard navigation.
    m_sample->setReadOnly(true);
    m_sample->setFocusPolicy(Qt::NoFocus);
    m_sample->setMinimumHeight(110);
    (new QVBoxLayout(m_sampleBox))->addWidget(m_sample);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_sampleBox);
    layout->addWidget(makeOkCancelButtons());

    // The stored type property decides the checked button, rather than the border style, because
    // Double and Triple both map to BorderStyle_Double. A value outside NoBorder..ThickOutside
    // checks NoBorder.
    const int type = format.intProperty(ParagraphProperties::BorderType);
    m_type->button(type >= NoBorder && type <= ThickOutside ? type : NoBorder)->setChecked(true);
    m_borderColor = format.borderBrush().color();
    // A format with no border brush shows black.
    if (format.borderBrush().style() == Qt::NoBrush)
        m_borderColor = Qt::black;
    // No stored border, or a border of 0 as frameFormat writes for NoBorder, shows 1 pt, so
    // switching from no border to a line starts at a visible width.
    m_width->setValue(format.hasProperty(QTextFormat::FrameBorder) && format.border() > 0
                          ? format.border()
                          : 1.0);
    m_padding->setValue(format.padding());
    m_offset->setValue(format.margin());
    // Without a background brush m_fillColor stays an invalid QColor, which this dialog treats as
    // no fill throughout.
    if (format.background().style() != Qt::NoBrush)
        m_fillColor = format.background().color();
    // Paints both swatches and builds the first preview, since a type is already checked.
    showColors();
    // Connected only after the initial values are set, so loading those values triggers no preview
    // rebuilds.
    connect(m_type, &QButtonGroup::idToggled, this, &ParagraphBorderDialog::updatePreview);
    for (QDoubleSpinBox* box : {m_width, m_padding, m_offset})
        connect(box, &QDoubleSpinBox::valueChanged, this, &ParagraphBorderDialog::updatePreview);
    refreshTexts();
}

QWidget* ParagraphBorderDialog::makeBorderPage() {
    auto* page = new QWidget(this);
    m_typeBox = new QGroupBox(page);
    m_type = new QButtonGroup(m_typeBox);
    auto* types = new QVBoxLayout(m_typeBox);
    const char* names[] = {"borderNone",   "borderSingle",      "borderDouble",
                           "borderTriple", "borderThickInside", "borderThickOutside"};
    // Button ids are the BorderType values, and names[type] relies on the array following the enum
    // order from NoBorder up.
    for (int type = NoBorder; type <= ThickOutside; ++type) {
        auto* button = new QRadioButton(m_typeBox);
        button->setObjectName(QLatin1String(names[type]));
        m_type->addButton(button, type);
        types->addWidget(button);
    }

    m_settingsBox = new QGroupBox(page);
    m_colorLabel = new QLabel(m_settingsBox);
    m_colorButton = new QPushButton(m_settingsBox);
    m_colorButton->setObjectName(QStringLiteral("borderColor"));
    m_colorLabel->setBuddy(m_colorButton);
    connect(m_colorButton, &QPushButton::clicked, this, &ParagraphBorderDialog::chooseBorderColor);
    m_widthLabel = new QLabel(m_settingsBox);
    m_width = measureBox(m_settingsBox, "borderWidth", 20);
    // Raises the minimum above measureBox's 0, so a drawn border is at least 0.5 pt wide.
    m_width->setMinimum(0.5);
    m_widthLabel->setBuddy(m_width);
    auto* settings = new QFormLayout(m_settingsBox);
    settings->addRow(m_colorLabel, m_colorButton);
    settings->addRow(m_widthLabel, m_width);

    m_offsetsBox = new QGroupBox(page);
    m_paddingLabel = new QLabel(m_offsetsBox);
    m_padding = measureBox(m_offsetsBox, "padding", 200);
    m_paddingLabel->setBuddy(m_padding);
    m_offsetLabel = new QLabel(m_offsetsBox);
    m_offset = measureBox(m_offsetsBox, "offset", 200);
    m_offsetLabel->setBuddy(m_offset);
    auto* offsets = new QFormLayout(m_offsetsBox);
    offsets->addRow(m_paddingLabel, m_padding);
    offsets->addRow(m_offsetLabel, m_offset);

    auto* right = new QVBoxLayout;
    right->addWidget(m_settingsBox);
    right->addWidget(m_offsetsBox);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_typeBox);
    layout->addLayout(right);
    return page;
}

QWidget* ParagraphBorderDialog::makeBackgroundPage() {
    auto* page = new QWidget(this);
    m_fillBox = new QGroupBox(page);
    m_fillSwatch = new QLabel(m_fillBox);
    m_fillSwatch->setMinimumSize(48, 24);
    m_fillSwatch->setFrameShape(QFrame::Box);
    // Lets the label paint its palette's Window colour, which showColors sets to the fill colour.
    m_fillSwatch->setAutoFillBackground(true);
    m_fillButton = new QPushButton(m_fillBox);
    m_fillButton->setObjectName(QStringLiteral("fillColor"));
    m_noFillButton = new QPushButton(m_fillBox);
    m_noFillButton->setObjectName(QStringLiteral("noFill"));
    connect(m_fillButton, &QPushButton::clicked, this, &ParagraphBorderDialog::chooseFillColor);
    // No fill stores an invalid colour, the same state as a format without a background.
    connect(m_noFillButton, &QPushButton::clicked, this, [this] { setFillColor(QColor()); });
    auto* fill = new QHBoxLayout(m_fillBox);
    fill->addWidget(m_fillSwatch);
    fill->addWidget(m_fillButton);
    fill->addWidget(m_noFillButton);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_fillBox);
    layout->addStretch();
    return page;
}

void ParagraphBorderDialog::localize() {
    setWindowTitle(Text("pbb_Title"));
    m_tabs->setTabText(0, Text("pbb_BorderTab"));
    m_tabs->setTabText(1, Text("pbb_BackgroundTab"));
    m_typeBox->setTitle(Text("pbb_BorderType"));
    const char* keys[] = {"pbb_BTNone",   "pbb_BTSingle",      "pbb_BTDouble",
                          "pbb_BTTriple", "pbb_BTThickInside", "pbb_BTThickOutside"};
    // keys[type] relies on the same enum order as the button names.
    for (int type = NoBorder; type <= ThickOutside; ++type)
        m_type->button(type)->setText(Text(keys[type]));
    m_settingsBox->setTitle(Text("pbb_Settings"));
    m_colorLabel->setText(Text("pbb_Color"));
    m_widthLabel->setText(Text("pbb_Width"));
    m_offsetsBox->setTitle(Text("pbb_OffsetsGB"));
    m_paddingLabel->setText(withoutEllipsis(Text("pbb_Padding")));
    m_offsetLabel->setText(withoutEllipsis(Text("pbb_Offsets")));
    m_fillBox->setTitle(Text("pbb_FillColor"));
    m_fillButton->setText(Text("pbb_MoreColors"));
    m_noFillButton->setText(Text("pbb_BTNone"));
    m_sampleBox->setTitle(Text("pbb_Sample"));
    // The preview text is localized, so the sample is rebuilt in the new language.
    updatePreview();
}

QTextFrameFormat ParagraphBorderDialog::frameFormat() const {
    // Copying the base keeps the frame properties the dialog does not edit.
    QTextFrameFormat format = m_base;
    const auto type = BorderType(m_type->checkedId());
    // Stores the dialog's own type so that a reopened dialog can tell Triple from Double.
    format.setProperty(ParagraphProperties::BorderType, int(type));
    format.setBorderStyle(styleOf(type));
    // NoBorder writes a width of 0, whatever the width box shows.
    format.setBorder(type == NoBorder ? 0.0 : m_width->value());
    format.setBorderBrush(m_borderColor);
    format.setPadding(m_padding->value());
    format.setMargin(m_offset->value());
    // An invalid fill clears any background the base carried.
    if (m_fillColor.isValid())
        format.setBackground(m_fillColor);
    else
        format.clearBackground();
    return format;
}

// Padding and offset do not count, so a format with only those set is still empty.
bool ParagraphBorderDialog::isEmpty() const {
    return m_type->checkedId() == NoBorder && !m_fillColor.isValid();
}

void ParagraphBorderDialog::setBorderColor(const QColor& color) {
    m_borderColor = color;
    showColors();
}

void ParagraphBorderDialog::setFillColor(const QColor& color) {
    m_fillColor = color;
    showColors();
}

void ParagraphBorderDialog::chooseBorderColor() {
    // The prompt opens on the current colour, and only a colour the prompt yields replaces it.
    if (const auto chosen = PromptColor(m_prompter, this, m_borderColor))
        setBorderColor(*chosen);
}

void ParagraphBorderDialog::chooseFillColor() {
    // m_fillColor may be invalid here when no fill is set.
    if (const auto chosen = PromptColor(m_prompter, this, m_fillColor))
        setFillColor(*chosen);
}

void ParagraphBorderDialog::showColors() {
    // The border colour shows as a 16 by 16 icon on its button. The fill shows on the swatch
    // label, which is transparent when there is no fill.
    QPixmap swatch(16, 16);
    swatch.fill(m_borderColor);
    m_colorButton->setIcon(QIcon(swatch));
    QPalette palette = m_fillSwatch->palette();
    palette.setColor(QPalette::Window, m_fillColor.isValid() ? m_fillColor : Qt::transparent);
    m_fillSwatch->setPalette(palette);
    updatePreview();
}

void ParagraphBorderDialog::updatePreview() {
    // Skips the rebuild until the sample exists and a type is checked, since with nothing checked
    // frameFormat() would read checkedId() as -1.
    if (!m_sample || !m_type->checkedButton())
        return;
    QTextDocument* doc = m_sample->document();
    // Clears the previous sample, so each call shows a single frame in the current format.
    doc->clear();
    QTextCursor cursor(doc);
    QTextFrameFormat format = frameFormat();
    cursor.insertFrame(format)->firstCursorPosition().insertText(Text("pbb_PreviewText"));
}
