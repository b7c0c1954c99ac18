/*
 * Puts the main window together and runs the collection's life within it. The constructor builds
 * the parts in a fixed order, each step using what the earlier ones made: the collection panel,
 * the document pane with its editor and toolbars, the menus, the toolbar buttons, the editor
 * extras, the focus cycle, the status bar, the tray and the drop window. start() reads the
 * settings, loads the texts, then locks and opens the data file. wireCollection() binds the
 * collection's commands to actions, and closeCollection() unwires them. Restore closes and reopens
 * the collection while the window holds its lock; closing goes through mayClose(), and shutDown()
 * ends it all.
 */
#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include "actions/ActionRegistry.h"
#include "app/AttachmentPanel.h"
#include "app/BundledIcons.h"
#include "app/CollectionOpener.h"
#include "app/DocumentPane.h"
#include "app/DropHandOff.h"
#include "app/EditorToolBars.h"
#include "app/FocusCycle.h"
#include "app/MenuBarBuilder.h"
#include "app/ModalWaitQueue.h"
#include "app/ProgramTray.h"
#include "app/StatusPanes.h"
#include "attachments/ui/AttachmentCommands.h"
#include "attachments/ui/AttachmentListView.h"
#include "config/ConfiguredFont.h"
#include "config/Translation.h"
#include "config/VersionInfo.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/BalloonHints.h"
#include "config/ui/BalloonSettings.h"
#include "config/ui/BalloonTip.h"
#include "config/ui/LanguageMenu.h"
#include "config/ui/Localizer.h"
#include "config/ui/OptionsDialog.h"
#include "config/ui/PlainTextGuard.h"
#include "config/ui/Prompter.h"
#include "config/ui/QtOwnTranslations.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/RecoveryWriter.h"
#include "dragdrop/DropWindow.h"
#include "editor/RichTextEditor.h"
#include "editor/SpellHighlighter.h"
#include "editor/actions/EditorExtras.h"
#include "editor/actions/SpellingLanguageMenu.h"
#include "editor/styles/StyleList.h"
#include "help/HelpCommands.h"
#include "help/ProgramIcon.h"
#include "help/TipOfTheDay.h"
#include "maintenance/UserFolders.h"
#include "maintenance/ui/BackupCommands.h"
#include "maintenance/ui/RestoreCommand.h"
#include "search/ui/CollectionSearch.h"
#include "search/ui/SearchPage.h"
#include "snapshots/SnapshotCommands.h"
#include "store/CollectionLock.h"
#include "store/CollectionModel.h"
#include "store/NodeTable.h"
#include "transfer/ui/ExportCommand.h"
#include "transfer/ui/FileOpenCommands.h"
#include "transfer/ui/FolderImportCommand.h"
#include "tree/TreeActions.h"
#include "tree/TreeCommands.h"
#include "tree/ui/CollectionPage.h"
#include "tree/ui/CollectionTreeView.h"
#include "widgets/CollapsibleSizePanel.h"

MainWindow::MainWindow(const AppPaths& paths, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent),
      m_paths(paths),
      m_prompter(prompter),
      m_settings(paths),
      m_trayAvailable(&QSystemTrayIcon::isSystemTrayAvailable) {
    setObjectName(QStringLiteral("MainFrm"));
    // Captions, file names and the packs' texts reach labels and tool tips: shown as written,
    // never as rich text that could name a file to read.
    QCoreApplication::instance()->installEventFilter(new PlainTextGuard(this));
    setWindowIcon(ProgramIcon());
    UseBundledIcons();
    resize(926, 657);
    m_actions = new ActionRegistry(this);
    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("splitterMain"));
    m_mainSplitter->setHandleWidth(0);  // the size panel's bar is the handle
    m_mainSplitter->addWidget(buildCollectionPanel());
    m_documentPane = new DocumentPane(*m_actions, m_prompter, m_paths, this);
    m_editor = m_documentPane->editor();
    m_toolBars = m_documentPane->toolBars();
    m_attachmentPanel = m_documentPane->attachmentPanel();
    // Every caret move updates the position pane.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &MainWindow::updateStatusPanes);
    m_mainSplitter->addWidget(m_documentPane);
    // The menus are built before the toolbar buttons are filled. EditorExtras comes after both,
    // since the style box it is given exists only once fill() has made the font boxes.
    buildMenus();
    m_documentPane->fillToolBars();
    m_editorExtras = new EditorExtras(
        {*m_actions, *m_editor, *m_toolBars->styleBox(), m_prompter, this, m_paths.configIni()},
        this);
    m_mainSplitter->setStretchFactor(1, 1);
    // 171 + 755 = 926, the window width set above. Stretch factor 1 sends any later extra width to
    // the document pane.
    m_mainSplitter->setSizes({171, 755});
    setCentralWidget(m_mainSplitter);
    buildFocusCycle();
    buildStatusBar();
    buildTray();
    buildDropWindow();
}

