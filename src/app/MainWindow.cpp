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
#include "config/ui/BalloonTip.h"
#include "config/ui/LanguageMenu.h"
#include "config/ui/Localizer.h"
#include "config/ui/OptionsDialog.h"
#include "config/ui/PlainTextGuard.h"
#include "config/ui/Prompter.h"
#include "config/ui/QtOwnTranslations.h"
#include "documents/BodyCodec.h"
#include "documents/RecoveryFile.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/NodeProtection.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/RecoveryOffer.h"
#include "documents/ui/RecoveryWriter.h"
#include "dragdrop/DropWindow.h"
#include "editor/RichTextEditor.h"
#include "editor/RtfClipboard.h"
#include "editor/SpellHighlighter.h"
#include "editor/actions/EditorExtras.h"
#include "editor/actions/SpellingLanguageMenu.h"
#include "editor/styles/StyleList.h"
#include "help/HelpCommands.h"
#include "help/ProgramIcon.h"
#include "help/TipOfTheDay.h"
#include "maintenance/Compaction.h"
#include "maintenance/ui/BackupCommands.h"
#include "maintenance/ui/RestoreCommand.h"
#include "search/ui/CollectionSearch.h"
#include "search/ui/SearchPage.h"
#include "snapshots/SnapshotCommands.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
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
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &MainWindow::updateStatusPanes);
    m_mainSplitter->addWidget(m_documentPane);
    buildMenus();
    m_documentPane->fillToolBars();
    m_editorExtras = new EditorExtras(
        {*m_actions, *m_editor, *m_toolBars->styleBox(), m_prompter, this, m_paths.configIni()},
        this);
    m_mainSplitter->setStretchFactor(1, 1);
    m_mainSplitter->setSizes({171, 755});
    setCentralWidget(m_mainSplitter);
    buildFocusCycle();
    buildStatusBar();
    buildTray();
    buildDropWindow();
}

MainWindow::~MainWindow() {
    shutDown();
}

void MainWindow::buildMenus() {
    const MenuBarBuilder::BuiltMenus menus =
        MenuBarBuilder(*this, *m_actions)
            .build({m_toolBars->general(), m_toolBars->format(), m_toolBars->table(),
                    m_collectionPanel, m_attachmentPanel,
                    [this](bool on) { statusBar()->setVisible(on); }});
    m_languageSubmenu = menus.languages;
    QAction* save = m_actions->get(Action::Save);
    save->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    addAction(save);
    m_actions->bind(Action::Exit, this, &MainWindow::exitProgram);
    m_actions->bind(Action::Help, this, &MainWindow::openHelp);
    connectHelpMenu();
    connectOptionsAndSnapshots();
    m_balloonHints = new BalloonHints(false, this);
    m_balloonTip = new BalloonTip(this);
    m_actions->bind(Action::Backup, this, [this] {
        if (m_backupCommands)
            m_backupCommands->backUpNow(m_settings);
    });
    buildRestoreCommand();
    buildSpellingLanguageMenu(*menus.tools);
}

// Tools › Spelling Language, after the menu's own items.
void MainWindow::buildSpellingLanguageMenu(QMenu& tools) {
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
    steps.offerToSave = [this] {
        return !(m_backupCommands && m_backupCommands->running()) &&
               (!m_documents || m_documents->offerToSaveChanges());
    };
    steps.closeCollection = [this] {
        // The edits were saved or given up at the question: none are kept for the collection
        // that takes this one's place.
        if (m_recovery)
            m_recovery->discard();
        releaseCollection();
    };
    steps.openCollection = [this] { return reopenCollection(); };
    m_restoreCommand = new RestoreCommand(m_paths, m_prompter, this, std::move(steps), this);
    connect(m_actions->get(Action::Restore), &QAction::triggered, m_restoreCommand,
            [this] { m_restoreCommand->run(m_settings.backDir); });
    // Without a collection the window has nothing to show: it closes as Exit does.
    connect(m_restoreCommand, &RestoreCommand::collectionLost, this, &MainWindow::exitProgram);
}

