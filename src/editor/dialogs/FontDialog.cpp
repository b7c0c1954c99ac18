/*
 * Builds the character format dialog from a selection's format and hands back only the properties
 * the user changes. Widgets are preset from m_current, m_font and m_mixed before their change
 * signals are connected, so presetting marks nothing as changed. After that, an edit to a format
 * widget goes through touch(), which records the property in m_changed and redraws the sample.
 * changes() reads m_changed together with the widgets and skips any check box still undecided, and
 * updateSample() merges that result over m_current. The vertical offset is shown in points, but Qt
 * keeps it as a percent of the font size, so OffsetPercent() converts between them.
 */
#include "editor/dialogs/FontDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "config/ui/Prompter.h"
#include "documents/SelfContainedDocument.h"
#include "editor/FontSizeSteps.h"

namespace {
// Upper bound of the letter-spacing spin box. The sign comes from the Expanded and Condensed
// radios, so only the magnitude is capped here.
constexpr double kMostSpacing = 1584;
// Upper bound, in percent, of the horizontal scaling spin box, whose lower bound is 1.
constexpr int kMostScaling = 600;

// A picture of an underline kind, as the kind box shows it.
QIcon underlineIcon(QTextCharFormat::UnderlineStyle kind) {
    // Draws on a 48 by 12 transparent pixmap, the same size fillUnderlineKinds() gives the combo's
    // icons, with the line along the middle row y = 6.
    QPixmap picture(48, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.5);
    if (kind == QTextCharFormat::WaveUnderline) {
        QPainterPath wave(QPointF(0, 6));
        // The wave is a polyline through points every 2 pixels at y = 6 + 3·sin(x/2), so it swings
        // 3 pixels above and below the middle. It starts at 6 when x = 0 and is about 8.7 at x =
        // 4.
        for (int x = 0; x <= 48; x += 2) wave.lineTo(x, 6 + 3 * std::sin(x * 0.5));
        painter.setPen(pen);
        painter.drawPath(wave);
        return QIcon(picture);
    }
    // Maps each straight underline kind to the pen style that draws it. A kind not listed, such as
    // NoUnderline, falls back to a solid line through the default passed to value().
    static const QHash<int, Qt::PenStyle> lines{
        {QTextCharFormat::SingleUnderline, Qt::SolidLine},
        {QTextCharFormat::DashUnderline, Qt::DashLine},
        {QTextCharFormat::DotLine, Qt::DotLine},
        {QTextCharFormat::DashDotLine, Qt::DashDotLine},
        {QTextCharFormat::DashDotDotLine, Qt::DashDotDotLine}};
    pen.setStyle(lines.value(kind, Qt::SolidLine));
    painter.setPen(pen);
    painter.drawLine(QPointF(0, 6), QPointF(48, 6));
    return QIcon(picture);
}

// The buddy lets the label's mnemonic move focus to its field. The label's text stays empty until
// localize() sets it.
QLabel* makeLabel(QWidget* parent, const char* objectName, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setBuddy(buddy);
    return label;
}
}  // namespace

// m_font fills the properties the format's font leaves unset from documentFont, so widgets preset
// from it show what the text actually looks like. With no foreground brush in the format, the
// colour starts as black.
FontDialog::FontDialog(QWidget* parent, Prompter& prompter, const QTextCharFormat& current,
                       const QSet<int>& mixed, const QFont& documentFont)
    : EditorDialog(parent, "frmFont"),
      m_prompter(prompter),
      m_current(current),
      m_mixed(mixed),
      m_font(current.font().resolve(documentFont)),
      m_color(current.foreground().style() != Qt::NoBrush ? current.foreground().color()
                                                          : QColor(Qt::black)) {
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    // Tab 0 is the font page and tab 1 the layout page. localize() names the tabs by these
    // indexes, so the order here must match.
    m_pages->addTab(makeFontPage(), QString());
    m_pages->addTab(makeLayoutPage(), QString());
    m_sampleBox = new QGroupBox(this);
    m_sampleBox->setObjectName(QStringLiteral("gbSample"));
    m_sample = new QTextEdit(m_sampleBox);
    // The sample gets its own document, parented to the edit, with the document font as its
    // default, so properties the format leaves unset look as they do in the text being edited.
    m_sample->setDocument(new SelfContainedDocument(m_sample));
    m_sample->setObjectName(QStringLiteral("txtSample"));
    m_sample->setReadOnly(true);
    m_sample->setFixedHeight(72);
    m_sample->document()->setDefaultFont(documentFont);
    (new QVBoxLayout(m_sampleBox))->addWidget(m_sample);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_sampleBox);
    layout->addWidget(makeOkCancelButtons());
    refreshTexts();
}

