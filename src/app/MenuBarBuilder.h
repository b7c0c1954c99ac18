#pragma once

#include <functional>

class ActionRegistry;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

// Builds the main window's menu bar from its tables: every menu and item in its fixed order,
// with its object name (the packs' key), caption and shortcut. Items bound to a command show the
// registry's action; items whose command is still to come are there, disabled.
class CollapsibleSizePanel;

class MenuBarBuilder {
public:
    // What the View toggles show and hide.
    struct ViewTargets {
        QWidget* generalToolBar = nullptr;
        QWidget* formatToolBar = nullptr;
        QWidget* tableToolBar = nullptr;
        CollapsibleSizePanel* collectionPanel = nullptr;
        CollapsibleSizePanel* attachmentPanel = nullptr;
        std::function<void(bool)> showStatusBar;
    };

    // The menus the window fills further itself.
    struct BuiltMenus {
        QMenuBar* bar = nullptr;
        QMenu* tools = nullptr;      // Tools, for the items that follow its own
        QMenu* languages = nullptr;  // Option › Language, left empty for the language list
    };

    // A row of a menu's table, and a menu with its table (defined with the tables).
    struct Item;
    struct Menu;

    MenuBarBuilder(QMainWindow& window, ActionRegistry& actions);

    // Sets the window's menu bar.
    BuiltMenus build(const ViewTargets& targets);

private:
    void fillMenu(QMenu* menu, const Item* items, int count, BuiltMenus& built);
    QMenu* addSubmenu(QMenu* parent, const Item& item);
    void connectViewToggles(const ViewTargets& targets);

    QMainWindow& m_window;
    ActionRegistry& m_actions;
};
