/*
 * Builds a three-page paragraph dialog and loads one block format into its controls. It can report
 * back the whole format the controls show, or only what the user altered. load() fills the
 * controls, and shown() reads them all back into a fresh QTextBlockFormat. The constructor keeps
 * that first reading in m_initial, so changes() can compare against it. Tab stops live outside the
 * widgets, in m_tabStops and m_leaders: two index-aligned sequences kept sorted by position, which
 * the list widget only mirrors. Each edit on the first page renders the preview again from
 * shown().
 */
#include "editor/dialogs/ParagraphDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "documents/ParagraphProperties.h"
#include "documents/SelfContainedDocument.h"

namespace {

// Upper bound for each point measure made by measureBox. A larger value in a loaded format is
// clamped by the spin box when set.
constexpr double kMaxMeasure = 1000.0;
// Stored for a tab stop without a leader. It is also entry 0 of kLeaderChars, so leader index 0
// means none.
constexpr QChar kNoLeader = u' ';
// Leader characters in the order of the leader buttons.
constexpr char16_t kLeaderChars[] = {u' ', u'.', u'-', u'_'};

// Item order of the line spacing combo. shown() indexes its heights table with these values, so
// the two must stay in the same order.
enum LineSpacing { SingleSpacing, OneAndHalfSpacing, DoubleSpacing, MultipleSpacing };

// Spin box for a length in points, from minimum up to kMaxMeasure with one decimal. Every caller
// here keeps the default minimum of 0, so negative margins cannot be entered.
QDoubleSpinBox* measureBox(QWidget* parent, const char* name, double minimum = 0.0) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, kMaxMeasure);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" pt"));
    return box;
}

// Adds a radio button under the given id to an exclusive button group and to a layout. The
// button's parent is the group's owner widget when it has one. The ids passed here are the values
// the dialog later reads back through checkedId().
QRadioButton* radio(QButtonGroup* group, int id, const char* name, QLayout* layout) {
    auto* button =
        new QRadioButton(group->parent() ? qobject_cast<QWidget*>(group->parent()) : nullptr);
    button->setObjectName(QLatin1String(name));
    group->addButton(button, id);
    layout->addWidget(button);
    return button;
}

// Maps a stored alignment to one of the four button ids. The AlignAbsolute flag that shown() adds
// is masked off, so a saved left or right alignment finds its button again. No alignment, or a
// value that is not one of the four, falls back to left.
int alignmentId(Qt::Alignment alignment) {
    switch (alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
        case Qt::AlignHCenter:
            return Qt::AlignHCenter;
        case Qt::AlignRight:
            return Qt::AlignRight;
        case Qt::AlignJustify:
            return Qt::AlignJustify;
        default:
            return Qt::AlignLeft;
    }
}

}  // namespace

// The pages are built before load(), so every control exists when it is filled. m_initial is taken
// from shown() after loading rather than from format itself. That way changes() compares the
// controls' reading with the same reading, and a property the dialog cannot show exactly, such as
// a fixed line height read as 100%, is not reported unless edited.
ParagraphDialog::ParagraphDialog(const QTextBlockFormat& format, QWidget* parent)
    : EditorDialog(parent, "ParagraphDialog") {
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeIndentsAndSpacing(), QString());
    m_tabs->addTab(makeTabs(), QString());
    m_tabs->addTab(makeTextFlow(), QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(makeOkCancelButtons());
    load(format);
    m_initial = shown();
    updatePreview();
    refreshTexts();
}

