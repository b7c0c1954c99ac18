#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "actions/Action.h"
#include "app/OpenCollection.h"
#include "config/AppPaths.h"
#include "config/LanguagePackInUse.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "dragdrop/DropWindow.h"

class ActionRegistry;
class AttachmentPanel;
class RestoreCommand;
class BalloonHints;
class BalloonTip;
class HelpCommands;
class CollapsibleSizePanel;
class StatusPanes;
class CollectionLock;
class OpenCollection;
class CollectionModel;
class CollectionTreeView;
class DocumentPane;
class EditorExtras;
class EditorToolBars;
class RichTextEditor;
class LanguageMenu;
class ModalWaitQueue;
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
    const Settings& settings() const { return m_settings.current(); }
    CollectionModel* collectionModel() const { return m_model; }
    bool shownOnce() const { return m_shownOnce; }
    RichTextEditor* editor() const { return m_editor; }
    RestoreCommand* restoreCommand() const { return m_restoreCommand; }
    DropWindow* dropWindow() const { return m_dropWindow.get(); }
    // The collection open now; there is one from a successful start() on, but for the moment
    // a restore replaces it.
    OpenCollection& collection() const { return *m_collection; }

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
    QWidget* buildCollectionPanel();
    void buildFocusCycle();
    void buildStatusBar();
    void buildTray();
    // The collection's parts as the window uses them: the window needs them to be open.
    OpenCollection::WindowParts collectionParts();
    // Ties the window's actions and panes to the collection just opened.
    void wireCollection();
    void buildRestoreCommand();
    // Lets go of everything that reads or writes the collection file.
    void closeCollection();
    // Opens the collection file again and shows it as after start-up; false when it cannot be
    // opened (the user has been told why).
    bool reopenCollection();
    void buildDropWindow();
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
    SettingsStore m_settings;  // the parts that depend on a setting follow it themselves
    bool m_shownOnce = false;
    bool m_tipShown = false;
    bool m_destroyed = false;
    bool m_created = false;
    bool m_settingsFailureReported = false;
    bool m_endingWithoutAsking = false;

    ActionRegistry* m_actions = nullptr;
    // Held from start-up to the end of shutDown: no folionest-cli changes the collection
    // meanwhile. The open collection holds it; while a restore puts another file in its place,
    // and after that file could not be opened, it is held here.
    std::unique_ptr<OpenCollection> m_collection;
    std::unique_ptr<CollectionLock> m_lockWithoutCollection;
    CollectionModel* m_model = nullptr;
    LanguageMenu* m_languageMenu = nullptr;
    LanguagePackInUse m_languagePack;  // the texts of the language chosen in the menu
    std::unique_ptr<QtOwnTranslations> m_qtTranslations;  // Qt's texts in the pack's language
    HelpCommands* m_helpCommands = nullptr;
    BalloonHints* m_balloonHints = nullptr;  // the controls' hints as balloons while AllowBHt
    BalloonTip* m_balloonTip = nullptr;      // the program's own hints, HintTime long
    TreeActions* m_treeActions = nullptr;
    RestoreCommand* m_restoreCommand = nullptr;  // for the whole run: it replaces the collection

    QSplitter* m_mainSplitter = nullptr;
    CollapsibleSizePanel* m_collectionPanel = nullptr;
    QTabWidget* m_collectionTabs = nullptr;
    CollectionTreeView* m_treeView = nullptr;
    RichTextEditor* m_editor = nullptr;
    DocumentPane* m_documentPane = nullptr;
    SearchPage* m_searchPage = nullptr;
    AttachmentPanel* m_attachmentPanel = nullptr;
    std::unique_ptr<DropWindow> m_dropWindow;        // a window of its own, above all others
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
