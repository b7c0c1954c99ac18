/*
 * Builds the options dialog in code, fills its controls from the stored option values and writes
 * them back when OK is pressed. The constructor builds the group bar and four pages, then
 * localizes, loads and only afterwards connects the enabling rules, so filling the controls sets
 * off none of them. The list on the left has a separator row with no page, so two tables map
 * between list rows and stack indices. OK first checks or creates the attachment folder, then
 * collects every control into an OptionValues and writes config.ini. A failed write shows a
 * message and leaves the dialog open.
 */
#include "config/ui/OptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "config/CharsetNames.h"
#include "config/IniFile.h"
#include "config/LanguagePacks.h"
#include "config/OptionValues.h"
#include "config/Settings.h"
#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/BrowseForFolder.h"
#include "config/ui/Localizer.h"
#include "config/ui/Prompter.h"

namespace {

// The group bar's rows: the page each shows (-1: the separator).
constexpr int kPageOfRow[] = {0, -1, 1, 2, 3};
// The inverse of kPageOfRow: page 1 (Interface) sits in row 2 because row 1 is the separator; both
// tables must match the captions listed in buildGroupBar.
constexpr int kRowOfPage[] = {0, 2, 3, 4};
// Days of one step of each plan entry: every day, every week, every month.
constexpr int kPlanDays[] = {1, 7, 30};

// The object name is also the prefix of the translation key Localizer looks up, so renaming a
// control changes which text it receives.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The caption given here is the built-in English text, kept when the pack has none for the key.
QLabel* label(const char* name, const char* caption, QWidget* parent) {
    return named(new QLabel(QString::fromUtf8(caption), parent), name);
}

QCheckBox* checkBox(const char* name, const char* caption, QWidget* parent) {
    return named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

// QSpinBox clamps later values to this range, so a stored hint time of 12 shows as 9.
QSpinBox* spin(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    return box;
}

QComboBox* dropDownList(const char* name, const QStringList& entries, QWidget* parent) {
    auto* box = named(new QComboBox(parent), name);
    box->addItems(entries);
    return box;
}

// The trailing stretch pushes the widgets left; without it a line edit takes the free width.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets) layout->addWidget(widget);
    if (stretch)
        layout->addStretch();
    return layout;
}

// Selects the first entry equal to text, both trimmed; the list keeps its selection otherwise.
void selectTrimmed(QComboBox* list, const QString& text) {
    // Both sides are trimmed, so a stored " Arial" selects the entry "Arial".
    const QString wanted = text.trimmed();
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).trimmed() == wanted) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace

OptionsDialog::OptionsDialog(const AppPaths& paths, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_paths(paths), m_prompter(prompter) {
    setObjectName(QStringLiteral("FrmOption"));
    setWindowTitle(QStringLiteral("Option"));
    buildGroupBar();
    // Pages are added in Page enum order, so a stack index equals its enum value.
    m_pages = named(new QStackedWidget(this), "pg1");
    for (QWidget* page :
         {buildGeneralPage(), buildInterfacePage(), buildBackupPage(), buildAccessoriesPage()})
        m_pages->addWidget(page);
    auto* ok = named(new QPushButton(QStringLiteral("OK"), this), "btn_OK");
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btn_Cancel");
    // As the default button, OK is triggered by Enter.
    ok->setDefault(true);
    // accept is overridden, so OK goes through the folder check and the write before closing.
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &OptionsDialog::reject);

    auto* bar = new QVBoxLayout;
    bar->addWidget(m_groupCaption);
    bar->addWidget(m_groupItems, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(bar);
    body->addWidget(m_pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // localize runs before connectRules, so rebuilding the plan list there does not call
    // showPlanUnit, and the unit label keeps its day text, which matches the plan load selects.
    localize();
    load(OptionValues::Read(m_paths));
    connectRules();
    // Opens on General, selecting its list row and its page together.
    showPage(General);
}

void OptionsDialog::buildGroupBar() {
    m_groupCaption = label("grp1", "Option", this);
    m_groupCaption->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    m_groupItems = named(new QListWidget(this), "grp1Items");
    m_groupItems->setFixedWidth(130);
    // The order must match kPageOfRow; the empty second entry becomes the separator row.
    for (const char* caption : {"General", "", "Interface", "Backup", "Accessories"})
        new QListWidgetItem(QString::fromUtf8(caption), m_groupItems);
    QListWidgetItem* separator = m_groupItems->item(1);
    // With no flags the separator cannot be selected; the guard in the lambda below also ignores
    // its row and row -1.
    separator->setFlags(Qt::NoItemFlags);
    separator->setSizeHint(QSize(0, 9));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_groupItems->setItemWidget(separator, line);
    connect(m_groupItems, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(std::size(kPageOfRow)) && kPageOfRow[row] >= 0)
            m_pages->setCurrentIndex(kPageOfRow[row]);
    });
}