QWidget* ParagraphDialog::makeIndentsAndSpacing() {
    auto* page = new QWidget(this);
    m_alignmentBox = new QGroupBox(page);
    m_alignment = new QButtonGroup(m_alignmentBox);
    auto* alignmentRow = new QHBoxLayout(m_alignmentBox);
    radio(m_alignment, Qt::AlignLeft, "alignLeft", alignmentRow);
    radio(m_alignment, Qt::AlignHCenter, "alignCenter", alignmentRow);
    radio(m_alignment, Qt::AlignRight, "alignRight", alignmentRow);
    radio(m_alignment, Qt::AlignJustify, "alignJustify", alignmentRow);

    m_indentsBox = new QGroupBox(page);
    m_left = measureBox(m_indentsBox, "leftIndent");
    m_right = measureBox(m_indentsBox, "rightIndent");
    m_firstLineBy = measureBox(m_indentsBox, "firstLineBy");
    m_firstLine = new QButtonGroup(m_indentsBox);
    auto* firstLineRow = new QHBoxLayout;
    radio(m_firstLine, FirstLineNone, "firstLineNone", firstLineRow);
    radio(m_firstLine, FirstLineIndented, "firstLineIndented", firstLineRow);
    radio(m_firstLine, FirstLineHanging, "firstLineHanging", firstLineRow);
    m_leftLabel = new QLabel(m_indentsBox);
    m_rightLabel = new QLabel(m_indentsBox);
    m_firstLineLabel = new QLabel(m_indentsBox);
    m_firstLineByLabel = new QLabel(m_indentsBox);
    m_leftLabel->setBuddy(m_left);
    m_rightLabel->setBuddy(m_right);
    // A form row that holds a layout has no single widget, so the first-line label points at the
    // first radio of its row.
    m_firstLineLabel->setBuddy(m_firstLine->button(FirstLineNone));
    m_firstLineByLabel->setBuddy(m_firstLineBy);
    auto* indents = new QFormLayout(m_indentsBox);
    indents->addRow(m_leftLabel, m_left);
    indents->addRow(m_rightLabel, m_right);
    indents->addRow(m_firstLineLabel, firstLineRow);
    indents->addRow(m_firstLineByLabel, m_firstLineBy);

    m_spacingBox = new QGroupBox(page);
    m_before = measureBox(m_spacingBox, "spaceBefore");
    m_after = measureBox(m_spacingBox, "spaceAfter");
    m_lineSpacing = new QComboBox(m_spacingBox);
    m_lineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    // One empty item per LineSpacing value; localize() supplies the texts.
    for (int i = SingleSpacing; i <= MultipleSpacing; ++i) m_lineSpacing->addItem(QString());
    m_lineSpacingBy = new QDoubleSpinBox(m_spacingBox);
    m_lineSpacingBy->setObjectName(QStringLiteral("lineSpacingBy"));
    // Percent of the normal line height, in whole numbers. shown() passes it on as a proportional
    // height.
    m_lineSpacingBy->setRange(10, 1000);
    m_lineSpacingBy->setDecimals(0);
    m_lineSpacingBy->setSuffix(QStringLiteral(" %"));
    m_beforeLabel = new QLabel(m_spacingBox);
    m_afterLabel = new QLabel(m_spacingBox);
    m_lineSpacingLabel = new QLabel(m_spacingBox);
    m_lineSpacingByLabel = new QLabel(m_spacingBox);
    m_beforeLabel->setBuddy(m_before);
    m_afterLabel->setBuddy(m_after);
    m_lineSpacingLabel->setBuddy(m_lineSpacing);
    m_lineSpacingByLabel->setBuddy(m_lineSpacingBy);
    auto* spacing = new QFormLayout(m_spacingBox);
    spacing->addRow(m_beforeLabel, m_before);
    spacing->addRow(m_afterLabel, m_after);
    spacing->addRow(m_lineSpacingLabel, m_lineSpacing);
    spacing->addRow(m_lineSpacingByLabel, m_lineSpacingBy);

    m_previewBox = new QGroupBox(page);
    m_preview = new QTextEdit(m_previewBox);
    // The preview gets a document of its own, parented to the text edit, so the sample paragraphs
    // are written there and not into the paragraphs being edited.
    m_preview->setDocument(new SelfContainedDocument(m_preview));
    m_preview->setReadOnly(true);
    m_preview->setFocusPolicy(Qt::NoFocus);
    m_preview->setMinimumHeight(120);
    (new QVBoxLayout(m_previewBox))->addWidget(m_preview);

    auto* grid = new QGridLayout(page);
    grid->addWidget(m_alignmentBox, 0, 0, 1, 2);
    grid->addWidget(m_indentsBox, 1, 0);
    grid->addWidget(m_spacingBox, 1, 1);
    grid->addWidget(m_previewBox, 2, 0, 1, 2);

    // Each control that shown() reads on this page renders the preview again. The tab and
    // text-flow pages do not trigger it.
    for (QDoubleSpinBox* box : {m_left, m_right, m_firstLineBy, m_before, m_after, m_lineSpacingBy})
        connect(box, &QDoubleSpinBox::valueChanged, this, &ParagraphDialog::updatePreview);
    for (QButtonGroup* group : {m_alignment, m_firstLine})
        connect(group, &QButtonGroup::idToggled, this, &ParagraphDialog::updatePreview);
    // The percentage box can only be edited for Multiple. The other choices take their height from
    // the fixed table in shown().
    connect(m_lineSpacing, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_lineSpacingBy->setEnabled(index == MultipleSpacing);
        updatePreview();
    });
    // The indent amount can only be edited when the first line is indented or hanging. load() also
    // sets this state directly.
    connect(m_firstLine, &QButtonGroup::idToggled, this,
            [this] { m_firstLineBy->setEnabled(m_firstLine->checkedId() != FirstLineNone); });
    return page;
}