QWidget* FontDialog::makeFontPage() {
    auto* page = new QWidget(this);
    m_face = new QFontComboBox(page);
    m_face->setObjectName(QStringLiteral("cmbFontName"));
    // Preset before the change signal is connected, so showing the current face does not count as
    // a change. A face that differs over the selection shows no entry, and changes() leaves the
    // face out until the user picks one.
    m_face->setCurrentFont(m_font);
    if (m_mixed.contains(QTextFormat::FontFamilies))
        m_face->setCurrentIndex(-1);
    connect(m_face, &QFontComboBox::currentFontChanged, this,
            [this] { touch(QTextFormat::FontFamilies); });
    m_size = new QComboBox(page);
    m_size->setObjectName(QStringLiteral("cmbFontSize"));
    m_size->setEditable(true);
    // The list offers the standard sizes, but the box is editable and the validator accepts any
    // value between the smallest and largest sizes, with one decimal. A mixed size starts with
    // empty text, which changes() skips.
    for (int size : FontSizeSteps::StandardSizes()) m_size->addItem(QString::number(size));
    m_size->setValidator(
        new QDoubleValidator(FontSizeSteps::kSmallest, FontSizeSteps::kLargest, 1, m_size));
    m_size->setEditText(m_mixed.contains(QTextFormat::FontPointSize)
                            ? QString()
                            : QString::number(m_font.pointSizeF()));
    connect(m_size, &QComboBox::currentTextChanged, this,
            [this] { touch(QTextFormat::FontPointSize); });
    m_script = new QComboBox(page);
    m_script->setObjectName(QStringLiteral("cmbScript"));
    fillScripts();
    m_colorButton = new QPushButton(page);
    m_colorButton->setObjectName(QStringLiteral("btnColor"));
    // The swatch is drawn before the click handler is connected, and chooseColor() redraws it
    // after a new colour is picked.
    showColor();
    connect(m_colorButton, &QPushButton::clicked, this, &FontDialog::chooseColor);
    auto* fields = new QFormLayout;
    m_faceLabel = makeLabel(page, "lblFontName", m_face);
    m_sizeLabel = makeLabel(page, "lblFontSize", m_size);
    m_scriptLabel = makeLabel(page, "lblScript", m_script);
    m_colorLabel = makeLabel(page, "lblColor", m_colorButton);
    fields->addRow(m_faceLabel, m_face);
    fields->addRow(m_sizeLabel, m_size);
    fields->addRow(m_scriptLabel, m_script);
    fields->addRow(m_colorLabel, m_colorButton);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(makeStyleBox());
    boxes->addWidget(makeEffectsBox());
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addLayout(boxes);
    return page;
}

QGroupBox* FontDialog::makeStyleBox() {
    m_styleBox = new QGroupBox(this);
    m_styleBox->setObjectName(QStringLiteral("gbFontStyle"));
    // Bold shows checked for any weight at or above Bold, so a weight such as DemiBold shows
    // unchecked.
    m_bold = makeCheck("cbBold", QTextFormat::FontWeight, m_font.weight() >= QFont::Bold);
    m_italic = makeCheck("cbItalic", QTextFormat::FontItalic, m_font.italic());
    auto* layout = new QVBoxLayout(m_styleBox);
    layout->addWidget(m_bold);
    layout->addWidget(m_italic);
    layout->addStretch();
    return m_styleBox;
}

