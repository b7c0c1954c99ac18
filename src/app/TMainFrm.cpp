/*
 * Main window. The constructor only builds widgets: a splitter with the collection and search tabs
 * on the left, toolbars, the editor and the accessories list on the right, plus menus, status bar
 * and tray icon. FormCreate, called afterwards, reads settings, sets up the language menu, opens
 * the collection and builds the document objects, returning false on any failure. Those objects
 * live in unique_ptrs, are created in dependency order (database, tree, password gate, protection,
 * current document, tree commands, backup) and are released in reverse by FormDestroy, which may
 * then compact the data file. Closing is refused while a backup runs or when OfferToSaveChanges
 * returns false, and minimising can hide the window to the tray.
 */
#include "app/TMainFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AppIcon.h"
#include "app/MarqueeLabel.h"
#include "app/TreeActions.h"
#include "app/TreeIconDelegate.h"
#include "config/ConfiguredFont.h"
#include "config/Translation.h"
#include "config/VersionInfo.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/LanguageMenu.h"
#include "config/ui/Localizer.h"
#include "config/ui/Prompter.h"
#include "documents/ui/CurrentDocument.h"
#include "documents/ui/NodeProtection.h"
#include "documents/ui/PasswordGate.h"
#include "editor/CaretCheck.h"
#include "maintenance/Compaction.h"
#include "maintenance/ui/BackupCommands.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "store/ui/CollectionTreeView.h"
#include "store/ui/TreeCommands.h"