QWidget* OptionsDialog::buildGeneralPage() {
    auto* page = new QWidget;
    m_maximize = checkBox("cbMax", "Maximize when run application", page);
    m_minimizeToTray = checkBox("cbMty", "Minimize to tray", page);
    m_optimize = checkBox("cbOD", "Optimize database on application exit", page);
    m_allowCompress = checkBox("cbACD", "Allow Compress Data", page);
    m_compressGroup = named(new QGroupBox(QStringLiteral("Compress Level"), page), "rgbCompress");
    m_compressLevels = named(new QButtonGroup(m_compressGroup), "rgbCompressItems");
    auto* levels = new QHBoxLayout(m_compressGroup);
    int level = 0;
    for (const char* caption : {"None", "Fastest", "Default", "Max"}) {
        auto* item = new QRadioButton(QString::fromUtf8(caption), m_compressGroup);
        // Button ids 0 to 3 equal the stored compression levels; collect reads the level back with
        // checkedId.
        m_compressLevels->addButton(item, level++);
        levels->addWidget(item);
    }
    m_allowHints = checkBox("cbAHint", "Allow hint balloon", page);
    // Balloon time in seconds, limited to 1 to 9.
    m_hintTime = spin("edttime", 1, 9, page);
    auto* layout = new QVBoxLayout(page);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_maximize, m_minimizeToTray, m_optimize, m_allowCompress,
                                         m_compressGroup, m_allowHints})
        layout->addWidget(widget);
    layout->addLayout(row({label("lblHt", "Hint balloon time-lapse: ", page), m_hintTime}));
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::buildInterfacePage() {
    auto* page = new QWidget;
    // The language list holds the packs found on disk.
    m_language = dropDownList("cmbLangue", LanguagePacks::List(m_paths), page);
    m_charset = dropDownList("cmbcharset", CharsetNames(), page);
    // The font list holds the families installed on this machine.
    m_font = dropDownList("cmbfont", QFontDatabase::families(), page);
    m_fontSize = dropDownList(
        "cmbSize", {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")}, page);
    // What each list shows when the stored value is not in it.
    m_language->setCurrentIndex(-1);
    m_font->setCurrentIndex(-1);
    // Charset and size fall back to their first entry, so collect always reads a value: a stored
    // size of 12 that is not listed collects as 8.
    m_charset->setCurrentIndex(0);
    m_fontSize->setCurrentIndex(0);
    m_useUnicode = checkBox("cboxunicode", "Use Unicode", page);
    auto* grid = new QGridLayout;
    // Each pair becomes one grid row, the label in column 0 and the list in column 1.
    const std::pair<QLabel*, QComboBox*> rows[] = {
        {label("lblLug", "Language: ", page), m_language},
        {label("lblcharset", "Charset: ", page), m_charset},
        {label("lbldfont", "Default Font: ", page), m_font},
        {label("lbldfontsize", "Defalut Font Size: ", page), m_fontSize},
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        grid->addWidget(rows[i].first, i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    // Column 1 stretches, so the lists take the dialog's spare width.
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(m_useUnicode);
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::buildBackupPage() {
    auto* page = new QWidget;
    m_autoBack = checkBox("cboxAutoBack", "Allow backup automatically", page);
    m_backupGroup = named(new QGroupBox(QStringLiteral("Back Option"), page), "gbback");
    // The location sits inside the backup group, so disabling the group disables it too.
    m_backDir = named(new QLineEdit(m_backupGroup), "edtlocation");
    auto* browse = named(new QPushButton(QStringLiteral("Brow..."), m_backupGroup), "btnbrw");
    connect(browse, &QPushButton::clicked, this, [this] { browseInto(m_backDir); });
    auto* plan = named(new QGroupBox(QStringLiteral("Plan"), m_backupGroup), "gbtype");
    // These English entries are only placeholders; localize replaces them with the pack's texts.
    m_plan = dropDownList(
        "cmbtype",
        {QStringLiteral("Every day"), QStringLiteral("Every week"), QStringLiteral("Every month")},
        plan);
    // The value counts steps of the chosen plan, not days; collect multiplies it by the plan's
    // days.
    m_days = spin("edtday", 1, Settings::kMaxBackTime, plan);
    // This unit label follows the plan through showPlanUnit.
    m_planUnit = label("lbl1", "day: ", plan);
    auto* planLayout = new QVBoxLayout(plan);
    planLayout->addLayout(row({m_plan}));
    planLayout->addLayout(row({label("lblevery", "Every: ", plan), m_days, m_planUnit}));
    auto* groupLayout = new QVBoxLayout(m_backupGroup);
    groupLayout->addWidget(label("lblback", "Backup location: ", m_backupGroup));
    groupLayout->addLayout(row({m_backDir, browse}, false));
    groupLayout->addWidget(plan);
    // Every backup keeps them, the one on demand too: outside the automatic backup's group.
    m_backKeep = spin("edtkeep", Settings::kMinBackKeep, Settings::kMaxBackKeep, page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_autoBack);
    layout->addWidget(m_backupGroup);
    layout->addLayout(row({label("lblkeep", "Earlier backups kept: ", page), m_backKeep}));
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::buildAccessoriesPage() {
    auto* page = new QWidget;
    auto* size = named(new QGroupBox(QStringLiteral("Accessories Size"), page), "gbaccess");
    m_maxAccess = spin("edtmaxaccess", 1, 10, size);
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->addWidget(label("lblMaxSize", "Allow max size of accessories ", size));
    sizeLayout->addWidget(m_maxAccess);
    sizeLayout->addWidget(label("lblMB", "MB", size));
    sizeLayout->addStretch();
    auto* temp =
        named(new QGroupBox(QStringLiteral("Temporary Accessories Files"), page), "gbtmpdir");
    m_tempDir = named(new QLineEdit(temp), "edttmp");
    auto* browse = named(new QPushButton(QStringLiteral("brow..."), temp), "btnbrw1");
    connect(browse, &QPushButton::clicked, this, [this] { browseInto(m_tempDir); });
    auto* tempLayout = new QVBoxLayout(temp);
    tempLayout->addWidget(label("lbltmppath", "Temp folder for accessories:", temp));
    tempLayout->addLayout(row({m_tempDir, browse}, false));
    m_clearTempDir = checkBox("cbcleartmp", "Clear temp folder on exit", page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(size);
    layout->addWidget(temp);
    layout->addWidget(m_clearTempDir);
    layout->addStretch();
    return page;
}

void OptionsDialog::localize() {
    ApplyConfiguredFont(this);
    // Every captioned control whose key has a text; then the texts that are always replaced.
    Localizer::ApplyComponentTexts(this);
    // These texts are set unconditionally, so a pack without the key leaves them blank.
    m_groupCaption->setText(ReadTranslation(QStringLiteral("grp1.caption")));
    static const char* const kItemKeys[] = {"grp1.item1", "grp1.item2", "grp1.item3", "grp1.item4"};
    // kRowOfPage skips the separator: item1 goes to row 0, item2 to row 2, item3 to row 3 and
    // item4 to row 4.
    for (int page = 0; page < int(std::size(kItemKeys)); ++page)
        m_groupItems->item(kRowOfPage[page])
            ->setText(ReadTranslation(QLatin1String(kItemKeys[page])));
    // The second browse button reuses the first button's key; ApplyComponentTexts had looked up
    // "btnbrw1.caption" for it.
    findChild<QPushButton*>(QStringLiteral("btnbrw1"))
        ->setText(ReadTranslation(QStringLiteral("btnbrw.caption")));
    // The buttons' names are the common keys of every dialog's OK and Cancel.
    Localizer::SetTextIfAny(findChild<QPushButton*>(QStringLiteral("btn_OK")),
                            QStringLiteral("btn_OK"));
    Localizer::SetTextIfAny(findChild<QPushButton*>(QStringLiteral("btn_Cancel")),
                            QStringLiteral("btn_Cancel"));
    // Clearing drops the English placeholders; the pack's three texts go in even when empty,
    // leaving index 0 selected.
    m_plan->clear();
    for (const char* key : {"cmbtype.item1", "cmbtype.item2", "cmbtype.item3"})
        m_plan->addItem(ReadTranslation(QLatin1String(key)));
}

void OptionsDialog::load(const OptionValues& values) {
    m_allowHints->setChecked(values.allowBalloonHints);
    // The hint time spin box is enabled exactly when hints are allowed.
    m_hintTime->setEnabled(values.allowBalloonHints);
    m_clearTempDir->setChecked(values.clearTempDir);
    m_maximize->setChecked(values.maximize);
    m_minimizeToTray->setChecked(values.minimizeToTray);
    m_optimize->setChecked(values.optimize);
    // Level 0 means compression is off: the box is unchecked and the level group disabled.
    m_allowCompress->setChecked(values.compressLevel != 0);
    m_compressGroup->setEnabled(values.compressLevel != 0);
    // A level above the last selects the last, one below the first none.
    if (QAbstractButton* level = m_compressLevels->button(std::min(values.compressLevel, 3)))
        level->setChecked(true);
    m_hintTime->setValue(values.hintTimeSeconds);
    selectTrimmed(m_language, values.language);
    m_tempDir->setText(values.accessTempDir);
    selectTrimmed(m_charset, CharsetToName(values.charset));
    // Kept so that a face missing from the font list can be written back unchanged by collect.
    m_storedFont = values.fontName;
    selectTrimmed(m_font, values.fontName);
    // The size is matched as text: 10 selects "10", while 11 is not listed and leaves "8"
    // selected.
    selectTrimmed(m_fontSize, QString::number(values.fontSize));
    m_useUnicode->setChecked(values.useUnicode);
    m_autoBack->setChecked(values.autoBack);
    m_backupGroup->setEnabled(values.autoBack);
    m_backDir->setText(values.backDir);
    m_maxAccess->setValue(values.maxAccessMB);
    // The stored day count goes in as a step count; the plan is set to Every day, whose factor is
    // 1, so 14 days shows as 14 and collects as 14 * 1 = 14.
    m_days->setValue(values.backTimeDays);
    m_plan->setCurrentIndex(0);
    m_backKeep->setValue(values.backKeep);
}

// Made after the load, which sets the controls without these rules.
void OptionsDialog::connectRules() {
    connect(m_allowHints, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_hintTime->setEnabled(true);
    });
    // The compress group follows the checkbox both on and off.
    connect(m_allowCompress, &QCheckBox::toggled, m_compressGroup, &QWidget::setEnabled);
    connect(m_autoBack, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_backupGroup->setEnabled(true);
    });
    // Changing the plan swaps the unit label's text.
    connect(m_plan, &QComboBox::currentIndexChanged, this, &OptionsDialog::showPlanUnit);
}

void OptionsDialog::showPlanUnit(int plan) {
    // One key per plan index; index -1, as when the list is cleared, changes nothing.
    static const char* const kUnitKeys[] = {"lbl1.caption", "lbl1.caption_W", "lbl1.caption_M"};
    if (plan >= 0 && plan < int(std::size(kUnitKeys)))
        m_planUnit->setText(ReadTranslation(QLatin1String(kUnitKeys[plan])));
}

OptionsDialog::Page OptionsDialog::currentPage() const {
    // Valid because the stack holds exactly the four pages in enum order.
    return Page(m_pages->currentIndex());
}

void OptionsDialog::showPage(Page page) {
    // Setting the row also fires currentRowChanged, which sets the stack; the next line sets it
    // directly all the same.
    m_groupItems->setCurrentRow(kRowOfPage[page]);
    m_pages->setCurrentIndex(page);
}

void OptionsDialog::browseInto(QLineEdit* edit) {
    // The folder goes into the edit only when the user chose one; cancelling leaves the text as it
    // was.
    const auto [chosen, folder] = BrowseForFolder(
        m_prompter, this, ReadTranslation(QStringLiteral("SelDir")), QStringLiteral("desktop"));
    if (chosen)
        edit->setText(folder);
}

void OptionsDialog::accept() {
    // An invalid folder stops here, before anything is written.
    if (!makeTempFolder())
        return;
    try {
        // A failed write throws IniWriteError; the message names the file with native separators
        // and gives the error's text, and the dialog stays open.
        collect().write(m_paths.configIni());
    } catch (const IniWriteError& error) {
        m_prompter.message(this, ReadTranslation(QStringLiteral("err_Title")),
                           FormatTranslation(ReadTranslation(QStringLiteral("ConfigWriteFail")),
                                             {QDir::toNativeSeparators(m_paths.configIni()),
                                              QString::fromUtf8(error.what())}),
                           Prompter::Icon::Error);
        return;
    }
    // The base accept closes the dialog only after the file was written.
    QDialog::accept();
}

// The attachment folder, trimmed, must exist or be made with its missing parents.
bool OptionsDialog::makeTempFolder() {
    const QString folder = m_tempDir->text().trimmed();
    // An empty text fails; an existing folder passes, and otherwise mkpath creates it along with
    // any missing parents.
    if (!folder.isEmpty() && (QFileInfo(folder).isDir() || QDir().mkpath(folder)))
        return true;
    m_prompter.message(this, ReadTranslation(QStringLiteral("Hint")),
                       ReadTranslation(QStringLiteral("invailddir")), Prompter::Icon::Warning);
    // On failure the dialog jumps to the Accessories page and puts the cursor in the folder field.
    showPage(Accessories);
    m_tempDir->setFocus();
    return false;
}

OptionValues OptionsDialog::collect() const {
    OptionValues v;
    const int plan = m_plan->currentIndex();
    v.backTimeDays =
        plan >= 0 && plan < int(std::size(kPlanDays)) ? m_days->value() * kPlanDays[plan] : 0;
    v.allowBalloonHints = m_allowHints->isChecked();
    v.clearTempDir = m_clearTempDir->isChecked();
    v.maximize = m_maximize->isChecked();
    v.minimizeToTray = m_minimizeToTray->isChecked();
    v.optimize = m_optimize->isChecked();
    v.useUnicode = m_useUnicode->isChecked();
    v.autoBack = m_autoBack->isChecked();
    v.accessTempDir = m_tempDir->text();  // as typed; the folder made is the trimmed one
    v.language = m_language->currentText();
    // Index -1 means the stored face is not installed here, so the stored name is written back
    // instead of an empty one.
    v.fontName = m_font->currentIndex() >= 0 ? m_font->currentText() : m_storedFont;
    v.backDir = m_backDir->text();
    v.compressLevel = m_allowCompress->isChecked() ? m_compressLevels->checkedId() : 0;
    // The charset goes back from the shown name to its value, the reverse of load.
    v.charset = NameToCharset(m_charset->currentText());
    v.hintTimeSeconds = m_hintTime->value();
    // The size text converts directly, so "9" stores 9.
    v.fontSize = m_fontSize->currentText().toInt();
    v.maxAccessMB = m_maxAccess->value();
    v.backKeep = m_backKeep->value();
    return v;
}