// shutDown sets m_destroyed, so a second call does nothing.
MainWindow::~MainWindow() {
    shutDown();
}

void MainWindow::buildMenus() {
    // The builder gets the three bands, the two panels and a callback that shows or hides the
    // status bar.
    const MenuBarBuilder::BuiltMenus menus =
        MenuBarBuilder(*this, *m_actions)
            .build({m_toolBars->general(), m_toolBars->format(), m_toolBars->table(),
                    m_collectionPanel, m_attachmentPanel,
                    [this](bool on) { statusBar()->setVisible(on); }});
    m_languageSubmenu = menus.languages;
    QAction* save = m_actions->get(Action::Save);
    save->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    // Added to the window, Save's shortcut works anywhere in it.
    addAction(save);
    m_actions->bind(Action::Exit, this, &MainWindow::exitProgram);
    m_actions->bind(Action::Help, this, &MainWindow::openHelp);
    connectHelpMenu();
    connectOptionsAndSnapshots();
    m_balloonHints = new BalloonHints(false, this);
    m_balloonTip = new BalloonTip(this);
    buildRestoreCommand();
    buildSpellingLanguageMenu(*menus.tools);
}

// Tools › Spelling Language, after the menu's own items.
void MainWindow::buildSpellingLanguageMenu(QMenu& tools) {
    // Without a spell highlighter on the editor, no submenu is added.
    SpellHighlighter* spelling = SpellHighlighter::Of(*m_editor);
    if (!spelling)
        return;
    tools.addSeparator();
    QMenu* languages = tools.addMenu(QStringLiteral("&Spelling Language"));
    languages->setObjectName(QStringLiteral("SpellLang"));
    new SpellingLanguageMenu(*languages, *spelling, m_paths, m_prompter, this);
}

void MainWindow::buildRestoreCommand() {
    RestoreCommand::Steps steps;
    // Going on is allowed when no collection is open or the collection agreed to close.
    steps.offerToSave = [this] { return !m_collection || m_collection->offerToClose(); };
    steps.closeCollection = [this] {
        if (!m_collection)
            return;
        // The edits were saved or given up at the question: none are kept for the collection
        // that takes this one's place.
        m_collection->recoveryWriter().discard();
        // The lock is taken out of the collection before it closes, so the data file stays locked
        // while nothing is open; reopenCollection hands it back.
        m_lockWithoutCollection = m_collection->takeLock();
        closeCollection();
    };
    steps.openCollection = [this] { return reopenCollection(); };
    m_restoreCommand = new RestoreCommand(m_paths, m_prompter, this, std::move(steps), this);
    connect(m_actions->get(Action::Restore), &QAction::triggered, m_restoreCommand,
            [this] { m_restoreCommand->run(m_settings.current().backDir); });
    // Without a collection the window has nothing to show: it closes as Exit does.
    connect(m_restoreCommand, &RestoreCommand::collectionLost, this, &MainWindow::exitProgram);
}

QWidget* MainWindow::buildCollectionPanel() {
    // The panel starts 171 pixels wide, matching the splitter's first size.
    m_collectionPanel = new CollapsibleSizePanel(CollapsibleSizePanel::Edge::Right, 171, this);
    m_collectionPanel->setObjectName(QStringLiteral("szpnltree"));
    m_collectionTabs = new QTabWidget(m_collectionPanel);
    m_collectionTabs->setObjectName(QStringLiteral("pagetree"));
    auto* collectionPage = new CollectionPage;
    m_treeView = collectionPage->treeView();
    m_model = collectionPage->model();
    m_treeActions = new TreeActions(*m_actions, this, *collectionPage);
    m_searchPage = new SearchPage;
    m_collectionTabs->addTab(collectionPage, tr("Collection"));
    m_collectionTabs->addTab(m_searchPage, tr("Search"));
    m_collectionTabs->setCurrentWidget(collectionPage);
    m_collectionPanel->setContent(m_collectionTabs);
    return m_collectionPanel;
}