namespace {

// Sets the object name and hands back the same pointer, so a widget can be created and named in
// one expression. The names let findChild and findChildren locate widgets later, as ApplyMainTexts
// does.
template <typename T>
T* named(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

// Builds a centred status label. A positive width is only a minimum here, and 0 leaves the label's
// own minimum.
QLabel* statusPane(QWidget* parent, const char* name, int width) {
    auto* pane = named(new QLabel(parent), name);
    pane->setProperty("statusPane", true);
    pane->setAlignment(Qt::AlignCenter);
    if (width > 0)
        pane->setMinimumWidth(width);
    return pane;
}

}  // namespace

TMainFrm::TMainFrm(const AppPaths& paths, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_paths(paths), m_prompter(prompter) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowIcon(AppIcon());
    resize(926, 657);
    m_split = named(new QSplitter(Qt::Horizontal, this), "splitterMain");
    m_split->addWidget(buildLeftPanel());
    m_split->addWidget(buildRightPanel());
    // Must follow both panel builders: it adds m_treeActions' ActNew, created in buildLeftPanel,
    // to m_tbGeneral, created in buildRightPanel.
    buildMenus();
    // Stretch factor 1 on the right panel makes it take any extra width on resize while the left
    // panel keeps its size.
    m_split->setStretchFactor(1, 1);
    // 171 + 755 = 926, the window's starting width, so the left panel opens at 171 pixels and the
    // editor side gets the rest.
    m_split->setSizes({171, 755});
    setCentralWidget(m_split);
    buildStatusBar();
    buildTray();
}

TMainFrm::~TMainFrm() {
    // FormDestroy is guarded by m_destroyed, so calling it here is harmless even if it already
    // ran.
    FormDestroy();
}

QAction* TMainFrm::addViewToggle(QMenu* menu, const char* name, const QString& caption,
                                 const QKeySequence& key, bool checked) {
    QAction* item = named(menu->addAction(caption), name);
    item->setCheckable(true);
    item->setChecked(checked);
    if (!key.isEmpty())
        item->setShortcut(key);
    return item;
}

void TMainFrm::buildMenus() {
    QMenuBar* bar = named(new QMenuBar(this), "mm1");
    setMenuBar(bar);
    QMenu* file = named(bar->addMenu(tr("&File")), "N1");
    m_ActSave = named(new QAction(tr("&Save"), this), "ActSave");
    m_ActSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_ActSave->setIcon(QIcon::fromTheme(QStringLiteral("document-save"),
                                        style()->standardIcon(QStyle::SP_DialogSaveButton)));
    m_ActSave->setProperty("boundAction", true);
    // Added to the window itself, so Ctrl+S works while any widget of the window has the focus,
    // not only through the menu.
    addAction(m_ActSave);
    file->addAction(m_treeActions->ActNew);
    file->addAction(m_ActSave);
    file->addSeparator();
    m_tbGeneral->addAction(m_treeActions->ActNew);
    m_tbGeneral->addAction(m_ActSave);
    QAction* exit = named(file->addAction(tr("E&xit")), "X1");
    // Exit goes through close(), so closeEvent's checks for a running backup and unsaved changes
    // still apply.
    connect(exit, &QAction::triggered, this, &TMainFrm::X1Click);

    QMenu* view = named(bar->addMenu(tr("&View")), "V1");
    QAction* general = addViewToggle(view, "N26", tr("General"), QKeySequence(), true);
    QAction* format = addViewToggle(view, "N53", tr("Format"), QKeySequence(), true);
    // Table starts unchecked to match m_tbTable, which buildRightPanel hides. FormCreate then sets
    // N49, N56 and N57 from the settings.
    m_N49 = addViewToggle(view, "N49", tr("Table"), QKeySequence(Qt::CTRL | Qt::Key_T), false);
    QAction* collection =
        addViewToggle(view, "N27", tr("Collection"), QKeySequence(Qt::CTRL | Qt::Key_E), true);
    QAction* status = addViewToggle(view, "N29", tr("Status bar"), QKeySequence(), true);
    m_N56 = addViewToggle(view, "N56", tr("Accessories Window"), QKeySequence(Qt::CTRL | Qt::Key_W),
                          true);
    m_N57 = addViewToggle(view, "N57", tr("Drag and drop Window"), QKeySequence(), true);
    // setChecked emits toggled only when the checked state changes, so these connections also
    // carry the settings applied in FormCreate to the toolbars and panels.
    connect(general, &QAction::toggled, this, [this](bool on) { m_tbGeneral->setVisible(on); });
    connect(format, &QAction::toggled, this, [this](bool on) { m_tbFormat->setVisible(on); });
    connect(m_N49, &QAction::toggled, this, [this](bool on) { m_tbTable->setVisible(on); });
    connect(collection, &QAction::toggled, this, [this](bool on) { m_leftPanel->setVisible(on); });
    connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    connect(m_N56, &QAction::toggled, this, [this](bool on) { m_accessPanel->setVisible(on); });

    QMenu* tools = named(bar->addMenu(tr("&Tools")), "tool");
    QAction* backup = named(tools->addAction(tr("&Backup...")), "Backup1");
    connect(backup, &QAction::triggered, this, [this] {
        // m_backup exists only after FormCreate has built the document parts, so this item does
        // nothing before that.
        if (m_backup)
            m_backup->Backup1Click();
    });

    QMenu* option = named(bar->addMenu(tr("&Option")), "O2");
    // Handed to the LanguageMenu created in FormCreate.
    m_languageSubmenu = named(option->addMenu(tr("Language")), "L2");

    QMenu* help = named(bar->addMenu(tr("&Help")), "N5");
    QAction* helpItem = named(help->addAction(tr("&Help")), "H1");
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    connect(helpItem, &QAction::triggered, this, &TMainFrm::H1Click);
}

QToolBar* TMainFrm::addToolBarNamed(QWidget* parent, const char* name) {
    auto* bar = named(new QToolBar(parent), name);
    bar->setIconSize(QSize(16, 16));
    bar->setMinimumHeight(29);
    return bar;
}

QWidget* TMainFrm::buildLeftPanel() {
    m_leftPanel = named(new QWidget(this), "szpnltree");
    m_pagetree = named(new QTabWidget(m_leftPanel), "pagetree");

    auto* tstree = named(new QWidget, "tstree");
    QToolBar* tb1 = addToolBarNamed(tstree, "tb1");
    m_tv1 = named(new CollectionTreeView(tstree), "tv1");
    m_tv1->setHeaderHidden(true);
    m_tv1->setUniformRowHeights(true);
    m_tv1->setItemDelegate(new TreeIconDelegate(m_tv1));
    // The model is parented to the window, not the view, so it lives as long as the window does.
    m_model = new CollectionModel(this);
    const QStyle* style = QApplication::style();
    m_model->setIcons({style->standardIcon(QStyle::SP_DirClosedIcon),
                       style->standardIcon(QStyle::SP_DirOpenIcon),
                       style->standardIcon(QStyle::SP_FileIcon),
                       style->standardIcon(QStyle::SP_FileDialogContentsView)});
    m_tv1->setModel(m_model);
    m_treeActions = new TreeActions(this, tb1);
    // Delete works from the keyboard only while the tree has the focus.
    m_treeActions->ActDeleteFile->setShortcut(QKeySequence(Qt::Key_Delete));
    m_treeActions->ActDeleteFile->setShortcutContext(Qt::WidgetShortcut);
    // A WidgetShortcut fires only for widgets the action was added to, so this line is what makes
    // Delete work in the tree.
    m_tv1->addAction(m_treeActions->ActDeleteFile);
    auto* redt1 = named(new QTextEdit(tstree), "redt1");
    auto* rve1 = named(new QTextEdit(tstree), "rve1");
    redt1->hide();
    rve1->hide();
    auto* treeLayout = new QVBoxLayout(tstree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(tb1);
    treeLayout->addWidget(m_tv1);
    m_pagetree->addTab(tstree, tr("Collection"));

    auto* tsSearch = named(new QWidget, "tsSearch");
    auto* searchLayout = new QVBoxLayout(tsSearch);
    searchLayout->addWidget(named(new QLabel(tr("Key word:"), tsSearch), "lblKeyword"));
    searchLayout->addWidget(named(new QLineEdit(tsSearch), "edtkey"));
    searchLayout->addWidget(
        named(new QCheckBox(tr("Full text search "), tsSearch), "chkboxFulltxt"));
    // ApplyMainTexts finds this button by its object name and sets its caption from a pack key of
    // its own.
    searchLayout->addWidget(named(new QPushButton(tr("Search"), tsSearch), "btnsearch"));
    auto* results = named(new QTreeWidget(tsSearch), "tvsearch");
    results->setHeaderHidden(true);
    searchLayout->addWidget(results);
    m_pagetree->addTab(tsSearch, tr("Search"));
    // The collection tab is shown first, even though the search tab was added last.
    m_pagetree->setCurrentWidget(tstree);

    auto* layout = new QVBoxLayout(m_leftPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pagetree);
    return m_leftPanel;
}

QWidget* TMainFrm::buildRightPanel() {
    auto* right = named(new QWidget(this), "pnlRight");
    auto* coolBar = named(new QWidget(right), "clbr1");
    auto* coolLayout = new QVBoxLayout(coolBar);
    coolLayout->setContentsMargins(0, 0, 0, 0);
    coolLayout->setSpacing(0);
    m_tbGeneral = addToolBarNamed(coolBar, "tbGeneral");
    m_tbFormat = addToolBarNamed(coolBar, "tbFormat");
    m_tbTable = addToolBarNamed(coolBar, "tbTable");
    // Hidden to match the unchecked Table item; FormShow later syncs it with that item.
    m_tbTable->hide();
    auto* styles = named(new QComboBox(m_tbFormat), "cbbstyle");
    styles->setMinimumWidth(110);
    m_cmbfont = named(new QComboBox(m_tbFormat), "cmbfont");
    m_cmbfont->setMinimumWidth(150);
    auto* sizes = named(new QComboBox(m_tbFormat), "cmbFontSize");
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizes->addItem(QString::number(size));
    m_tbFormat->addWidget(styles);
    m_tbFormat->addWidget(m_cmbfont);
    m_tbFormat->addWidget(sizes);
    for (QToolBar* bar : {m_tbGeneral, m_tbFormat, m_tbTable}) coolLayout->addWidget(bar);

    m_rve = named(new QTextEdit(right), "rve");
    new CaretCheck(m_rve, m_prompter);
    // Every cursor move redraws the caret and language panes.
    connect(m_rve, &QTextEdit::cursorPositionChanged, this, &TMainFrm::UpdateStatusPanes);

    m_accessPanel = named(new QWidget(right), "szpnlaccess");
    auto* group = named(new QGroupBox(tr("Accessories"), m_accessPanel), "gbaccess");
    m_lv1 = named(new QTreeWidget(group), "lv1");
    m_lv1->setRootIsDecorated(false);
    m_lv1->setHeaderLabels({tr("File Name"), tr("Path"), tr("Size")});
    // File name and path share the spare width while size stays at 100 pixels. stretchLastSection
    // is turned off so the size column does not grow past that.
    m_lv1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lv1->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lv1->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_lv1->header()->resizeSection(2, 100);
    m_lv1->header()->setStretchLastSection(false);
    (new QVBoxLayout(group))->addWidget(m_lv1);
    auto* accessLayout = new QVBoxLayout(m_accessPanel);
    accessLayout->setContentsMargins(0, 0, 0, 0);
    accessLayout->addWidget(group);

    auto* editorSplit = named(new QSplitter(Qt::Vertical, right), "splitterEditor");
    editorSplit->addWidget(m_rve);
    editorSplit->addWidget(m_accessPanel);
    editorSplit->setStretchFactor(0, 1);
    // Starts the editor at 500 and the accessories at 104 pixels. Stretch factor 1 on the editor
    // gives it any extra height.
    editorSplit->setSizes({500, 104});

    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(coolBar);
    layout->addWidget(editorSplit);
    return right;
}

void TMainFrm::buildStatusBar() {
    QStatusBar* bar = named(new QStatusBar(this), "stbar1");
    setStatusBar(bar);
    m_mqst1 = named(new MarqueeLabel(bar), "mqst1");
    m_mqst1->setProperty("statusPane", true);
    m_mqst1->setMinimumWidth(145);
    m_mqst1->setText(tr("Welcome to Folionest"));
    m_stspn1 = statusPane(bar, "stspn1", 144);
    m_spn1 = statusPane(bar, "spn1", 112);
    m_spn2 = statusPane(bar, "spn2", 136);
    m_clock = statusPane(bar, "RzClockStatus1", 163);
    m_clock->setProperty("statusPane", false);
    m_clock->setProperty("fixedText", true);  // the clock shows the time, no caption or hint
    m_spn3 = statusPane(bar, "spn3", 0);
    m_spn3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pgsbr1 = named(new QProgressBar(bar), "pgsbr1");
    m_pgsbr1->setMaximumWidth(120);
    m_pgsbr1->hide();
    // Added left to right in this order. spn3, with stretch 1, takes the remaining width, and the
    // progress bar sits at the right as a permanent widget.
    for (QWidget* pane : {static_cast<QWidget*>(m_mqst1), static_cast<QWidget*>(m_stspn1),
                          static_cast<QWidget*>(m_spn1), static_cast<QWidget*>(m_spn2),
                          static_cast<QWidget*>(m_clock)})
        bar->addWidget(pane);
    bar->addWidget(m_spn3, 1);
    bar->addPermanentWidget(m_pgsbr1);
    auto* tick = new QTimer(this);
    // Date and time in the default locale's short formats, joined by one space. It is called once
    // right away, so the pane is not blank before the first one-second tick.
    const auto showTime = [this] {
        const QLocale locale;
        const QDateTime now = QDateTime::currentDateTime();
        m_clock->setText(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::ShortFormat));
    };
    connect(tick, &QTimer::timeout, this, showTime);
    showTime();
    tick->start(1000);
}

void TMainFrm::buildTray() {
    // The tray icon is created hidden; hideToTray shows it and Show1Click hides it again.
    m_tray = named(new QSystemTrayIcon(AppIcon(), this), "ticn1");
    auto* menu = named(new QMenu(this), "pm2");
    connect(named(menu->addAction(tr("&Show Window")), "Show1"), &QAction::triggered, this,
            &TMainFrm::Show1Click);
    named(menu->addAction(tr("&About")), "About1");
    connect(named(menu->addAction(tr("E&xit")), "Exit1"), &QAction::triggered, this,
            &TMainFrm::X1Click);
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A double-click on the tray icon restores the window, the same as Show Window.
        if (r == QSystemTrayIcon::DoubleClick)
            Show1Click();
    });
}