QWidget* MainWindow::buildCollectionPanel() {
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
    ReadFileVersion(QCoreApplication::applicationFilePath(), version);
    setWindowTitle(QStringLiteral("Folionest ") + VersionCaptionSuffix(version));
    m_collectionTabs->setCurrentIndex(0);
    SetConfiguredFontConfigPath(m_paths.configIni());
    // A settings file that cannot be read or written stops nothing: the program runs on what it
    // read (the defaults for a file it could not read) and says so once its texts are there.
    QString settingsWriteFailure;
    QString settingsReadFailure;
    m_settings = Settings::StartupRead(m_paths, QDate::currentDate(), &settingsWriteFailure,
                                       &settingsReadFailure);
    applySettings();
    m_actions->get(Action::ShowTableToolbar)->setChecked(m_settings.showTableToolBar);
    m_actions->get(Action::ShowDropWindow)->setChecked(m_settings.showDragWindow);
    m_actions->get(Action::ShowAttachments)->setChecked(m_settings.showAccessWindow);
    m_attachmentPanel->setCollapsed(!m_settings.showAccessWindow);

    m_languageMenu = new LanguageMenu(m_paths, m_prompter, m_languageSubmenu, this);
    connect(m_languageMenu, &LanguageMenu::languageChosen, this, &MainWindow::applyTexts);
    if (!m_languageMenu->build(m_settings.language, &settingsWriteFailure))
        return false;
    applyTexts();
    if (!settingsReadFailure.isEmpty())
        reportSettingsFailure(ReadTranslation(QStringLiteral("ConfigReadFail")),
                              settingsReadFailure);
    if (!settingsWriteFailure.isEmpty())
        reportSettingsWriteFailure(settingsWriteFailure);

    if (!QFileInfo::exists(m_paths.dataFile())) {
        m_prompter.message(nullptr, QString(), ReadTranslation(QStringLiteral("ErrorDataBase")),
                           Prompter::Icon::None);
        return false;
    }
    const CollectionOpener opener(m_paths.dataFile(), m_prompter);
    m_collectionLock = opener.lock();
    if (!m_collectionLock)
        return false;
    if (!opener.open(*m_model, m_treeView->selectionModel(), m_db, m_dbTree)) {
        m_collectionLock.reset();
        return false;
    }
    buildDocumentParts();
    m_treeCommands->expandOpenRoots();
    m_editor->clear();
    m_toolBars->listFontFamilies();
    m_editorExtras->styleList().rebuild();
    m_actions->get(Action::Restore)->setEnabled(true);
    m_created = true;
    return true;
}

void MainWindow::releaseCollection() {
    m_dropHandOff.reset();
    // They hold the parts below; their actions do nothing once they are gone.
    delete m_folderImport;
    delete m_fileOpening;
    delete m_export;
    delete m_search;
    m_folderImport = nullptr;
    m_fileOpening = nullptr;
    m_export = nullptr;
    m_search = nullptr;
    m_treeActions->unwire();
    m_backupCommands.reset();
    m_treeCommands.reset();
    // Before the document: what is kept for the next start stays kept.
    m_recovery.reset();
    m_documents.reset();
    if (m_attachments) {
        m_attachments->cleanUp();
        delete m_attachments;
        m_attachments = nullptr;
    }
    m_nodeProtection.reset();
    m_passwordGate.reset();
    m_dbTree.reset();
    m_db.reset();
}

bool MainWindow::reopenCollection() {
    const CollectionOpener opener(m_paths.dataFile(), m_prompter);
    if (!opener.open(*m_model, m_treeView->selectionModel(), m_db, m_dbTree))
        return false;
    buildDocumentParts();
    // As after start-up: open top-level branches, no current node, an empty editor.
    m_treeCommands->expandOpenRoots();
    m_editor->clear();
    m_editor->setReadOnly(false);
    m_currentCaption.clear();
    m_captionMarkKey.clear();
    m_showsPreview = false;
    showCaption();
    m_searchPage->resultList()->clear();
    m_actions->get(Action::PasteNode)->setEnabled(false);
    showNodeCount();
    if (m_model->nodeCount() > 0)
        m_dbTree->RefreshLeafIcons();
    return true;
}

void MainWindow::buildDocumentParts() {
    m_passwordGate =
        std::make_unique<PasswordGate>(*m_db, m_prompter, this, m_settings.scrambleKey);
    m_nodeProtection = std::make_unique<NodeProtection>(*m_db, m_prompter, *m_passwordGate, this);
    m_documents = std::make_unique<DocumentManager>(*m_db, *m_model, *m_passwordGate, m_prompter,
                                                    m_editor, this);
    m_documents->setCompressLevel(m_settings.compressLevel);
    m_recovery = std::make_unique<RecoveryWriter>(*m_documents, m_editor,
                                                  RecoveryFile::PathFor(m_paths.dataFile()));
    TreeCommands::Parts parts;
    parts.db = m_db.get();
    parts.model = m_model;
    parts.dbTree = m_dbTree.get();
    parts.documents = m_documents.get();
    parts.gate = m_passwordGate.get();
    parts.prompter = &m_prompter;
    parts.view = m_treeView;
    parts.editor = m_editor;
    parts.owner = this;
    m_treeCommands = std::make_unique<TreeCommands>(parts);
    m_treeCommands->setGateOnExpand([this] { return m_shownOnce && isVisible(); });
    m_treeActions->wire(*m_treeCommands, *m_nodeProtection, *m_documents, m_prompter);
    m_backupCommands = std::make_unique<BackupCommands>(m_paths, m_prompter, this);
    buildAttachments();
    m_search = new CollectionSearch(*m_searchPage, m_prompter, m_paths.dataFile(), this);
    m_search->setReadableProtectedNodes(
        [gate = m_passwordGate.get()] { return gate->openedNodes(); });
    m_search->setTree(m_model);
    buildTransferCommands();
    buildDropHandOff();
    connectDocumentParts();
}