QGroupBox* FontDialog::makeEffectsBox() {
    m_effectsBox = new QGroupBox(this);
    m_effectsBox->setObjectName(QStringLiteral("gbEffects"));
    // Underline, strike-out, overline and capitals are read from the format itself rather than
    // from m_font.
    const QTextCharFormat::UnderlineStyle kind = m_current.underlineStyle();
    m_underline = makeCheck("cbUnderline", QTextFormat::TextUnderlineStyle,
                            kind != QTextCharFormat::NoUnderline);
    m_underlineKind = new QComboBox(m_effectsBox);
    m_underlineKind->setObjectName(QStringLiteral("cmbUnderline"));
    fillUnderlineKinds();
    // findData() gives -1 for NoUnderline, which is not in the list, so the kind box then shows
    // its first entry, single underline, ready for when the user ticks the box.
    m_underlineKind->setCurrentIndex(std::max(0, m_underlineKind->findData(int(kind))));
    // The kind can only be edited while the underline box is fully checked. Unchecked or undecided
    // disables it, and the stateChanged handler below keeps it in step.
    m_underlineKind->setEnabled(m_underline->checkState() == Qt::Checked);
    // Connected after the index is preset, so only the user's choice of kind marks the underline
    // as changed.
    connect(m_underlineKind, &QComboBox::currentIndexChanged, this,
            [this] { touch(QTextFormat::TextUnderlineStyle); });
    connect(m_underline, &QCheckBox::stateChanged, this,
            [this] { m_underlineKind->setEnabled(m_underline->checkState() == Qt::Checked); });
    m_strikeout = makeCheck("cbStrikeout", QTextFormat::FontStrikeOut, m_current.fontStrikeOut());
    m_overline = makeCheck("cbOverline", QTextFormat::FontOverline, m_current.fontOverline());
    m_allCaps = makeCheck("cbAllCaps", QTextFormat::FontCapitalization,
                          m_current.fontCapitalization() == QFont::AllUppercase);
    auto* underline = new QHBoxLayout;
    underline->addWidget(m_underline);
    underline->addWidget(m_underlineKind);
    auto* layout = new QVBoxLayout(m_effectsBox);
    layout->addLayout(underline);
    for (QCheckBox* check : {m_strikeout, m_overline, m_allCaps}) layout->addWidget(check);
    return m_effectsBox;
}

QCheckBox* FontDialog::makeCheck(const char* objectName, int property, bool on) {
    auto* check = new QCheckBox(this);
    check->setObjectName(QLatin1String(objectName));
    // A property that differs over the selection shows undecided until the user decides.
    if (m_mixed.contains(property)) {
        check->setTristate(true);
        check->setCheckState(Qt::PartiallyChecked);
    } else {
        check->setChecked(on);
    }
    // Clicking removes the third state, so once a box is decided it cycles only between on and
    // off. The property counts as changed even if it is clicked back to its starting value.
    connect(check, &QCheckBox::clicked, this, [this, check, property] {
        check->setTristate(false);
        touch(property);
    });
    return check;
}

void FontDialog::fillUnderlineKinds() {
    // Items carry no text, only the icon and the style as data, which changes() reads back.
    // NoUnderline is left out because unticking the check box stands for it.
    for (QTextCharFormat::UnderlineStyle kind :
         {QTextCharFormat::SingleUnderline, QTextCharFormat::DashUnderline,
          QTextCharFormat::DotLine, QTextCharFormat::DashDotLine, QTextCharFormat::DashDotDotLine,
          QTextCharFormat::WaveUnderline})
        m_underlineKind->addItem(underlineIcon(kind), QString(), int(kind));
    m_underlineKind->setIconSize(QSize(48, 12));
}

void FontDialog::fillScripts() {
    // The first entry (any script) gets its text in localize(); the others are the names Qt
    // gives the writing systems. A script narrows the faces offered to those that have it.
    m_script->addItem(QString(), int(QFontDatabase::Any));
    for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems())
        if (system != QFontDatabase::Any)
            m_script->addItem(QFontDatabase::writingSystemName(system), int(system));
    // Connected after filling, so adding the first entry does not filter the faces. Choosing a
    // script only filters the face list and marks nothing as changed.
    connect(m_script, &QComboBox::currentIndexChanged, this, [this] {
        m_face->setWritingSystem(QFontDatabase::WritingSystem(m_script->currentData().toInt()));
    });
}