bool TMainFrm::FormCreate() {
    m_shownOnce = m_tipShown = false;
    FixedVersionRecord version = OwnVersionRecord();
    ReadFileVersion(QCoreApplication::applicationFilePath(), version);
    // The title is the product name plus a suffix built from the version record read from the
    // program file.
    setWindowTitle(QStringLiteral("Folionest ") + VersionCaptionSuffix(version));
    m_pagetree->setCurrentIndex(0);
    // Set before anything below applies the configured font.
    SetConfiguredFontConfigPath(m_paths.configIni());
    m_settings = Settings::StartupRead(m_paths);
    // The settings decide which view items start checked; the accessories panel is also shown or
    // hidden directly.
    m_N49->setChecked(m_settings.showTableToolBar);
    m_N57->setChecked(m_settings.showDragWindow);
    m_N56->setChecked(m_settings.showAccessWindow);
    m_accessPanel->setVisible(m_settings.showAccessWindow);

    m_languageMenu = new LanguageMenu(m_paths, m_prompter, m_languageSubmenu, this);
    m_languageMenu->setApplyTexts([this] { ApplyMainTexts(); });
    // A failed Build stops start-up: FormCreate returns false before any collection is opened.
    if (!m_languageMenu->Build(m_settings.language))
        return false;
    // Runs before any message below, because it selects the pack file that ReadTranslation reads
    // those messages from.
    ApplyMainTexts();

    // A missing data file is not created. The user is told, and FormCreate returns false.
    if (!QFileInfo::exists(m_paths.dataFile())) {
        m_prompter.message(nullptr, QString(), ReadTranslation(QStringLiteral("ErrorDataBase")),
                           Prompter::Icon::None);
        return false;
    }
    if (!openCollection())
        return false;
    // Needs m_db and m_tree, which openCollection has just set.
    buildDocumentParts();
    m_treeCommands->ExpandOpenRoots();
    m_rve->clear();
    // Lists the installed font families and selects the first one.
    m_cmbfont->addItems(QFontDatabase::families());
    m_cmbfont->setCurrentIndex(0);
    // Set only on full success; FormDestroy compacts the data file only when this is true.
    m_created = true;
    return true;
}