QWidget* ParagraphDialog::makeTabs() {
    auto* page = new QWidget(this);
    m_tabPositionLabel = new QLabel(page);
    m_tabPosition = measureBox(page, "tabPosition");
    m_tabPositionLabel->setBuddy(m_tabPosition);
    m_tabStopList = new QListWidget(page);
    m_tabStopList->setObjectName(QStringLiteral("tabStops"));
    // Selecting a stop copies its position, alignment and leader into the editing controls, so Set
    // can alter it. A leader character not in kLeaderChars gives -1 from indexOf and falls back to
    // the none button. Rows outside m_tabStops, such as -1 with nothing selected, are ignored.
    connect(m_tabStopList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= m_tabStops.size())
            return;
        m_tabPosition->setValue(m_tabStops[row].position);
        m_tabAlignment->button(int(m_tabStops[row].type))->setChecked(true);
        const int leader = QStringView(kLeaderChars, 4).indexOf(m_leaders.at(row));
        m_leader->button(qMax(0, leader))->setChecked(true);
    });

    m_tabAlignmentBox = new QGroupBox(page);
    m_tabAlignment = new QButtonGroup(m_tabAlignmentBox);
    auto* alignments = new QVBoxLayout(m_tabAlignmentBox);
    // Button ids are QTextOption::TabType values, so setTabStop() casts the checked id straight
    // back to a type. Left is preset.
    radio(m_tabAlignment, QTextOption::LeftTab, "tabLeft", alignments)->setChecked(true);
    radio(m_tabAlignment, QTextOption::CenterTab, "tabCenter", alignments);
    radio(m_tabAlignment, QTextOption::RightTab, "tabRight", alignments);

    m_leaderBox = new QGroupBox(page);
    m_leader = new QButtonGroup(m_leaderBox);
    auto* leaders = new QVBoxLayout(m_leaderBox);
    const char* leaderNames[] = {"leaderNone", "leaderDots", "leaderDashes", "leaderLine"};
    // Leader button i stands for kLeaderChars[i]. The dots, dashes and line buttons show eight of
    // their own character as a caption. The none button gets a translated text in localize().
    for (int i = 0; i < 4; ++i) {
        QRadioButton* button = radio(m_leader, i, leaderNames[i], leaders);
        if (i > 0)
            button->setText(QString(8, QChar(kLeaderChars[i])));
    }
    m_leader->button(0)->setChecked(true);

    m_setTab = new QPushButton(page);
    m_setTab->setObjectName(QStringLiteral("setTab"));
    m_clearTab = new QPushButton(page);
    m_clearTab->setObjectName(QStringLiteral("clearTab"));
    m_clearAllTabs = new QPushButton(page);
    m_clearAllTabs->setObjectName(QStringLiteral("clearAllTabs"));
    connect(m_setTab, &QPushButton::clicked, this, &ParagraphDialog::setTabStop);
    connect(m_clearTab, &QPushButton::clicked, this, &ParagraphDialog::clearTabStop);
    connect(m_clearAllTabs, &QPushButton::clicked, this, &ParagraphDialog::clearAllTabStops);

    auto* stops = new QVBoxLayout;
    stops->addWidget(m_tabPositionLabel);
    stops->addWidget(m_tabPosition);
    stops->addWidget(m_tabStopList);
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(m_tabAlignmentBox);
    kinds->addWidget(m_leaderBox);
    kinds->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(stops, 1);
    top->addLayout(kinds);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_setTab);
    buttons->addWidget(m_clearTab);
    buttons->addWidget(m_clearAllTabs);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(buttons);
    return page;
}