// F6 and Shift+F6 go round the collection tree, the editor and the search page.
void MainWindow::buildFocusCycle() {
    // The collection page is the tree view's parent, so holding focus anywhere on it counts as
    // being in the tree part.
    QWidget* collectionPage = m_treeView->parentWidget();
    const auto collectionShows = [this] { return !m_collectionPanel->isCollapsed(); };
    const auto showPage = [this](QWidget* page) {
        return [this, page] { m_collectionTabs->setCurrentWidget(page); };
    };
    new FocusCycle(this,
                   {{collectionPage, m_treeView, collectionShows, showPage(collectionPage)},
                    {m_editor, m_editor, {}, {}},
                    {m_searchPage, m_searchPage->findChild<QWidget*>(QStringLiteral("edtkey")),
                     collectionShows, showPage(m_searchPage)}});
}

void MainWindow::buildStatusBar() {
    auto* bar = new QStatusBar(this);
    setStatusBar(bar);
    m_statusPanes = new StatusPanes(*bar);  // names the bar and every pane, runs the clock
}

void MainWindow::buildTray() {
    m_tray = new ProgramTray(*m_actions, this);
    connect(m_tray, &ProgramTray::showRequested, this, &MainWindow::showFromTray);
    m_actions->bind(Action::TrayExit, this, &MainWindow::exitProgram);
}

bool MainWindow::start() {
    m_shownOnce = m_tipShown = false;
    FixedVersionRecord version = OwnVersionRecord();
    // The window title carries the version suffix built from the record.
    ReadFileVersion(QCoreApplication::applicationFilePath(), version);
    setWindowTitle(QStringLiteral("Folionest ") + VersionCaptionSuffix(version));
    m_collectionTabs->setCurrentIndex(0);
    PrepareUserFolders(m_paths);
    SetConfiguredFontConfigPath(m_paths.configIni());
    // A settings file that cannot be read or written stops nothing: the program runs on what it
    // read (the defaults for a file it could not read) and says so once its texts are there.
    SettingsStore::ReadFailures settingsFailures = m_settings.read();
    FollowBalloonSettings(m_settings, *m_balloonHints, *m_balloonTip);
    m_editor->readRtfAsSettingsSay(m_settings);
    const Settings& settings = m_settings.current();
    // The View toggles start from the settings file.
    m_actions->get(Action::ShowTableToolbar)->setChecked(settings.showTableToolBar);
    m_actions->get(Action::ShowDropWindow)->setChecked(settings.showDragWindow);
    m_actions->get(Action::ShowAttachments)->setChecked(settings.showAccessWindow);
    m_attachmentPanel->setCollapsed(!settings.showAccessWindow);

    m_languageMenu = new LanguageMenu(m_paths, m_prompter, m_languageSubmenu, this);
    connect(m_languageMenu, &LanguageMenu::languageChosen, this, &MainWindow::applyTexts);
    // A failed language menu ends start-up; write failures met while building it join the others.
    if (!m_languageMenu->build(settings.language, &settingsFailures.write))
        return false;
    // Texts load before any report, so the warnings appear in the chosen language.
    applyTexts();
    if (!settingsFailures.read.isEmpty())
        reportSettingsFailure(ReadTranslation(QStringLiteral("ConfigReadFail")),
                              settingsFailures.read);
    if (!settingsFailures.write.isEmpty())
        reportSettingsWriteFailure(settingsFailures.write);

    // A missing data file is reported and start-up ends.
    if (!QFileInfo::exists(m_paths.dataFile())) {
        m_prompter.message(nullptr, QString(), ReadTranslation(QStringLiteral("ErrorDataBase")),
                           Prompter::Icon::None);
        return false;
    }
    const CollectionOpener opener(m_paths.dataFile(), m_prompter);
    // Without the lock nothing is opened.
    std::unique_ptr<CollectionLock> lock = opener.lock();
    if (!lock)
        return false;
    m_collection = opener.open(lock, collectionParts());
    if (!m_collection)
        return false;
    wireCollection();
    m_collection->treeCommands().expandOpenRoots();
    m_editor->clear();
    // Families are listed, and the caret followed, only once a collection is open.
    m_toolBars->listFontFamilies();
    m_editorExtras->styleList().rebuild();
    m_actions->get(Action::Restore)->setEnabled(true);
    // m_created lets shutDown compact the collection at the end.
    m_created = true;
    return true;
}