bool TMainFrm::openCollection() {
    const QString file = m_paths.dataFile();
    // Shows the damage message with the file name and the reason. It then drops the tree before
    // the database the tree refers to, and reports failure.
    const auto refuse = [&](const QString& why) {
        m_prompter.message(
            nullptr, ReadTranslation(QStringLiteral("err_Title")),
            FormatTranslation(ReadTranslation(QStringLiteral("DataBaseDamaged")), {file, why}),
            Prompter::Icon::Error);
        m_tree.reset();
        m_db.reset();
        return false;
    };
    // Any std::exception from opening, the writable check, building the tree or loading it ends in
    // refuse. For example, if requireWritable throws, the already opened m_db is reset again.
    try {
        m_db = std::make_unique<CollectionDb>(file);
        CollectionDb::requireWritable(file);
        m_tree = std::make_unique<DbTree>(*m_db, *m_model, m_tv1->selectionModel());
        // A damaged table fails here, before anything is shown.
        m_tree->LoadCollectionTree();
    } catch (const std::exception& e) {
        return refuse(QString::fromUtf8(e.what()));
    }
    return true;
}

void TMainFrm::buildDocumentParts() {
    // Built in dependency order: each part takes those made before it, and FormDestroy releases
    // them in reverse.
    m_gate = std::make_unique<PasswordGate>(*m_db, m_prompter, this, m_settings.scrambleKey);
    m_protection = std::make_unique<NodeProtection>(*m_db, m_prompter, *m_gate, this);
    m_current = std::make_unique<CurrentDocument>(
        *m_db, *m_model, *m_gate, m_prompter,
        CurrentDocument::Widgets{this, m_tv1, m_rve, m_stspn1, m_pgsbr1});
    m_current->setCompressLevel(m_settings.compressLevel);
    TreeCommands::Parts parts;
    parts.db = m_db.get();
    parts.model = m_model;
    parts.tree = m_tree.get();
    parts.current = m_current.get();
    parts.gate = m_gate.get();
    parts.prompter = &m_prompter;
    parts.tv1 = m_tv1;
    parts.rve = m_rve;
    parts.owner = this;
    m_treeCommands = std::make_unique<TreeCommands>(parts);
    // True only once FormShow has run and while the window is visible.
    m_treeCommands->setShownOnce([this] { return m_shownOnce && isVisible(); });
    // Lets the tree commands redraw the node-count pane through ShowNodeCount.
    m_treeCommands->setNodeCountChanged([this] { ShowNodeCount(); });
    m_treeActions->wire(*m_treeCommands, *m_protection, *m_current, m_prompter);
    m_backup = std::make_unique<BackupCommands>(m_paths, m_prompter, this, m_pgsbr1);
    // Save is connected only here, so Ctrl+S does nothing until the document parts exist.
    connect(m_ActSave, &QAction::triggered, this, [this] { m_current->ActSaveExecute(); });
}

