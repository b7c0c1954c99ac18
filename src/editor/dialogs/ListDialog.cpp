/*
 * Builds a two-tab dialog in which one QButtonGroup holds every bullet and number style radio
 * button, keyed by its QTextListFormat style id, so checking a style on either tab unchecks any
 * other. The constructor fills the controls from the caret's current format and localize() sets
 * their texts. listFormat() turns the checked style, level, prefix, suffix and restart choice back
 * into a format built on a copy of the current one. The two "none" buttons both mean ending the
 * list, and removesList() and restartsNumbering() test for them by their ids.
 */
#include "editor/dialogs/ListDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/ParagraphProperties.h"

namespace {

constexpr int kNoNumberId = 1;  // the "none" button of the numbered page; style ids are <= 0
// Highest level the level box allows; the constructor clamps the current indent into 1..kMaxLevel.
constexpr int kMaxLevel = 9;

// Qt's bullet styles run from ListDisc down to ListSquare, with ListCircle between them, so a
// style is a bullet when it lies in that range. ListStyleUndefined and the numbering styles fall
// outside it.
bool isBulletStyle(int style) {
    return style <= QTextListFormat::ListDisc && style >= QTextListFormat::ListSquare;
}

}  // namespace

ListDialog::ListDialog(const QTextListFormat& current, QWidget* parent)
    : EditorDialog(parent, "ListDialog"), m_current(current) {
    // Created before the pages, because addStyle registers each style button in this group while
    // the pages are built.
    m_style = new QButtonGroup(this);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeBulletPage(), QString());
    m_tabs->addTab(makeNumberPage(), QString());
    m_levelLabel = new QLabel(this);
    m_level = new QSpinBox(this);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setRange(1, kMaxLevel);
    m_levelLabel->setBuddy(m_level);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(m_levelLabel);
    levelRow->addWidget(m_level);
    levelRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(levelRow);
    layout->addWidget(makeOkCancelButtons());

    const int style = current.style();
    const bool inList = style != QTextListFormat::ListStyleUndefined;
    // A style with no button in the group, or no list at all, falls back to the disc bullet.
    if (inList && m_style->button(style))
        m_style->button(style)->setChecked(true);
    else
        m_style->button(QTextListFormat::ListDisc)->setChecked(true);
    // A numbering style opens the number tab. Bullets and the no-list case open the bullet tab.
    m_tabs->setCurrentIndex(inList && !isBulletStyle(style) ? 1 : 0);
    // An indent of 0, as outside any list, shows level 1; an indent of 12 shows level 9.
    m_level->setValue(qBound(1, current.indent(), kMaxLevel));
    m_prefix->setText(inList ? current.numberPrefix() : QString());
    // Outside a list the suffix starts as ".", so a new decimal list reads "1." as the format row
    // lays it out.
    m_suffix->setText(inList ? current.numberSuffix() : QStringLiteral("."));
    // The start number comes from the list's stored ListStart property and defaults to 1.
    m_start->setValue(inList && current.hasProperty(ParagraphProperties::ListStart)
                          ? current.intProperty(ParagraphProperties::ListStart)
                          : 1);
    // Continuing is the default each time. m_continue and m_restart share the number page as
    // parent, so Qt's auto-exclusive radio buttons make them alternatives.
    m_continue->setChecked(true);
    refreshTexts();
}

void ListDialog::addStyle(QGroupBox* box, int style, const char* name, const QString& sample) {
    auto* button = new QRadioButton(sample, box);
    button->setObjectName(QLatin1String(name));
    m_style->addButton(button, style);
    box->layout()->addWidget(button);
}

