/*
 * Declares the main window, which keeps a copy of the program's paths, its settings and a
 * reference to the prompter, owns the collection and document subsystems through unique pointers,
 * and keeps plain pointers to its widgets, actions and status-bar labels. Public start-up and
 * shutdown steps sit beside the overridden Qt event handlers and private builders for menus,
 * panels, status bar and tray. Other parts reach the subsystems only through the const accessors,
 * which hand out non-owning pointers that are null until the matching member has been set.
 */
#pragma once

#include <QMainWindow>
#include <memory>

#include "config/AppPaths.h"
#include "config/Settings.h"

class BackupCommands;
class CaretCheck;
class CollectionDb;
class CollectionModel;
class CollectionTreeView;
class CurrentDocument;
class DbTree;
class NodeProtection;
class PasswordGate;
class TreeActions;
class TreeCommands;
class LanguageMenu;
class MarqueeLabel;
class Prompter;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QTreeWidget;

// The main window: builds the layout, menus and status bar and wires them to the subsystems.
class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kRestartRequest = 1125;
    static constexpr int kTextDropped = 1126;
    static constexpr int kFilesDropped = 1127;

    // The prompter is kept by reference, so it must outlive the window; the paths are copied into
    // m_paths.
    TMainFrm(const AppPaths& paths, Prompter& prompter, QWidget* parent = nullptr);
    ~TMainFrm() override;

    // Start-up in its fixed order; false when it ended early (no pack, no or unusable
    // collection): the user was told and the program is to end without touching anything.
    bool FormCreate();
    void FormDestroy();

    void UpdateStatusPanes();
    void ShowNodeCount();
    void ApplyMainTexts();

    const Settings& settings() const { return m_settings; }
    // Every accessor returns a non-owning pointer, null while the matching member is still unset,
    // so a caller that may run during start-up has to check it.
    CollectionModel* collectionModel() const { return m_model; }
    CollectionDb* collectionDb() const { return m_db.get(); }
    bool shownOnce() const { return m_shownOnce; }
    CurrentDocument* currentDocument() const { return m_current.get(); }
    TreeCommands* treeCommands() const { return m_treeCommands.get(); }
    NodeProtection* nodeProtection() const { return m_protection.get(); }
    BackupCommands* backupCommands() const { return m_backup.get(); }
    TreeActions* treeActions() const { return m_treeActions; }

public slots:
    void X1Click();
    void H1Click();
    void Show1Click();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildLeftPanel();
    QWidget* buildRightPanel();
    void buildStatusBar();
    void buildTray();
    QToolBar* addToolBarNamed(QWidget* parent, const char* name);
    QAction* addViewToggle(QMenu* menu, const char* name, const QString& caption,
                           const QKeySequence& key, bool checked);
    bool openCollection();
    void buildDocumentParts();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void hideToTray();
    void restartRequested();

    AppPaths m_paths;
    Prompter& m_prompter;
    Settings m_settings;
    bool m_shownOnce = false;
    bool m_tipShown = false;
    bool m_destroyed = false;
    bool m_created = false;

    // Members are destroyed in reverse order of declaration, so the database goes after every
    // subsystem declared below it; moving this line changes that order.
    std::unique_ptr<CollectionDb> m_db;
    CollectionModel* m_model = nullptr;
    std::unique_ptr<DbTree> m_tree;
    LanguageMenu* m_languageMenu = nullptr;
    std::unique_ptr<PasswordGate> m_gate;
    std::unique_ptr<NodeProtection> m_protection;
    std::unique_ptr<CurrentDocument> m_current;
    std::unique_ptr<TreeCommands> m_treeCommands;
    TreeActions* m_treeActions = nullptr;
    std::unique_ptr<BackupCommands> m_backup;
    QAction* m_ActSave = nullptr;

    QSplitter* m_split = nullptr;
    QWidget* m_leftPanel = nullptr;
    QTabWidget* m_pagetree = nullptr;
    CollectionTreeView* m_tv1 = nullptr;
    QTextEdit* m_rve = nullptr;
    QWidget* m_accessPanel = nullptr;
    QTreeWidget* m_lv1 = nullptr;
    QToolBar* m_tbGeneral = nullptr;
    QToolBar* m_tbFormat = nullptr;
    QToolBar* m_tbTable = nullptr;
    QComboBox* m_cmbfont = nullptr;
    QMenu* m_languageSubmenu = nullptr;
    QAction* m_N49 = nullptr;
    QAction* m_N56 = nullptr;
    QAction* m_N57 = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    MarqueeLabel* m_mqst1 = nullptr;
    QLabel* m_stspn1 = nullptr;
    QLabel* m_spn1 = nullptr;
    QLabel* m_spn2 = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_spn3 = nullptr;
    QProgressBar* m_pgsbr1 = nullptr;
    QString m_openFilter;
    QString m_saveFilter;
};