QWidget* ParagraphDialog::makeTextFlow() {
    auto* page = new QWidget(this);
    m_paginationBox = new QGroupBox(page);
    m_keepLinesTogether = new QCheckBox(m_paginationBox);
    m_keepLinesTogether->setObjectName(QStringLiteral("keepLinesTogether"));
    m_keepWithNext = new QCheckBox(m_paginationBox);
    m_keepWithNext->setObjectName(QStringLiteral("keepWithNext"));
    auto* box = new QVBoxLayout(m_paginationBox);
    box->addWidget(m_keepLinesTogether);
    box->addWidget(m_keepWithNext);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_paginationBox);
    layout->addStretch();
    return page;
}

// Sets each caption from the text table, addressing buttons by the ids they were created with. The
// preview is rebuilt at the end because its sample text is translated too.
void ParagraphDialog::localize() {
    setWindowTitle(Text("par_Title"));
    m_tabs->setTabText(0, Text("par_MainTab"));
    m_tabs->setTabText(1, Text("par_TabsTab"));
    m_tabs->setTabText(2, Text("par_TextFlowTab"));
    m_alignmentBox->setTitle(Text("par_Alignment"));
    m_alignment->button(Qt::AlignLeft)->setText(Text("par_AlLeft"));
    m_alignment->button(Qt::AlignHCenter)->setText(Text("par_AlCenter"));
    m_alignment->button(Qt::AlignRight)->setText(Text("par_AlRight"));
    m_alignment->button(Qt::AlignJustify)->setText(Text("par_AlJustify"));
    m_indentsBox->setTitle(Text("par_Indents"));
    m_leftLabel->setText(Text("par_Left"));
    m_rightLabel->setText(Text("par_Right"));
    m_firstLineLabel->setText(Text("par_FirstLine"));
    m_firstLine->button(FirstLineNone)->setText(Text("par_LeaderNone"));
    m_firstLine->button(FirstLineIndented)->setText(Text("par_Indented"));
    m_firstLine->button(FirstLineHanging)->setText(Text("par_Hanging"));
    m_firstLineByLabel->setText(Text("par_By"));
    m_spacingBox->setTitle(Text("par_Spacing"));
    m_beforeLabel->setText(Text("par_Before"));
    m_afterLabel->setText(Text("par_After"));
    m_lineSpacingLabel->setText(Text("par_LineSpacing"));
    // Item indexes follow the LineSpacing order used when the empty items were added.
    m_lineSpacing->setItemText(SingleSpacing, Text("par_LS_100"));
    m_lineSpacing->setItemText(OneAndHalfSpacing, Text("par_150"));
    m_lineSpacing->setItemText(DoubleSpacing, Text("par_200"));
    m_lineSpacing->setItemText(MultipleSpacing, Text("par_Multiple"));
    m_lineSpacingByLabel->setText(Text("par_By"));
    m_previewBox->setTitle(Text("par_Preview"));
    m_tabPositionLabel->setText(Text("par_TabStopPos"));
    m_tabAlignmentBox->setTitle(Text("par_TabAlign"));
    m_tabAlignment->button(QTextOption::LeftTab)->setText(Text("par_TabAlignLeft"));
    m_tabAlignment->button(QTextOption::CenterTab)->setText(Text("par_TabAlignCenter"));
    m_tabAlignment->button(QTextOption::RightTab)->setText(Text("par_TabAlignRight"));
    m_leaderBox->setTitle(Text("par_Leader"));
    m_leader->button(0)->setText(Text("par_LeaderNone"));
    m_setTab->setText(Text("par_btnSet"));
    m_clearTab->setText(Text("par_Delete"));
    m_clearAllTabs->setText(Text("par_DeleteAll"));
    m_paginationBox->setTitle(Text("par_Pagination"));
    m_keepLinesTogether->setText(Text("par_KeepLinesTogether"));
    m_keepWithNext->setText(Text("par_KeepWithNext"));
    updatePreview();
}

