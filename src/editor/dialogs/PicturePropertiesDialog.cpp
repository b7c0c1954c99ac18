/*
 * Edits how large a picture is shown and how it aligns vertically with the text. The width and
 * height boxes are linked through keepAspect(): typing one side rescales the other by the natural
 * size's ratio. setShownSize() blocks both boxes' signals, so a size set from code, or by the
 * default-size button, is taken exactly as given. The combo items follow kAlignments, and
 * kAlignmentKeys holds their caption keys in the same order.
 */
#include "editor/dialogs/PicturePropertiesDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Combo item order; setAlignment() and alignment() convert between index and value through this
// table.
constexpr QTextCharFormat::VerticalAlignment kAlignments[] = {
    QTextCharFormat::AlignBaseline, QTextCharFormat::AlignMiddle, QTextCharFormat::AlignTop,
    QTextCharFormat::AlignBottom};
constexpr const char* kAlignmentKeys[] = {"ip_VAlign1", "ip_VAlign2", "ip_VATop", "ip_VABottom"};
// Largest side the spin boxes accept; 1 is the smallest.
constexpr int kMaxShownSide = 20000;

}  // namespace

PicturePropertiesDialog::PicturePropertiesDialog(QWidget* parent, QSize naturalSize)
    : EditorDialog(parent, "frmImageProperties"),
      m_natural(naturalSize),
      m_tabs(new QTabWidget(this)),
      m_page(new QWidget(m_tabs)),
      m_stretch(new QGroupBox(m_page)),
      m_widthLabel(new QLabel(m_stretch)),
      m_heightLabel(new QLabel(m_stretch)),
      m_width(new QSpinBox(m_stretch)),
      m_height(new QSpinBox(m_stretch)),
      m_defaultSize(new QPushButton(m_stretch)),
      m_alignGroup(new QGroupBox(m_page)),
      m_alignLabel(new QLabel(m_alignGroup)),
      m_align(new QComboBox(m_alignGroup)) {
    m_width->setObjectName(QStringLiteral("spnWidth"));
    m_height->setObjectName(QStringLiteral("spnHeight"));
    m_defaultSize->setObjectName(QStringLiteral("btnDefaultSize"));
    m_align->setObjectName(QStringLiteral("cmbVAlign"));
    for (QSpinBox* side : {m_width, m_height}) side->setRange(1, kMaxShownSide);
    m_widthLabel->setBuddy(m_width);
    m_heightLabel->setBuddy(m_height);
    m_alignLabel->setBuddy(m_align);
    for (int i = 0; i < int(std::size(kAlignments)); ++i) m_align->addItem(QString());

    auto* sizes = new QFormLayout(m_stretch);
    sizes->addRow(m_widthLabel, m_width);
    sizes->addRow(m_heightLabel, m_height);
    sizes->addRow(QString(), m_defaultSize);
    auto* align = new QFormLayout(m_alignGroup);
    align->addRow(m_alignLabel, m_align);
    auto* page = new QVBoxLayout(m_page);
    page->addWidget(m_stretch);
    page->addWidget(m_alignGroup);
    m_tabs->addTab(m_page, QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(makeOkCancelButtons());

    setShownSize(naturalSize);
    // Each box drives the other through keepAspect(); the flag tells which side the user typed.
    connect(m_width, &QSpinBox::valueChanged, this, [this] { keepAspect(true); });
    connect(m_height, &QSpinBox::valueChanged, this, [this] { keepAspect(false); });
    connect(m_defaultSize, &QPushButton::clicked, this, [this] { setShownSize(m_natural); });
    refreshTexts();
}

// Both boxes are blocked so neither change calls keepAspect(). Otherwise, setting one side would
// rescale the other before its given value is applied.
void PicturePropertiesDialog::setShownSize(QSize size) {
    const QSignalBlocker blockWidth(m_width);
    const QSignalBlocker blockHeight(m_height);
    m_width->setValue(size.width());
    m_height->setValue(size.height());
}

QSize PicturePropertiesDialog::shownSize() const {
    return {m_width->value(), m_height->value()};
}

// An exact comparison, so a rescaled size that rounds back to the natural one also counts as
// natural.
bool PicturePropertiesDialog::usesNaturalSize() const {
    return shownSize() == m_natural;
}

void PicturePropertiesDialog::setAlignment(QTextCharFormat::VerticalAlignment alignment) {
    const auto* found = std::find(std::begin(kAlignments), std::end(kAlignments), alignment);
    // An alignment not in the table shows as the first item, baseline.
    m_align->setCurrentIndex(found == std::end(kAlignments) ? 0
                                                            : int(found - std::begin(kAlignments)));
}

QTextCharFormat::VerticalAlignment PicturePropertiesDialog::alignment() const {
    // qMax turns a missing selection (-1) into the first entry.
    return kAlignments[qMax(0, m_align->currentIndex())];
}

// A side typed keeps the picture's proportions; the other side follows.
void PicturePropertiesDialog::keepAspect(bool widthChanged) {
    // Without a natural width and height there is no ratio to keep, and no division by a zero side
    // takes place.
    if (m_natural.isEmpty())
        return;
    if (widthChanged) {
        const QSignalBlocker blocker(m_height);
        // The other box is blocked so that its own handler does not rescale back. For a 400 by 300
        // picture, typing width 200 gives height round(200 * 300 / 400) = 150. The result is never
        // below 1.
        m_height->setValue(
            qMax(1, qRound(double(m_width->value()) * m_natural.height() / m_natural.width())));
    } else {
        const QSignalBlocker blocker(m_width);
        m_width->setValue(
            qMax(1, qRound(double(m_height->value()) * m_natural.width() / m_natural.height())));
    }
}

void PicturePropertiesDialog::localize() {
    setWindowTitle(Text("ip_Title"));
    m_tabs->setTabText(0, Text("ip_ImageTab"));
    m_stretch->setTitle(Text("ip_Stretch"));
    m_widthLabel->setText(Text("ip_Width"));
    m_heightLabel->setText(Text("ip_Height"));
    m_defaultSize->setText(Text("ip_DefaultSize"));
    m_alignGroup->setTitle(Text("ip_VAlign"));
    m_alignLabel->setText(Text("ip_VAlignValue"));
    // Combo captions follow kAlignmentKeys by index, matching kAlignments.
    for (int i = 0; i < int(std::size(kAlignmentKeys)); ++i)
        m_align->setItemText(i, Text(kAlignmentKeys[i]));
}