void MainWindow::buildDropHandOff() {
    DropHandOff::Parts parts;
    parts.prompter = &m_prompter;
    parts.owner = this;
    parts.tree = m_treeCommands.get();
    parts.editor = m_editor;
    parts.useUnicode = [this] { return m_settings.useUnicode; };
    parts.openFiles = [this](const QStringList& files) {
        if (m_fileOpening)
            m_fileOpening->openCollectionFiles(files);
    };
    m_dropHandOff = std::make_unique<DropHandOff>(std::move(parts));
}

void MainWindow::buildAttachments() {
    delete m_attachments;
    m_attachments = new AttachmentCommands(m_attachmentPanel->list(), m_prompter, this);
    m_attachments->setCollection(&m_db->db());
    m_attachments->setOptions(attachmentOptions());
    // A refused node's attachments stay as closed as its document: nothing is added to it.
    m_attachments->setCurrentNodeSource([this] { return m_documents->openedId(); });
    m_attachments->applyTexts();
    connect(m_documents.get(), &DocumentManager::nodeOpened, m_attachments,
            &AttachmentCommands::listNode);
    connect(m_attachments, &AttachmentCommands::hintWanted, this,
            [this](const QString& title, const QString& text) {
                m_balloonTip->showFor(m_attachmentPanel->list(), title, text);
            });
}

void MainWindow::buildTransferCommands() {
    TransferParts parts{
        m_db.get(),        m_model,     m_dbTree.get(),
        m_documents.get(), &m_prompter, m_treeView,
        m_editor,          this,        [this]() -> const Settings& { return m_settings; }};
    m_folderImport = new FolderImportCommand(parts, this);
    m_fileOpening = new FileOpenCommands(parts, this);
    m_export = new ExportCommand(parts, this);
    // Bound for as long as the command lives: a collection opened again binds its new ones.
    m_actions->bind(Action::ImportFolder, m_folderImport, &FolderImportCommand::run);
    m_actions->bind(Action::Open, m_fileOpening, [this] { m_fileOpening->runDialog(false); });
    m_actions->bind(Action::InsertFile, m_fileOpening, [this] { m_fileOpening->runDialog(true); });
    m_actions->bind(Action::Export, m_export, [this] { m_export->run(); });
    connect(m_editor, &RichTextEditor::filesDropped, m_fileOpening,
            &FileOpenCommands::insertDroppedFiles);
    connect(m_treeView, &CollectionTreeView::filesDropped, m_fileOpening,
            &FileOpenCommands::openCollectionFiles);
    connect(m_folderImport, &FolderImportCommand::nodeCountChanged, this,
            &MainWindow::showNodeCount);
    connect(m_fileOpening, &FileOpenCommands::nodeCountChanged, this, &MainWindow::showNodeCount);
}