QWidget* FontDialog::makeLayoutPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(makeSpacingBox());
    layout->addWidget(makeOffsetBox());
    layout->addWidget(makeScalingBox());
    layout->addStretch();
    // Runs after all three boxes exist, since it presets their widgets and then connects their
    // change signals.
    presetLayout();
    return page;
}

// clicked is not emitted by setChecked(), so presetting a radio marks nothing. Both radios of a
// pair mark the same property, so a click on either counts as a change.
QRadioButton* FontDialog::makeRadio(const char* objectName, int property, bool on) {
    auto* radio = new QRadioButton(this);
    radio->setObjectName(QLatin1String(objectName));
    radio->setChecked(on);
    connect(radio, &QRadioButton::clicked, this, [this, property] { touch(property); });
    return radio;
}

QGroupBox* FontDialog::makeSpacingBox() {
    m_spacingBox = new QGroupBox(this);
    m_spacingBox->setObjectName(QStringLiteral("gbSpacing"));
    m_spacing = new QDoubleSpinBox(m_spacingBox);
    m_spacing->setObjectName(QStringLiteral("seSpacing"));
    // Holds only the magnitude of the spacing, in steps of 0.5 with one decimal.
    m_spacing->setRange(0, kMostSpacing);
    m_spacing->setSingleStep(0.5);
    m_spacing->setDecimals(1);
    m_spacingLabel = makeLabel(m_spacingBox, "lblSpacing", m_spacing);
    // Expanded starts checked, and presetLayout() checks Condensed instead when the current
    // spacing is negative. Adding both radios to the box's layout makes them children of the box,
    // so they exclude each other.
    m_expanded = makeRadio("rbExpanded", QTextFormat::FontLetterSpacing, true);
    m_condensed = makeRadio("rbCondensed", QTextFormat::FontLetterSpacing, false);
    auto* layout = new QHBoxLayout(m_spacingBox);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_spacingLabel, m_spacing, m_expanded, m_condensed})
        layout->addWidget(widget);
    return m_spacingBox;
}

QGroupBox* FontDialog::makeOffsetBox() {
    m_offsetBox = new QGroupBox(this);
    m_offsetBox->setObjectName(QStringLiteral("gbOffset"));
    m_offset = new QDoubleSpinBox(m_offsetBox);
    m_offset->setObjectName(QStringLiteral("seOffset"));
    // The offset is in points and is at most the largest font size. Its direction comes from Up
    // and Down.
    m_offset->setRange(0, FontSizeSteps::kLargest);
    m_offset->setSingleStep(0.5);
    m_offset->setDecimals(1);
    m_offsetLabel = makeLabel(m_offsetBox, "lblOffset", m_offset);
    m_up = makeRadio("rbUp", QTextFormat::TextBaselineOffset, true);
    m_down = makeRadio("rbDown", QTextFormat::TextBaselineOffset, false);
    auto* layout = new QHBoxLayout(m_offsetBox);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_offsetLabel, m_offset, m_up, m_down})
        layout->addWidget(widget);
    return m_offsetBox;
}

QGroupBox* FontDialog::makeScalingBox() {
    m_scalingBox = new QGroupBox(this);
    m_scalingBox->setObjectName(QStringLiteral("gbScaling"));
    m_scaling = new QSpinBox(m_scalingBox);
    m_scaling->setObjectName(QStringLiteral("seScaling"));
    // Scaling runs from 1 percent up. 0 is never shown, since presetLayout() turns an unset
    // stretch into 100.
    m_scaling->setRange(1, kMostScaling);
    m_scaling->setSuffix(QStringLiteral(" %"));
    m_scalingLabel = makeLabel(m_scalingBox, "lblScaling", m_scaling);
    auto* layout = new QHBoxLayout(m_scalingBox);
    layout->addWidget(m_scalingLabel);
    layout->addWidget(m_scaling);
    layout->addStretch();
    return m_scalingBox;
}