// Setting these values fires the preview and enabling connections, so this must run after all
// three pages exist.
void ParagraphDialog::load(const QTextBlockFormat& format) {
    m_alignment->button(alignmentId(format.alignment()))->setChecked(true);
    m_left->setValue(format.leftMargin());
    m_right->setValue(format.rightMargin());
    const double firstLine = format.textIndent();
    // The sign of the text indent picks the radio, and its size goes in the amount box. For
    // example, -18 becomes Hanging by 18, and 0 becomes None.
    m_firstLine
        ->button(firstLine > 0   ? FirstLineIndented
                 : firstLine < 0 ? FirstLineHanging
                                 : FirstLineNone)
        ->setChecked(true);
    m_firstLineBy->setValue(qAbs(firstLine));
    m_firstLineBy->setEnabled(firstLine != 0);
    m_before->setValue(format.topMargin());
    m_after->setValue(format.bottomMargin());
    const bool proportional = format.lineHeightType() == QTextBlockFormat::ProportionalHeight;
    // Only a proportional height is read as a percentage; any other height type shows as single
    // spacing. Exactly 100, 150 or 200 picks its named item. Anything else, such as 120, picks
    // Multiple with 120 in the box.
    const double height = proportional ? format.lineHeight() : 100.0;
    m_lineSpacing->setCurrentIndex(height == 100.0   ? SingleSpacing
                                   : height == 150.0 ? OneAndHalfSpacing
                                   : height == 200.0 ? DoubleSpacing
                                                     : MultipleSpacing);
    m_lineSpacingBy->setValue(height);
    m_lineSpacingBy->setEnabled(m_lineSpacing->currentIndex() == MultipleSpacing);
    m_tabStops = format.tabPositions();
    // Pads the stored leaders with spaces, or cuts them, to exactly one character per tab stop, so
    // the two stay index-aligned. For example, three stops and a stored "." give a dot followed by
    // two spaces.
    m_leaders = format.stringProperty(ParagraphProperties::TabLeaders)
                    .leftJustified(m_tabStops.size(), kNoLeader, true);
    listTabStops();
    m_keepLinesTogether->setChecked(format.boolProperty(ParagraphProperties::KeepLinesTogether));
    m_keepWithNext->setChecked(format.boolProperty(ParagraphProperties::KeepWithNext));
}

// Starts from an empty QTextBlockFormat, so only the properties set below appear. changes() walks
// exactly this set.
QTextBlockFormat ParagraphDialog::shown() const {
    QTextBlockFormat format;
    // Left and right are meant on the page, as the alignment commands mean them.
    Qt::Alignment alignment(m_alignment->checkedId());
    // Center and justify are stored without the flag. alignmentId() strips it again on load.
    if (alignment == Qt::AlignLeft || alignment == Qt::AlignRight)
        alignment |= Qt::AlignAbsolute;
    format.setAlignment(alignment);
    format.setLeftMargin(m_left->value());
    format.setRightMargin(m_right->value());
    const int firstLine = m_firstLine->checkedId();
    // Indented stores the amount as a positive text indent and Hanging as a negative one. None
    // stores zero, whatever the amount box holds.
    format.setTextIndent(firstLine == FirstLineIndented  ? m_firstLineBy->value()
                         : firstLine == FirstLineHanging ? -m_firstLineBy->value()
                                                         : 0.0);
    format.setTopMargin(m_before->value());
    format.setBottomMargin(m_after->value());
    // Indexed by the combo's current item in LineSpacing order. The height is written as
    // proportional here, whatever type the loaded paragraph used. The guard in updatePreview keeps
    // this from running with an empty combo.
    const double heights[] = {100.0, 150.0, 200.0, m_lineSpacingBy->value()};
    format.setLineHeight(heights[m_lineSpacing->currentIndex()],
                         QTextBlockFormat::ProportionalHeight);
    format.setTabPositions(m_tabStops);
    // Leaders travel in their own property beside the tab positions, one character per stop.
    format.setProperty(ParagraphProperties::TabLeaders, m_leaders);
    format.setProperty(ParagraphProperties::KeepLinesTogether, m_keepLinesTogether->isChecked());
    format.setProperty(ParagraphProperties::KeepWithNext, m_keepWithNext->isChecked());
    return format;
}