void MainWindow::connectDocumentParts() {
    TreeCommands* tree = m_treeCommands.get();
    connect(m_treeView, &QTreeView::clicked, tree, &TreeCommands::openSelectedNode);
    connect(m_treeView, &CollectionTreeView::selectionStepped, tree,
            &TreeCommands::openSelectedNode);
    connect(m_documents.get(), &DocumentManager::currentChanged, m_statusPanes,
            [this](int, const QString& caption) {
                m_currentCaption = caption;
                m_showsPreview = false;
                showCaption();
            });
    connect(m_documents.get(), &DocumentManager::readOnlyChanged, m_statusPanes,
            [this](bool, DocumentManager::ReadOnlyReason reason) {
                m_captionMarkKey = reason == DocumentManager::ReadOnlyReason::Locked
                                       ? QStringLiteral("CaptionLocked")
                                   : reason == DocumentManager::ReadOnlyReason::NotOwnDocument
                                       ? QStringLiteral("CaptionReadOnly")
                                       : QString();
                showCaption();
            });
    connect(m_documents.get(), &DocumentManager::loadProgress, this, &MainWindow::showProgress);
    connect(m_search, &CollectionSearch::progress, this, &MainWindow::showProgress);
    connect(m_search, &CollectionSearch::resultChosen, m_documents.get(),
            &DocumentManager::showPreview);
    connect(m_search, &CollectionSearch::resultOpened, tree, &TreeCommands::openNodeInTree);
    connect(m_documents.get(), &DocumentManager::previewShown, m_statusPanes,
            [this](NodeId, const QString& caption) {
                m_currentCaption = caption;
                m_showsPreview = true;
                showCaption();
            });
    connect(m_actions->get(Action::Save), &QAction::triggered, m_documents.get(),
            &DocumentManager::save);
    connect(m_treeCommands.get(), &TreeCommands::nodeCountChanged, this,
            &MainWindow::showNodeCount);
    connect(m_backupCommands.get(), &BackupCommands::runningChanged, this,
            [this](bool running) { showProgress(running ? 0 : 100); });
    connect(m_backupCommands.get(), &BackupCommands::progress, m_statusPanes,
            &StatusPanes::setProgressValue);
    connect(m_backupCommands.get(), &BackupCommands::settingsWriteFailed, this,
            &MainWindow::reportSettingsWriteFailure);
}

// What the settings change at once; the rest is read where it is used.
void MainWindow::applySettings() {
    m_balloonHints->setEnabled(m_settings.allowBalloonHints);
    m_balloonTip->setDisplayTime(m_settings.hintTimeMs);
    BodyCodec::SetExpandedLimit(qint64(m_settings.maxBodyMB) << 20);
    if (m_documents)
        m_documents->setCompressLevel(m_settings.compressLevel);
    if (m_attachments)
        m_attachments->setOptions(attachmentOptions());
}

AttachmentCommands::Options MainWindow::attachmentOptions() const {
    return {m_settings.maxAccessMB, m_settings.accessTempDir, m_settings.clearTempDir};
}

void MainWindow::openOptions() {
    OptionsDialog dialog(m_paths, m_prompter, this);
    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // The View items keep their check marks: they show what is shown, whatever the file says.
    QString settingsWriteFailure;
    QString settingsReadFailure;
    m_settings = Settings::StartupRead(m_paths, QDate::currentDate(), &settingsWriteFailure,
                                       &settingsReadFailure);
    applySettings();
    if (!settingsReadFailure.isEmpty())
        reportSettingsFailure(ReadTranslation(QStringLiteral("ConfigReadFail")),
                              settingsReadFailure);
    if (!settingsWriteFailure.isEmpty())
        reportSettingsWriteFailure(settingsWriteFailure);
}

// One bar serves every long task: shown from 0, hidden again at 100.
void MainWindow::showProgress(int percent) {
    m_statusPanes->showProgress(percent);
}

void MainWindow::applyTexts() {
    Translation::SetLanguageFile(m_languageMenu ? m_languageMenu->current().file
                                                : m_settings.languageFile);
    if (!m_qtTranslations)
        m_qtTranslations = std::make_unique<QtOwnTranslations>();
    m_qtTranslations->follow(QtOwnTranslations::LocaleOfPack(
        m_languageMenu ? m_languageMenu->current().name : m_settings.language));
    LoadColorNames();
    ApplyConfiguredFont(this);
    Localizer::ApplyComponentTexts(this);
    if (m_attachments)
        m_attachments->applyTexts();
    m_searchPage->applyTexts();
    m_statusPanes->setWelcome(ReadTranslation(QStringLiteral("Welcome")));
    Localizer::ApplyActionTexts(findChildren<QAction*>(QRegularExpression(QStringLiteral("^Act"))));
    updateStatusPanes();
    showNodeCount();
    showCaption();                          // its read-only mark is in the pack's language
    m_editorExtras->styleList().rebuild();  // so is the style list's normal entry
    // RTF is read in the Unicode mode of the settings; like the pack's texts it follows a change
    // of the setting at the next start or change of language.
    RichTextEditor::setRtfReader(RtfClipboard::Reader(m_settings.useUnicode));
}

// The caption of the current node, marked when its document cannot be edited and why.
void MainWindow::showCaption() {
    const QString markKey = m_showsPreview ? QStringLiteral("CaptionPreview") : m_captionMarkKey;
    m_statusPanes->setCaption(
        m_currentCaption.isEmpty() || markKey.isEmpty()
            ? m_currentCaption
            : FormatTranslation(ReadTranslation(markKey), {m_currentCaption}));
}