void MainWindow::closeCollection() {
    // The tree's items do nothing until a collection is open again.
    m_treeActions->unwire();
    // Resetting the pointer destroys the collection together with the commands it holds.
    m_collection.reset();
}

bool MainWindow::reopenCollection() {
    const CollectionOpener opener(m_paths.dataFile(), m_prompter);
    // The lock kept through the restore is passed to the reopened collection.
    m_collection = opener.open(m_lockWithoutCollection, collectionParts());
    if (!m_collection)
        return false;
    wireCollection();
    // As after start-up: open top-level branches, no current node, an empty editor.
    m_collection->treeCommands().expandOpenRoots();
    m_editor->clear();
    m_editor->setReadOnly(false);
    m_currentCaption.clear();
    m_captionMarkKey.clear();
    m_showsPreview = false;
    showCaption();
    m_searchPage->resultList()->clear();
    m_actions->get(Action::PasteNode)->setEnabled(false);
    showNodeCount();
    // Leaf icons are refreshed only when the tree has nodes.
    if (m_model->nodeCount() > 0)
        m_collection->rows().refreshLeafIcons();
    return true;
}

OpenCollection::WindowParts MainWindow::collectionParts() {
    return {m_paths,
            m_prompter,
            this,
            *m_model,
            *m_treeView,
            *m_editor,
            m_attachmentPanel->list(),
            *m_searchPage,
            m_settings};
}

void MainWindow::wireCollection() {
    TreeCommands& tree = m_collection->treeCommands();
    // Branches expand only once the window has been shown and while it is visible.
    tree.setGateOnExpand([this] { return m_shownOnce && isVisible(); });
    m_treeActions->wire(tree, m_collection->nodeProtection(), m_collection->documents(),
                        m_prompter);
    // Bound with the backup object as context, the binding ends with that collection.
    m_actions->bind(Action::Backup, &m_collection->backup(),
                    [this] { m_collection->backup().backUpNow(); });
    connect(&m_collection->attachments(), &AttachmentCommands::hintWanted, this,
            [this](const QString& title, const QString& text) {
                m_balloonTip->showFor(m_attachmentPanel->list(), title, text);
            });
    buildTransferCommands();
    connectDocumentParts();
}

void MainWindow::buildTransferCommands() {
    FolderImportCommand* folderImport = &m_collection->folderImport();
    FileOpenCommands* fileOpening = &m_collection->fileOpening();
    ExportCommand* exportCommand = &m_collection->exportCommand();
    // Bound for as long as the command lives: a collection opened again binds its new ones.
    m_actions->bind(Action::ImportFolder, folderImport, &FolderImportCommand::run);
    m_actions->bind(Action::Open, fileOpening, [fileOpening] { fileOpening->runDialog(false); });
    m_actions->bind(Action::InsertFile, fileOpening,
                    [fileOpening] { fileOpening->runDialog(true); });
    m_actions->bind(Action::Export, exportCommand, [exportCommand] { exportCommand->run(); });
    connect(folderImport, &FolderImportCommand::nodeCountChanged, this, &MainWindow::showNodeCount);
    connect(fileOpening, &FileOpenCommands::nodeCountChanged, this, &MainWindow::showNodeCount);
}

void MainWindow::connectDocumentParts() {
    DocumentManager* documents = &m_collection->documents();
    CollectionSearch* search = &m_collection->search();
    BackupCommands* backup = &m_collection->backup();
    // Choosing a node ends any preview mark.
    connect(documents, &DocumentManager::currentChanged, m_statusPanes,
            [this](int, const QString& caption) {
                m_currentCaption = caption;
                m_showsPreview = false;
                showCaption();
            });
    connect(documents, &DocumentManager::readOnlyChanged, m_statusPanes,
            [this](bool, DocumentManager::ReadOnlyReason reason) {
                // Locked and not-own documents get a mark key; any other reason clears the mark.
                m_captionMarkKey = reason == DocumentManager::ReadOnlyReason::Locked
                                       ? QStringLiteral("CaptionLocked")
                                   : reason == DocumentManager::ReadOnlyReason::NotOwnDocument
                                       ? QStringLiteral("CaptionReadOnly")
                                       : QString();
                showCaption();
            });
    connect(documents, &DocumentManager::loadProgress, this, &MainWindow::showProgress);
    connect(search, &CollectionSearch::progress, this, &MainWindow::showProgress);
    connect(documents, &DocumentManager::previewShown, m_statusPanes,
            [this](NodeId, const QString& caption) {
                m_currentCaption = caption;
                m_showsPreview = true;
                showCaption();
            });
    connect(m_actions->get(Action::Save), &QAction::triggered, documents, &DocumentManager::save);
    connect(&m_collection->treeCommands(), &TreeCommands::nodeCountChanged, this,
            &MainWindow::showNodeCount);
    connect(backup, &BackupCommands::runningChanged, this,
            [this](bool running) { showProgress(running ? 0 : 100); });
    connect(backup, &BackupCommands::progress, m_statusPanes, &StatusPanes::setProgressValue);
    connect(backup, &BackupCommands::settingsWriteFailed, this,
            &MainWindow::reportSettingsWriteFailure);
}