// Compares shown() with m_initial property by property and keeps only those that differ. Both
// readings come from shown(), so they carry the same set of properties. For example, going from
// Single to Multiple at 120 changes only LineHeight, yet the type is sent too, so a target
// paragraph with another height type does not take 120 in its own unit.
QTextBlockFormat ParagraphDialog::changes() const {
    const QTextBlockFormat now = shown();
    QTextBlockFormat changed;
    const QMap<int, QVariant> properties = now.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // Tab positions are compared as lists of tab stops rather than as the stored variants.
        const bool same = it.key() == QTextFormat::TabPositions
                              ? now.tabPositions() == m_initial.tabPositions()
                              : it.value() == m_initial.property(it.key());
        if (!same)
            changed.setProperty(it.key(), it.value());
    }
    // Line height and its type go together.
    if (changed.hasProperty(QTextFormat::LineHeight) ||
        changed.hasProperty(QTextFormat::LineHeightType))
        changed.setLineHeight(now.lineHeight(), now.lineHeightType());
    // So do the tab stops and their leaders.
    if (changed.hasProperty(QTextFormat::TabPositions) ||
        changed.hasProperty(ParagraphProperties::TabLeaders)) {
        // Both are taken from the member lists, which hold now's values, so positions and leaders
        // arrive together and index-aligned.
        changed.setTabPositions(m_tabStops);
        changed.setProperty(ParagraphProperties::TabLeaders, m_leaders);
    }
    return changed;
}

// Inserts a stop at the position box's value, or replaces the stop already at that exact position.
// This keeps m_tabStops sorted with no duplicate positions. With stops at 36 and 72, a new 50
// stops the scan at index 1 and is inserted there. A new 72 also stops at index 1, finds an equal
// position, and replaces that stop and its leader.
void ParagraphDialog::setTabStop() {
    QTextOption::Tab tab;
    tab.position = m_tabPosition->value();
    tab.type = QTextOption::TabType(m_tabAlignment->checkedId());
    // With no leader button checked, checkedId() is -1, and qMax turns it into index 0, no leader.
    const QChar leader = kLeaderChars[qMax(0, m_leader->checkedId())];
    qsizetype at = 0;
    while (at < m_tabStops.size() && m_tabStops[at].position < tab.position) ++at;
    if (at < m_tabStops.size() && m_tabStops[at].position == tab.position) {
        m_tabStops[at] = tab;
        m_leaders[at] = leader;
    } else {
        m_tabStops.insert(at, tab);
        m_leaders.insert(at, leader);
    }
    listTabStops();
    // This runs after the signal-blocked rebuild, so selecting the row fires currentRowChanged,
    // which reloads the editing controls from the stop just set.
    m_tabStopList->setCurrentRow(int(at));
}

// Removes the selected stop and its leader at the same index. Without a valid selection it does
// nothing.
void ParagraphDialog::clearTabStop() {
    const int row = m_tabStopList->currentRow();
    if (row < 0 || row >= m_tabStops.size())
        return;
    m_tabStops.removeAt(row);
    m_leaders.remove(row, 1);
    listTabStops();
}

void ParagraphDialog::clearAllTabStops() {
    m_tabStops.clear();
    m_leaders.clear();
    listTabStops();
}

// Signals are blocked so that clearing and refilling do not fire currentRowChanged and overwrite
// the editing controls. Each row shows the position as the tab position box formats it, so 36
// reads as 36.0 pt.
void ParagraphDialog::listTabStops() {
    const QSignalBlocker blocker(m_tabStopList);
    m_tabStopList->clear();
    for (const QTextOption::Tab& tab : m_tabStops)
        m_tabStopList->addItem(m_tabPosition->textFromValue(tab.position) +
                               m_tabPosition->suffix());
}

// Returns until the preview and the spacing items exist, because shown() with an empty combo would
// index its heights table with -1. The middle paragraph gets shown()'s format and the sample
// twice, between two grey paragraphs in the default format for comparison.
void ParagraphDialog::updatePreview() {
    if (!m_preview || m_lineSpacing->count() == 0)
        return;
    const QString sample = Text("par_Sample");
    QTextDocument* doc = m_preview->document();
    doc->clear();
    QTextCursor cursor(doc);
    QTextCharFormat grey;
    grey.setForeground(QColor(Qt::gray));
    cursor.insertText(sample, grey);
    // The empty character format ends the grey colour for the middle paragraph. The next
    // insertBlock goes back to a default block format with grey text.
    cursor.insertBlock(shown(), QTextCharFormat());
    cursor.insertText(sample + QLatin1Char(' ') + sample);
    cursor.insertBlock(QTextBlockFormat(), grey);
    cursor.insertText(sample);
}