void FontDialog::presetLayout() {
    // Only absolute spacing is shown, so a format with percentage spacing shows 0. If the user
    // then changes the spacing, changes() writes it as absolute.
    const bool absolute = m_current.fontLetterSpacingType() == QFont::AbsoluteSpacing;
    const double spacing = absolute ? m_current.fontLetterSpacing() : 0;
    m_spacing->setValue(std::abs(spacing));
    m_condensed->setChecked(spacing < 0);
    // Qt keeps the baseline offset as a percent of the font size, so multiplying by the size gives
    // points. For example, 25 percent of a 12-point font shows 3 with Up checked, and -50 percent
    // shows 6 with Down checked.
    const double offset = m_current.baselineOffset() * currentSize() / 100;
    m_offset->setValue(std::abs(offset));
    m_down->setChecked(offset < 0);
    const int stretch = m_current.fontStretch();
    // fontStretch() is 0 when the format leaves it unset, and that shows as 100 percent.
    m_scaling->setValue(stretch > 0 ? stretch : 100);
    // Connected after presetting, so only the user's changes count.
    connect(m_spacing, &QDoubleSpinBox::valueChanged, this,
            [this] { touch(QTextFormat::FontLetterSpacing); });
    connect(m_offset, &QDoubleSpinBox::valueChanged, this,
            [this] { touch(QTextFormat::TextBaselineOffset); });
    connect(m_scaling, &QSpinBox::valueChanged, this, [this] { touch(QTextFormat::FontStretch); });
}

void FontDialog::chooseColor() {
    QColorDialog dialog(m_color, this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    // Anything but acceptance leaves the colour and the set of changes as they were.
    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    m_color = dialog.currentColor();
    // Removing the colour from the mixed set makes showColor() draw the chosen colour instead of
    // the empty swatch.
    m_mixed.remove(QTextFormat::ForegroundBrush);
    showColor();
    touch(QTextFormat::ForegroundBrush);
}

void FontDialog::showColor() {
    QPixmap swatch(32, 12);
    // A colour that differs over the selection shows as a transparent swatch rather than any one
    // colour.
    swatch.fill(m_mixed.contains(QTextFormat::ForegroundBrush) ? QColor(Qt::transparent) : m_color);
    m_colorButton->setIcon(QIcon(swatch));
    m_colorButton->setIconSize(swatch.size());
}

void FontDialog::touch(int property) {
    // m_changed only grows, so a property stays changed even when the user sets it back.
    m_changed.insert(property);
    updateSample();
}

double FontDialog::currentSize() const {
    // pointSizeF() is not positive for a font sized in pixels. The fallback of 12 then keeps the
    // offset conversion in presetLayout() finite.
    return m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 12;
}

double FontDialog::shownSize() const {
    bool valid = false;
    // Text that does not parse, or is below the smallest size, falls back to currentSize(); a
    // larger value is capped at the largest size. For example, the text "abc" gives currentSize().
    const double size = m_size->currentText().toDouble(&valid);
    return valid && size >= FontSizeSteps::kSmallest ? std::min(size, FontSizeSteps::kLargest)
                                                     : currentSize();
}

double FontDialog::OffsetPercent(double points, double fontSize) {
    // A font size of zero or less gives 0 rather than dividing by it. Otherwise, 3 points in a
    // 12-point font give 25.
    return fontSize > 0 ? points * 100 / fontSize : 0;
}

std::optional<double> FontDialog::offsetPoints() const {
    // With no user change there is no offset, so callers can tell an unchanged offset from a zero
    // one.
    if (!m_changed.contains(QTextFormat::TextBaselineOffset))
        return std::nullopt;
    return m_down->isChecked() ? -m_offset->value() : m_offset->value();
}

QTextCharFormat FontDialog::changes() const {
    // Starts empty so the format carries only what the user changed. When it is merged into the
    // selection, the unset properties leave each run as it was.
    QTextCharFormat format;
    const auto changed = [this](int property) { return m_changed.contains(property); };
    const auto decided = [](const QCheckBox* check) {
        return check->checkState() != Qt::PartiallyChecked;
    };
    // An undecided face (no entry) or empty size text is left out, even if the user touched the
    // field.
    if (changed(QTextFormat::FontFamilies) && m_face->currentIndex() >= 0)
        format.setFontFamilies({m_face->currentFont().family()});
    if (changed(QTextFormat::FontPointSize) && !m_size->currentText().isEmpty())
        format.setFontPointSize(shownSize());
    // Bold becomes exactly Bold or Normal, so any other weight is replaced once the box is
    // clicked.
    if (changed(QTextFormat::FontWeight) && decided(m_bold))
        format.setFontWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
    if (changed(QTextFormat::FontItalic) && decided(m_italic))
        format.setFontItalic(m_italic->isChecked());
    // The colour has no undecided state; it is marked changed only by an accepted colour dialog.
    if (changed(QTextFormat::ForegroundBrush))
        format.setForeground(m_color);
    // Unticking gives NoUnderline and ticking takes the style from the kind box. Changing only the
    // kind therefore rewrites the style, provided the box is decided.
    if (changed(QTextFormat::TextUnderlineStyle) && decided(m_underline))
        format.setUnderlineStyle(
            m_underline->isChecked()
                ? QTextCharFormat::UnderlineStyle(m_underlineKind->currentData().toInt())
                : QTextCharFormat::NoUnderline);
    if (changed(QTextFormat::FontStrikeOut) && decided(m_strikeout))
        format.setFontStrikeOut(m_strikeout->isChecked());
    if (changed(QTextFormat::FontOverline) && decided(m_overline))
        format.setFontOverline(m_overline->isChecked());
    if (changed(QTextFormat::FontCapitalization) && decided(m_allCaps))
        format.setFontCapitalization(m_allCaps->isChecked() ? QFont::AllUppercase
                                                            : QFont::MixedCase);
    // Spacing is always written as absolute points, negative when Condensed is checked.
    if (changed(QTextFormat::FontLetterSpacing)) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(m_condensed->isChecked() ? -m_spacing->value()
                                                             : m_spacing->value());
    }
    // The offset is converted with the size shown in the size box, so a size changed in the same
    // dialog keeps the offset in points. For example, 3 points up with 24 in the size box gives
    // 12.5 percent.
    if (const std::optional<double> offset = offsetPoints())
        format.setBaselineOffset(OffsetPercent(*offset, shownSize()));
    if (changed(QTextFormat::FontStretch))
        format.setFontStretch(m_scaling->value());
    return format;
}

