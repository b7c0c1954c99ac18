#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "actions/Action.h"
#include "attachments/ui/AttachmentCommands.h"
#include "config/AppPaths.h"
#include "config/Settings.h"
#include "dragdrop/DropWindow.h"

class ActionRegistry;
class DropHandOff;
class AttachmentPanel;
class BackupCommands;
class RestoreCommand;
class BalloonHints;
class BalloonTip;
class HelpCommands;
class CollapsibleSizePanel;
class StatusPanes;
class CollectionDb;
class CollectionSearch;
class CollectionLock;
class CollectionModel;
class CollectionTreeView;
class DbTree;
class DocumentPane;
class DocumentManager;
class EditorExtras;
class EditorToolBars;
class ExportCommand;
class FileOpenCommands;
class FolderImportCommand;
class RichTextEditor;
class LanguageMenu;
class ModalWaitQueue;
class NodeProtection;
class PasswordGate;
class RecoveryWriter;
class ProgramTray;
class QtOwnTranslations;
class SearchPage;
class Prompter;
class QAction;
class QMenu;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class TreeActions;
class TreeCommands;

// The main window: builds the layout, menus and status bar, makes the subsystems and wires
// their actions and signals together. Behaviour lives in the subsystems.
class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)
public:
    static constexpr int kRestartRequest = 1125;
    static constexpr int kTextDropped = DropWindow::kTextDropped;
    static constexpr int kFilesDropped = DropWindow::kFilesDropped;
    static constexpr int kDropWindowHintDelayMs = 300;

    MainWindow(const AppPaths& paths, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up in its fixed order; false when it ended early (no pack, no or unusable
    // collection, or one another program is changing): the user was told and the program is to
    // end without touching anything.
    bool start();
    // Releases the collection, compacts it when configured, then gives up its lock; runs once.
    void shutDown();
    // The program is about to end without asking (a termination signal): unsaved changes go
    // to the recovery copy for the next start, and closing asks nothing.
    void endWithoutAsking();
    bool endingWithoutAsking() const { return m_endingWithoutAsking; }

    // Whether the desktop offers a tray right now; QSystemTrayIcon::isSystemTrayAvailable()
    // unless replaced (tests decide it themselves).
    void setTrayAvailable(std::function<bool()> query) { m_trayAvailable = std::move(query); }

    void updateStatusPanes();
    void showNodeCount();
    void applyTexts();

    ActionRegistry& actions() const { return *m_actions; }
    const Settings& settings() const { return m_settings; }
    CollectionModel* collectionModel() const { return m_model; }
    CollectionDb* collectionDb() const { return m_db.get(); }
    bool shownOnce() const { return m_shownOnce; }
    DocumentManager* documentManager() const { return m_documents.get(); }
    TreeCommands* treeCommands() const { return m_treeCommands.get(); }
    RichTextEditor* editor() const { return m_editor; }
    NodeProtection* nodeProtection() const { return m_nodeProtection.get(); }
    PasswordGate* passwordGate() const { return m_passwordGate.get(); }
    BackupCommands* backupCommands() const { return m_backupCommands.get(); }
    RestoreCommand* restoreCommand() const { return m_restoreCommand; }
    AttachmentCommands* attachments() const { return m_attachments; }
    DropWindow* dropWindow() const { return m_dropWindow.get(); }
    FolderImportCommand* folderImport() const { return m_folderImport; }
    FileOpenCommands* fileOpening() const { return m_fileOpening; }
    RecoveryWriter* recoveryWriter() const { return m_recovery.get(); }

public slots:
    // Closes the window as File > Exit does (asking about unsaved changes first) and asks for
    // the program's end when it closed.
    void exitProgram();
    void openHelp();
    void showFromTray();

signals:
    // The window closed for good (Exit, and the user let it): the program ends.
    void exitAccepted();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildSpellingLanguageMenu(QMenu& tools);
    void connectHelpMenu();
    void connectOptionsAndSnapshots();
    void openOptions();
    void applySettings();
    QWidget* buildCollectionPanel();
    void buildFocusCycle();
    void buildStatusBar();
    void buildTray();
    void buildDocumentParts();
    void buildRestoreCommand();
    // Lets go of everything that reads or writes the collection file; its lock stays held.
    void releaseCollection();
    // Opens the collection file again and shows it as after start-up; false when it cannot be
    // opened (the user has been told why).
    bool reopenCollection();
    void buildAttachments();
    AttachmentCommands::Options attachmentOptions() const;
    void buildDropWindow();
    void buildDropHandOff();
    void takeDrop(bool text);
    void pointAtDropWindow();
    void connectDocumentParts();
    void buildTransferCommands();
    void showProgress(int percent);
    void showCaption();
    void prepareShownWindow();
    // Offers the unsaved changes a killed or crashed run left behind.
    void offerRecovery();
    void onActivated();
    bool mayClose();
    void hideToTray();
    void showOrHide();
    void restartRequested();
    // Tells the user, once per run, that config.ini cannot be written.
    void reportSettingsWriteFailure(const QString& reason);
    // A settings file that cannot be read or written is said once in a run. message: a
    // translated format taking the file and the reason.
    void reportSettingsFailure(const QString& message, const QString& reason);

    AppPaths m_paths;
    Prompter& m_prompter;
    Settings m_settings;
    bool m_shownOnce = false;
    bool m_tipShown = false;
    bool m_destroyed = false;
    bool m_created = false;
    bool m_settingsFailureReported = false;
    bool m_endingWithoutAsking = false;

    ActionRegistry* m_actions = nullptr;
    // Held from start-up to the end of shutDown: no folionest-cli changes the collection meanwhile.
    std::unique_ptr<CollectionLock> m_collectionLock;
    std::unique_ptr<CollectionDb> m_db;
    CollectionModel* m_model = nullptr;
    std::unique_ptr<DbTree> m_dbTree;
    LanguageMenu* m_languageMenu = nullptr;
    std::unique_ptr<QtOwnTranslations> m_qtTranslations;  // Qt's texts in the pack's language
    HelpCommands* m_helpCommands = nullptr;
    BalloonHints* m_balloonHints = nullptr;  // the controls' hints as balloons while AllowBHt
    BalloonTip* m_balloonTip = nullptr;      // the program's own hints, HintTime long
    std::unique_ptr<PasswordGate> m_passwordGate;
    std::unique_ptr<NodeProtection> m_nodeProtection;
    std::unique_ptr<DocumentManager> m_documents;
    std::unique_ptr<RecoveryWriter> m_recovery;
    std::unique_ptr<TreeCommands> m_treeCommands;
    TreeActions* m_treeActions = nullptr;
    std::unique_ptr<BackupCommands> m_backupCommands;
    RestoreCommand* m_restoreCommand = nullptr;  // for the whole run: it replaces the parts above
    FolderImportCommand* m_folderImport = nullptr;
    FileOpenCommands* m_fileOpening = nullptr;
    ExportCommand* m_export = nullptr;

    QSplitter* m_mainSplitter = nullptr;
    CollapsibleSizePanel* m_collectionPanel = nullptr;
    QTabWidget* m_collectionTabs = nullptr;
    CollectionTreeView* m_treeView = nullptr;
    RichTextEditor* m_editor = nullptr;
    DocumentPane* m_documentPane = nullptr;
    SearchPage* m_searchPage = nullptr;
    CollectionSearch* m_search = nullptr;
    AttachmentPanel* m_attachmentPanel = nullptr;
    AttachmentCommands* m_attachments = nullptr;
    std::unique_ptr<DropWindow> m_dropWindow;  // a window of its own, above all others
    std::unique_ptr<DropHandOff> m_dropHandOff;
    ModalWaitQueue* m_dropWindowRequests = nullptr;  // what the drop window asks for
    StatusPanes* m_statusPanes = nullptr;
    EditorToolBars* m_toolBars = nullptr;
    EditorExtras* m_editorExtras = nullptr;
    QMenu* m_languageSubmenu = nullptr;
    ProgramTray* m_tray = nullptr;
    std::function<bool()> m_trayAvailable;
    // What the caption pane shows: the current node's caption (or the previewed one's) and the
    // translation key of its read-only mark (empty: none).
    QString m_currentCaption;
    QString m_captionMarkKey;
    bool m_showsPreview = false;  // the caption is a search result's, shown as a preview
};