void TMainFrm::ApplyMainTexts() {
    // Uses the language menu's current pack once the menu exists, otherwise the pack file from the
    // settings.
    Translation::SetLanguageFile(m_languageMenu ? m_languageMenu->current().file
                                                : m_settings.languageFile);
    LoadColorNames();
    ApplyConfiguredFont(this);
    m_lv1->setHeaderLabels({ReadTranslation(QStringLiteral("FileName")),
                            ReadTranslation(QStringLiteral("FilePath")),
                            ReadTranslation(QStringLiteral("FileSize"))});
    const auto t = [](const char* key) { return ReadTranslation(QLatin1String(key)); };
    // Qt filter strings: each entry is a caption followed by its patterns in brackets, and entries
    // are joined by ;;. The open filter begins with one entry covering all five patterns.
    m_openFilter = t("AllFile") + "(*.txt *.rtf *.htm *.html *.doc);;" + t("Rtf") + "(*.rtf);;" +
                   t("Txt") + "(*.txt);;" + t("Word") + "(*.doc);;" + t("Html") + "(*.htm *.html)";
    m_saveFilter = t("Rtf") + "(*.rtf);;" + t("Txt") + "(*.txt);;" + t("Word") + "(*.doc);;" +
                   t("Html") + "(*.htm *.html)";
    Localizer::ApplyComponentTexts(this);
    // The search button's caption has its own pack key, read here after the general component
    // texts.
    if (auto* search = findChild<QPushButton*>(QStringLiteral("btnsearch")))
        search->setText(t("btnsearch.caption"));
    m_mqst1->setText(t("Welcome"));
    // Only actions whose object names begin with Act get their texts from the pack this way.
    Localizer::ApplyActionTexts(findChildren<QAction*>(QRegularExpression(QStringLiteral("^Act"))));
    // The panes are redrawn so their fixed words come from the new pack.
    UpdateStatusPanes();
    ShowNodeCount();
}