void MainWindow::openOptions() {
    OptionsDialog dialog(m_paths, m_prompter, this);
    // A cancelled dialog re-reads nothing.
    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // The View items keep their check marks: they show what is shown, whatever the file says.
    // The parts that depend on a setting follow the read themselves.
    const SettingsStore::ReadFailures settingsFailures = m_settings.read();
    if (!settingsFailures.read.isEmpty())
        reportSettingsFailure(ReadTranslation(QStringLiteral("ConfigReadFail")),
                              settingsFailures.read);
    if (!settingsFailures.write.isEmpty())
        reportSettingsWriteFailure(settingsFailures.write);
}

// One bar serves every long task: shown from 0, hidden again at 100.
void MainWindow::showProgress(int percent) {
    m_statusPanes->showProgress(percent);
}

void MainWindow::applyTexts() {
    // The pack comes from the language menu once it exists; before that, from the settings.
    m_languagePack.setFile(m_languageMenu ? m_languageMenu->current().file
                                          : m_settings.current().languageFile);
    if (!m_qtTranslations)
        m_qtTranslations = std::make_unique<QtOwnTranslations>();
    m_qtTranslations->follow(QtOwnTranslations::LocaleOfPack(
        m_languageMenu ? m_languageMenu->current().name : m_settings.current().language));
    LoadColorNames();
    ApplyConfiguredFont(this);
    Localizer::ApplyComponentTexts(this);
    if (m_collection)
        m_collection->attachments().applyTexts();
    m_searchPage->applyTexts();
    m_statusPanes->setWelcome(ReadTranslation(QStringLiteral("Welcome")));
    // Only actions whose object names start with "Act" get texts from the pack.
    Localizer::ApplyActionTexts(findChildren<QAction*>(QRegularExpression(QStringLiteral("^Act"))));
    updateStatusPanes();
    showNodeCount();
    showCaption();                          // its read-only mark is in the pack's language
    m_editorExtras->styleList().rebuild();  // so is the style list's normal entry
}

// The caption of the current node, marked when its document cannot be edited and why.
void MainWindow::showCaption() {
    // The preview mark takes precedence over a read-only mark. For example, a locked caption
    // "Notes" is shown through CaptionLocked with "Notes" filled in; an empty caption is shown as
    // it is.
    const QString markKey = m_showsPreview ? QStringLiteral("CaptionPreview") : m_captionMarkKey;
    m_statusPanes->setCaption(
        m_currentCaption.isEmpty() || markKey.isEmpty()
            ? m_currentCaption
            : FormatTranslation(ReadTranslation(markKey), {m_currentCaption}));
}