void MainWindow::updateStatusPanes() {
    m_statusPanes->setLanguage(m_languageMenu ? m_languageMenu->current().name
                                              : m_settings.language);
    const QTextCursor cursor = m_editor->textCursor();
    m_statusPanes->setCaret(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
}

void MainWindow::showNodeCount() {
    m_statusPanes->setNodeCount(m_model->nodeCount());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        prepareShownWindow();
}

void MainWindow::prepareShownWindow() {
    if (m_settings.maximize)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_toolBars->table()->setVisible(m_actions->get(Action::ShowTableToolbar)->isChecked());
    updateStatusPanes();
    showNodeCount();
    if (m_model->nodeCount() > 0 && m_dbTree)
        m_dbTree->RefreshLeafIcons();
    if (!m_shownOnce)
        QTimer::singleShot(0, this, &MainWindow::offerRecovery);
    m_shownOnce = true;
    m_dropWindow->setVisible(m_actions->get(Action::ShowDropWindow)->isChecked());
}

void MainWindow::offerRecovery() {
    if (!m_documents || m_endingWithoutAsking)
        return;
    RecoveryOffer::Parts parts;
    parts.db = m_db.get();
    parts.model = m_model;
    parts.dbTree = m_dbTree.get();
    parts.documents = m_documents.get();
    parts.gate = m_passwordGate.get();
    parts.prompter = &m_prompter;
    parts.owner = this;
    parts.keepNow = [this] { m_recovery->keepNow(); };
    RecoveryOffer(std::move(parts), m_recovery->path()).run();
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
    if (m_backupCommands)
        m_backupCommands->backUpIfDue(m_settings);
    if (!m_tipShown) {
        m_tipShown = true;  // before the modal window, whose closing activates again
        QTimer::singleShot(kDropWindowHintDelayMs, this, &MainWindow::pointAtDropWindow);
        TipOfTheDay::showAtStartup(m_prompter, m_paths, this);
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
        case kRestartRequest:
            restartRequested();
            return true;
        case kTextDropped:
        case kFilesDropped:
            takeDrop(event->type() == QEvent::Type(kTextDropped));
            return true;
        case QEvent::WindowActivate:
            onActivated();
            break;
        case QEvent::StatusTip: {
            // QStatusBar::showMessage would hide every pane; the tip takes the marquee's place.
            const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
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
    const QString droppedText = m_dropWindow->droppedText();
    const QStringList droppedFiles = m_dropWindow->droppedFiles();
    m_dropWindowRequests->run([this, text, droppedText, droppedFiles] {
        if (!m_dropHandOff)
            return;
        showFromTray();
        if (text)
            m_dropHandOff->takeText(droppedText);
        else
            m_dropHandOff->takeFiles(droppedFiles);
    });
}

void MainWindow::buildDropWindow() {
    m_dropWindow = std::make_unique<DropWindow>(this);
    m_dropWindowRequests = new ModalWaitQueue(this);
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
    m_prompter.message(QApplication::activeWindow(), ReadTranslation(QStringLiteral("err_Title")),
                       ReadTranslation(QStringLiteral("ReStart")), Prompter::Icon::Error);
    exitProgram();
}

void MainWindow::reportSettingsWriteFailure(const QString& reason) {
    reportSettingsFailure(ReadTranslation(QStringLiteral("ConfigWriteFail")), reason);
}

void MainWindow::reportSettingsFailure(const QString& message, const QString& reason) {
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
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Without a tray the window is minimised normally, so it never ends beyond reach.
    if (m_settings.minimizeToTray && m_trayAvailable())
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
    if (isVisible() && !isMinimized())
        return;
    show();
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
    // A backup in progress finishes first; the window repaints meanwhile and can be closed after.
    if (m_backupCommands && m_backupCommands->running())
        return false;
    // Asks once; a failed save or the question put off keeps the window open, so no edit is
    // lost.
    if (m_documents && !m_documents->offerToSaveChanges())
        return false;
    if (m_recovery)
        m_recovery->discard();  // saved, or given up
    return true;
}

void MainWindow::endWithoutAsking() {
    m_endingWithoutAsking = true;
    if (m_recovery)
        m_recovery->keepNow();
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
    if (m_destroyed)
        return;
    m_destroyed = true;
    const bool compact = m_created && m_settings.optimize && m_db;
    m_dropWindow.reset();
    releaseCollection();
    if (compact) {
        // The program holds no handle on the file any more; a failure is silent and changes
        // nothing.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CompactCollection(m_paths.dataFile());
        QApplication::restoreOverrideCursor();
    }
    m_collectionLock.reset();
}