void TMainFrm::UpdateStatusPanes() {
    const QString language = m_languageMenu ? m_languageMenu->current().name : m_settings.language;
    m_spn2->setText(ReadTranslation(QStringLiteral("CurLanguage")) + QLatin1Char(' ') + language);
    const QTextCursor cursor = m_rve->textCursor();
    // blockNumber and positionInBlock count from 0, so 1 is added to each. A cursor at the start
    // of the third paragraph shows row 3, column 1.
    m_spn1->setText(FormatTranslation(ReadTranslation(QStringLiteral("Row")),
                                      {QString::number(cursor.blockNumber() + 1),
                                       QString::number(cursor.positionInBlock() + 1)}));
}

void TMainFrm::ShowNodeCount() {
    m_spn3->setText(ReadTranslation(QStringLiteral("Status0")) +
                    QString::number(m_model->nodeCount()));
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised.
    // FormShow runs only for shows the program itself requests, including the one in Show1Click.
    if (!event->spontaneous())
        FormShow();
}

void TMainFrm::FormShow() {
    if (m_settings.maximize)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_tbTable->setVisible(m_N49->isChecked());
    UpdateStatusPanes();
    ShowNodeCount();
    // Skipped when the collection is empty or was never opened.
    if (m_model->nodeCount() > 0 && m_tree)
        m_tree->RefreshLeafIcons();
    // Set last, so the shownOnce callback stays false during the first FormShow.
    m_shownOnce = true;
}

