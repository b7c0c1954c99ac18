/*
 * Builds the tip dialog: a white panel with an information icon, a bold heading and a word-wrapped
 * tip, with a check box and Next and Close buttons below. Captions come from Localizer. The tips
 * come from the language pack's tiptext section. The position is kept as curtip in config.ini's
 * Option section and is read and advanced at each showNextTip, so it carries over between runs.
 * Toggling the check box writes showtip at once.
 */
#include "help/TipDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "config/IniFile.h"
#include "config/ui/Localizer.h"

namespace {
const QString kOption = QStringLiteral("Option");
const QString kTips = QStringLiteral("tiptext");

// Reads key "t" plus the number, so 3 reads t3. Trimming makes an entry of only spaces count as
// missing.
QString TipText(const IniFile& pack, int number) {
    return pack.readString(kTips, QStringLiteral("t%1").arg(number)).trimmed();
}
}  // namespace

TipDialog::TipDialog(const Source& source, bool showAtStart, QWidget* parent)
    : QDialog(parent), m_source(source) {
    setObjectName(QStringLiteral("FrmTip"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlTip"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#pnlTip { background: white; }"));
    auto* picture = new QLabel(panel);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    m_heading = new QLabel(panel);
    m_heading->setObjectName(QStringLiteral("lbl1"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    // The heading is 4 points larger than the label's default. The font is applied only after
    // localizing.
    bold.setPointSize(bold.pointSize() + 4);
    m_tip = new QLabel(panel);
    m_tip->setObjectName(QStringLiteral("lblmain"));
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_tip->setMinimumSize(320, 120);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_heading);
    texts->addWidget(m_tip, 1);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture);
    panelLayout->addLayout(texts, 1);

    m_showAtStart = new QCheckBox(this);
    m_showAtStart->setObjectName(QStringLiteral("chkuse"));
    // This is set before the toggled signal is connected, so the starting state writes nothing to
    // config.ini.
    m_showAtStart->setChecked(showAtStart);
    auto* next = new QPushButton(this);
    next->setObjectName(QStringLiteral("btnnext"));
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("btnclose"));
    // Enter closes the dialog.
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStart);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    Localizer::LocalizeDialog(this, {{this, QStringLiteral("TipTitle")},
                                     {next, QStringLiteral("btn_nexttip")},
                                     {close, QStringLiteral("btn_close")},
                                     {m_heading, QStringLiteral("tipcaption")},
                                     {m_showAtStart, QStringLiteral("Showtip")}});
    // After the configured font, which would replace it.
    m_heading->setFont(bold);
    connect(next, &QPushButton::clicked, this, &TipDialog::showNextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_showAtStart, &QCheckBox::toggled, this, &TipDialog::storeShowAtStart);
    showNextTip();
}

void TipDialog::showNextTip() {
    const IniFile pack(m_source.languageFile);
    // Without a pack file the label stays empty and curtip is left unchanged; the fallback tip is
    // not shown then.
    if (!QFileInfo::exists(m_source.languageFile))
        return;
    IniFile config(m_source.configIni);
    // A missing curtip starts at tip 1.
    int number = config.readInt(kOption, QStringLiteral("curtip"), 1);
    QString tip = TipText(pack, number);
    // Past the last tip it wraps to t1. With t1..t7 and curtip 8, t8 is empty, so t1 is shown and
    // 2 is stored.
    if (tip.isEmpty()) {
        number = 1;
        tip = TipText(pack, number);
    }
    if (tip.isEmpty())
        tip = m_source.fallbackTip;
    m_tip->setText(m_source.indent + tip);
    try {
        // Stores the number after the one shown.
        config.writeInt(kOption, QStringLiteral("curtip"), number + 1);
    } catch (const IniWriteError&) {
        // The same tip comes again next time; nothing worth a box.
    }
}

void TipDialog::storeShowAtStart(bool show) {
    try {
        IniFile(m_source.configIni).writeBool(kOption, QStringLiteral("showtip"), show);
    } catch (const IniWriteError&) {
        // The tips stay as they were at the next start; nothing worth a box.
    }
}