QWidget* ListDialog::makeBulletPage() {
    auto* page = new QWidget(this);
    m_bulletBox = new QGroupBox(page);
    // The box gets its layout before addStyle runs, because addStyle adds each button through
    // box->layout().
    new QVBoxLayout(m_bulletBox);
    addStyle(m_bulletBox, QTextListFormat::ListStyleUndefined, "noBullet", QString());
    // Fetched back from the group so localize() can give this blank button its "none" text.
    m_noBullet = qobject_cast<QRadioButton*>(m_style->button(QTextListFormat::ListStyleUndefined));
    addStyle(m_bulletBox, QTextListFormat::ListDisc, "disc", QStringLiteral("\u25CF"));
    addStyle(m_bulletBox, QTextListFormat::ListCircle, "circle", QStringLiteral("\u25CB"));
    addStyle(m_bulletBox, QTextListFormat::ListSquare, "square", QStringLiteral("\u25A0"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_bulletBox);
    layout->addStretch();
    return page;
}

QWidget* ListDialog::makeNumberPage() {
    auto* page = new QWidget(this);
    m_numberBox = new QGroupBox(page);
    new QVBoxLayout(m_numberBox);
    // The group needs an id for this page's none button that differs from the bullet page's none
    // button, which already holds ListStyleUndefined.
    addStyle(m_numberBox, kNoNumberId, "noNumber", QString());
    m_noNumber = qobject_cast<QRadioButton*>(m_style->button(kNoNumberId));
    addStyle(m_numberBox, QTextListFormat::ListDecimal, "decimal", QStringLiteral("1, 2, 3"));
    addStyle(m_numberBox, QTextListFormat::ListLowerAlpha, "lowerAlpha", QStringLiteral("a, b, c"));
    addStyle(m_numberBox, QTextListFormat::ListUpperAlpha, "upperAlpha", QStringLiteral("A, B, C"));
    addStyle(m_numberBox, QTextListFormat::ListLowerRoman, "lowerRoman",
             QStringLiteral("i, ii, iii"));
    addStyle(m_numberBox, QTextListFormat::ListUpperRoman, "upperRoman",
             QStringLiteral("I, II, III"));

    m_formatLabel = new QLabel(page);
    m_prefix = new QLineEdit(page);
    m_prefix->setObjectName(QStringLiteral("numberPrefix"));
    m_suffix = new QLineEdit(page);
    m_suffix->setObjectName(QStringLiteral("numberSuffix"));
    m_formatLabel->setBuddy(m_prefix);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(m_formatLabel);
    formatRow->addWidget(m_prefix);
    // A fixed "1" between prefix and suffix shows where the number falls; for example, prefix "("
    // and suffix ")" read "(1)".
    formatRow->addWidget(new QLabel(QStringLiteral("1"), page));
    formatRow->addWidget(m_suffix);

    m_continue = new QRadioButton(page);
    m_continue->setObjectName(QStringLiteral("continueNumbering"));
    m_restart = new QRadioButton(page);
    m_restart->setObjectName(QStringLiteral("restartNumbering"));
    m_start = new QSpinBox(page);
    m_start->setObjectName(QStringLiteral("startNumber"));
    m_start->setRange(0, 99999);
    auto* numbering = new QGridLayout;
    numbering->addWidget(m_continue, 0, 0, 1, 2);
    numbering->addWidget(m_restart, 1, 0);
    numbering->addWidget(m_start, 1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_numberBox);
    layout->addLayout(formatRow);
    layout->addLayout(numbering);
    return page;
}

void ListDialog::localize() {
    setWindowTitle(Text("lg_Title"));
    m_tabs->setTabText(0, Text("lg_BulletTab"));
    m_tabs->setTabText(1, Text("lg_NumTab"));
    m_bulletBox->setTitle(Text("lg_BulletGB"));
    m_numberBox->setTitle(Text("lg_NumGB"));
    m_noBullet->setText(Text("lg_None"));
    m_noNumber->setText(Text("lg_None"));
    m_formatLabel->setText(Text("cul_NumberFormat"));
    m_continue->setText(Text("lg_NumContinue"));
    m_restart->setText(Text("lg_NumReset"));
    m_levelLabel->setText(Text("cul_LevelNo"));
}

// Either none button ends the list: the bullet page's button has id ListStyleUndefined and the
// number page's button has kNoNumberId.
bool ListDialog::removesList() const {
    const int id = m_style->checkedId();
    return id == QTextListFormat::ListStyleUndefined || id == kNoNumberId;
}

// Restarting applies only to a numbering style; with a bullet checked, the restart radio is
// ignored even when it is set.
bool ListDialog::restartsNumbering() const {
    return !removesList() && !isBulletStyle(m_style->checkedId()) && m_restart->isChecked();
}

QTextListFormat ListDialog::listFormat() const {
    // Starting from the current format keeps every property the dialog does not edit.
    QTextListFormat format = m_current;
    // Removing a list changes only the style; the indent, prefix and suffix stay as the current
    // format had them.
    if (removesList()) {
        format.setStyle(QTextListFormat::ListStyleUndefined);
        return format;
    }
    format.setStyle(QTextListFormat::Style(m_style->checkedId()));
    format.setIndent(m_level->value());
    format.setNumberPrefix(m_prefix->text());
    format.setNumberSuffix(m_suffix->text());
    // ListStart is written only on restart. Otherwise any ListStart the current format carries is
    // left as it is.
    if (restartsNumbering())
        format.setProperty(ParagraphProperties::ListStart, m_start->value());
    return format;
}