void FontDialog::updateSample() {
    // The sample shows the selection's format with the user's changes laid over it.
    QTextCharFormat shown = m_current;
    shown.merge(changes());
    QTextCursor cursor(m_sample->document());
    // Selecting the whole sample document makes every character take the merged format.
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(shown);
}

void FontDialog::localize() {
    setWindowTitle(Text("font_Title"));
    m_pages->setTabText(0, Text("font_FontTab"));
    m_pages->setTabText(1, Text("font_LayoutTab"));
    m_faceLabel->setText(Text("font_FontName"));
    m_sizeLabel->setText(Text("font_FontSize"));
    m_scriptLabel->setText(Text("font_Script"));
    // Item 0 is the Any entry that fillScripts() added with empty text.
    m_script->setItemText(0, Text("font_DefaultCharset"));
    m_colorLabel->setText(Text("font_Color"));
    m_styleBox->setTitle(Text("font_FontStyle"));
    m_bold->setText(Text("font_Bold"));
    m_italic->setText(Text("font_Italic"));
    m_effectsBox->setTitle(Text("font_Effects"));
    m_underline->setText(Text("font_Underline"));
    m_overline->setText(Text("font_Overline"));
    m_strikeout->setText(Text("font_Strikethrough"));
    m_allCaps->setText(Text("font_AllCaps"));
    m_spacingBox->setTitle(Text("font_SpacingH"));
    m_spacingLabel->setText(Text("font_Spacing"));
    m_expanded->setText(Text("font_Expanded"));
    m_condensed->setText(Text("font_Condensed"));
    m_offsetBox->setTitle(Text("font_OffsetH"));
    m_offsetLabel->setText(Text("font_Offset"));
    m_up->setText(Text("font_Up"));
    m_down->setText(Text("font_Down"));
    m_scalingBox->setTitle(Text("font_ScalingH"));
    m_scalingLabel->setText(Text("font_Scaling"));
    m_sampleBox->setTitle(Text("font_Sample"));
    // updateSample() runs after the new text is set, so the new text also takes the merged format.
    m_sample->setPlainText(Text("font_SampleText"));
    m_sample->setAlignment(Qt::AlignCenter);
    updateSample();
}
