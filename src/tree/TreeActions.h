#pragma once

#include <QList>
#include <QObject>

class ActionRegistry;
class DocumentManager;
class NodeProtection;
class Prompter;
class QMenu;
class CollectionPage;
class QToolBar;
class QWidget;
class TreeCommands;

// The collection tree's commands as actions in the registry: New and Delete (also on the File
// menu and the toolbars), the tree toolbar and the tree's popup menu with the protection items.
class TreeActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreeActions)
public:
    // Fills the page's toolbar; Delete works from the keyboard while the page's tree has the focus.
    TreeActions(ActionRegistry& actions, QWidget* window, CollectionPage& page);

    QMenu* popupMenu() const { return m_popupMenu; }

    // Binds every item to the subsystem that carries it out; errors they raise are shown. A
    // second call replaces the first binding (a collection opened again has new subsystems).
    void wire(TreeCommands& commands, NodeProtection& protection, DocumentManager& documents,
              Prompter& prompter);
    // The items do nothing until wired again: the subsystems are about to go.
    void unwire();

private:
    void addActions();
    void buildToolBar(QToolBar* treeToolBar);
    void buildPopupMenu();

    ActionRegistry& m_actions;
    QWidget* m_window;
    QMenu* m_popupMenu = nullptr;
    QList<QMetaObject::Connection> m_wiring;
};