void TMainFrm::FormActivate() {
    // Runs on every activation of the window, not only the first; m_backup is null until
    // FormCreate succeeds.
    if (m_backup)
        m_backup->AutoBackupCheck(m_settings);
    // The tip of the day and the hint timer join here.
}

bool TMainFrm::event(QEvent* event) {
    switch (static_cast<int>(event->type())) {
        // The restart request is consumed here and never reaches QMainWindow. Window activation is
        // passed on after FormActivate.
        case kRestartRequest:
            restartRequested();
            return true;
        case QEvent::WindowActivate:
            FormActivate();
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

void TMainFrm::restartRequested() {
    m_prompter.message(QApplication::activeWindow(), ReadTranslation(QStringLiteral("err_Title")),
                       ReadTranslation(QStringLiteral("ReStart")), Prompter::Icon::Error);
    // Closing goes through close(), so a running backup or a refused save can still keep the
    // window open.
    X1Click();
}

void TMainFrm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Acts only on a state change that leaves the window minimised.
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Without a tray the window is minimised normally, so it never ends beyond reach.
    if (m_settings.minimizeToTray && QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, &TMainFrm::hideToTray);
}

// Reversed by Show1Click, which shows the window and hides the tray icon.
void TMainFrm::hideToTray() {
    hide();
    m_tray->show();
}

void TMainFrm::Show1Click() {
    if (isVisible())
        return;
    show();
    // show() alone may leave the window minimised, so the flag is cleared and the window is raised
    // and activated.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    m_tray->hide();
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    // Ignoring the close event keeps the window open.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TMainFrm::FormCloseQuery() {
    // A backup in progress finishes first; the window repaints meanwhile and can be closed after.
    if (m_backup && m_backup->running())
        return false;
    // Asks once; only a failed save keeps the window open, so no edit is lost.
    return !m_current || m_current->OfferToSaveChanges();
}

void TMainFrm::X1Click() {
    close();
}

void TMainFrm::H1Click() {
    // Opens the help file with the system's default handler; the result is not checked.
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_paths.helpFile()));
}

void TMainFrm::FormDestroy() {
    // Runs at most once because of m_destroyed.
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Decided before the resets, since m_db is null afterwards. Compaction needs a completed
    // FormCreate, the optimize setting and an open database.
    const bool compact = m_created && m_settings.optimize && m_db;
    // Released in reverse creation order, so no part outlives the database or tree it refers to.
    m_backup.reset();
    m_treeCommands.reset();
    m_current.reset();
    m_protection.reset();
    m_gate.reset();
    m_tree.reset();
    m_db.reset();
    if (compact) {
        // The program holds no handle on the file any more; a failure is silent and changes
        // nothing.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CompactCollection(m_paths.dataFile());
        // The wait cursor shows only while compaction runs.
        QApplication::restoreOverrideCursor();
    }
}