void MainWindow::updateStatusPanes() {
    m_statusPanes->setLanguage(m_languageMenu ? m_languageMenu->current().name
                                              : m_settings.current().language);
    const QTextCursor cursor = m_editor->textCursor();
    m_statusPanes->setCaret(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
}

void MainWindow::showNodeCount() {
    m_statusPanes->setNodeCount(m_model->nodeCount());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only shows made by the program, not ones the window system causes, prepare the window.
    if (!event->spontaneous())
        prepareShownWindow();
}

void MainWindow::prepareShownWindow() {
    if (m_settings.current().maximize)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_toolBars->table()->setVisible(m_actions->get(Action::ShowTableToolbar)->isChecked());
    updateStatusPanes();
    showNodeCount();
    if (m_model->nodeCount() > 0 && m_collection)
        m_collection->rows().refreshLeafIcons();
    if (!m_shownOnce)
        QTimer::singleShot(0, this, &MainWindow::offerRecovery);
    m_shownOnce = true;
    // The drop window follows its View toggle only after the main window is shown.
    m_dropWindow->setVisible(m_actions->get(Action::ShowDropWindow)->isChecked());
}

void MainWindow::offerRecovery() {
    // Nothing is offered without a collection or while ending without asking.
    if (!m_collection || m_endingWithoutAsking)
        return;
    m_collection->offerRecovery();
}

// The Help menu's items that reach outside the program, and About.
void MainWindow::connectHelpMenu() {
    m_helpCommands = new HelpCommands(m_paths, m_prompter, this, DesktopUrlOpener(), this);
    m_actions->bind(Action::SuggestionPage, m_helpCommands, &HelpCommands::openSuggestionPage);
    m_actions->bind(Action::WebSite, m_helpCommands, &HelpCommands::openWebSite);
    m_actions->bind(Action::ContactUs, m_helpCommands, &HelpCommands::contactUs);
    m_actions->bind(Action::About, m_helpCommands, &HelpCommands::about);
}

// Option, and the Tools menu's snapshots (the collection's also on the tree's popup menu).
void MainWindow::connectOptionsAndSnapshots() {
    m_actions->bind(Action::Options, this, &MainWindow::openOptions);
    auto* snapshots = new SnapshotCommands(*m_editor, *m_treeView, m_prompter, this);
    m_actions->bind(Action::SnapshotDocument, snapshots, &SnapshotCommands::snapshotDocument);
    m_actions->bind(Action::SnapshotCollection, snapshots, &SnapshotCommands::snapshotCollection);
    m_treeActions->popupMenu()->addSeparator();
    m_treeActions->popupMenu()->addAction(m_actions->get(Action::SnapshotCollection));
}

void MainWindow::onActivated() {
    if (m_collection)
        m_collection->backup().backUpIfDue();
    if (!m_tipShown) {
        m_tipShown = true;  // before the modal window, whose closing activates again
        // The drop-window hint comes after a delay, once per run.
        QTimer::singleShot(kDropWindowHintDelayMs, this, &MainWindow::pointAtDropWindow);
        TipOfTheDay::ShowAtStartup(m_prompter, m_paths, this);
    }
}

// Once a run, shortly after the first activation: where text and files can be dropped.
void MainWindow::pointAtDropWindow() {
    if (m_dropWindow && m_dropWindow->isVisible())
        m_balloonTip->showFor(m_dropWindow.get(), ReadTranslation(QStringLiteral("Hint")),
                              ReadTranslation(QStringLiteral("Drag-drop")));
}

bool MainWindow::event(QEvent* event) {
    switch (static_cast<int>(event->type())) {
        // Custom event types sent to the window ask for a restart or hand over a drop.
        case kRestartRequest:
            restartRequested();
            return true;
        case kTextDropped:
        case kFilesDropped:
            // Text or files, by event type.
            takeDrop(event->type() == QEvent::Type(kTextDropped));
            return true;
        case QEvent::WindowActivate:
            onActivated();
            break;
        case QEvent::StatusTip: {
            // QStatusBar::showMessage would hide every pane; the tip takes the marquee's place.
            const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
            // An empty tip brings the welcome text back. Returning true keeps QMainWindow from
            // handling the tip as well.
            m_statusPanes->setWelcome(tip.isEmpty() ? ReadTranslation(QStringLiteral("Welcome"))
                                                    : tip);
            return true;
        }
        default:
            break;
    }
    return QMainWindow::event(event);
}

// What was dropped on the drop window, taken as it was at the drop: the window comes back
// first, as from the tray. While a box is open the drop waits for it to close.
void MainWindow::takeDrop(bool text) {
    if (!m_dropWindow)
        return;
    // Copied now, because the queued request may run after the drop window holds a newer drop.
    const QString droppedText = m_dropWindow->droppedText();
    const QStringList droppedFiles = m_dropWindow->droppedFiles();
    m_dropWindowRequests->run([this, text, droppedText, droppedFiles] {
        // The collection may be gone by the time the request runs.
        if (!m_collection)
            return;
        showFromTray();
        if (text)
            m_collection->dropHandOff().takeText(droppedText);
        else
            m_collection->dropHandOff().takeFiles(droppedFiles);
    });
}

void MainWindow::buildDropWindow() {
    m_dropWindow = std::make_unique<DropWindow>(this);
    m_dropWindowRequests = new ModalWaitQueue(this);
    // Turns a member function into a slot that waits in the queue until no box is open.
    const auto whenNoBoxIsOpen = [this](void (MainWindow::*request)()) {
        return
            [this, request] { m_dropWindowRequests->run([this, request] { (this->*request)(); }); };
    };
    connect(m_dropWindow.get(), &DropWindow::showHideRequested, this,
            whenNoBoxIsOpen(&MainWindow::showOrHide));
    connect(m_dropWindow.get(), &DropWindow::aboutRequested, this, [this] {
        m_dropWindowRequests->run([this] {
            if (m_helpCommands)
                m_helpCommands->about();
        });
    });
    connect(m_dropWindow.get(), &DropWindow::exitRequested, this,
            whenNoBoxIsOpen(&MainWindow::exitProgram));
    connect(m_actions->get(Action::ShowDropWindow), &QAction::toggled, this,
            [this](bool on) { m_dropWindow->setVisible(on && m_shownOnce); });
}

void MainWindow::restartRequested() {
    // The error is shown first, then the program exits.
    m_prompter.message(QApplication::activeWindow(), ReadTranslation(QStringLiteral("err_Title")),
                       ReadTranslation(QStringLiteral("ReStart")), Prompter::Icon::Error);
    exitProgram();
}

void MainWindow::reportSettingsWriteFailure(const QString& reason) {
    reportSettingsFailure(ReadTranslation(QStringLiteral("ConfigWriteFail")), reason);
}

void MainWindow::reportSettingsFailure(const QString& message, const QString& reason) {
    // Only the first failure of a run is reported; for example, a read failure at start-up
    // silences a later write failure.
    if (m_settingsFailureReported)
        return;
    m_settingsFailureReported = true;
    m_prompter.message(
        isVisible() ? this : nullptr, ReadTranslation(QStringLiteral("err_Title")),
        FormatTranslation(message, {QDir::toNativeSeparators(m_paths.configIni()), reason}),
        Prompter::Icon::Warning);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only a change into the minimised state matters here.
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Without a tray the window is minimised normally, so it never ends beyond reach.
    if (m_settings.current().minimizeToTray && m_trayAvailable())
        QTimer::singleShot(0, this, &MainWindow::hideToTray);
}

void MainWindow::hideToTray() {
    hide();
    m_tray->show();
}

// Open/Hide of the drop window: a window in view is minimised (to the tray where there is one);
// one hidden in the tray or minimised comes back.
void MainWindow::showOrHide() {
    if (isVisible() && !isMinimized())
        setWindowState(windowState() | Qt::WindowMinimized);
    else
        showFromTray();
}

void MainWindow::showFromTray() {
    // A window already in view is left as it is.
    if (isVisible() && !isMinimized())
        return;
    show();
    // Clears only the minimised flag, so a maximised state survives.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    m_tray->hide();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

bool MainWindow::mayClose() {
    // Ending on a signal asks nothing: the changes are in the recovery copy.
    if (m_endingWithoutAsking)
        return true;
    if (!m_collection)
        return true;
    // A backup in progress finishes first; the window repaints meanwhile and can be closed
    // after. Asks once; a failed save or the question put off keeps the window open, so no
    // edit is lost.
    if (!m_collection->offerToClose())
        return false;
    m_collection->recoveryWriter().discard();  // saved, or given up
    return true;
}

void MainWindow::endWithoutAsking() {
    m_endingWithoutAsking = true;
    // The recovery copy is written at once.
    if (m_collection)
        m_collection->recoveryWriter().keepNow();
}

void MainWindow::exitProgram() {
    // Closing a window hidden in the tray closes no last window: the end is asked for here.
    if (close())
        emit exitAccepted();
}

void MainWindow::openHelp() {
    m_helpCommands->openHelp();
}

void MainWindow::shutDown() {
    // Runs once, whether from the destructor or an earlier call.
    if (m_destroyed)
        return;
    m_destroyed = true;
    // The drop window is destroyed first.
    m_dropWindow.reset();
    if (m_collection) {
        // Compaction happens only after a completed start-up and with the optimize setting on.
        m_collection->compactWhenClosed(m_created && m_settings.current().optimize);
        closeCollection();
    }
    // Releases the lock still held from a restore, if any.
    m_lockWithoutCollection.reset();
}
