#pragma once

#include <QObject>

class CurrentDocument;
class NodeProtection;
class Prompter;
class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TreeCommands;

// The collection tree's commands as actions: New and Delete (also on the File menu and the
// toolbars), the tree toolbar tb1 and the tree's popup menu pm1 with the protection items.
class TreeActions : public QObject {
    Q_OBJECT
public:
    TreeActions(QWidget* window, QToolBar* tb1);

    QAction* ActNew = nullptr;
    QAction* ActDeleteFile = nullptr;
    QMenu* pm1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Lock1 = nullptr;
    QAction* RemovePassWord1 = nullptr;
    QAction* Lock2 = nullptr;

    // Binds every item to the subsystem that carries it out; errors they raise are shown.
    void wire(TreeCommands& commands, NodeProtection& protection, CurrentDocument& current,
              Prompter& prompter);

private:
    QAction* item(const char* name, const QString& caption);
    void buildToolBar(QToolBar* tb1);
    void buildPopup();

    QWidget* m_window;
    QAction* m_rename1 = nullptr;
    QAction* m_cut1 = nullptr;
    QAction* m_exp1 = nullptr;
    QAction* m_s1 = nullptr;
    QAction* m_stroe1 = nullptr;
    QAction* m_btn3 = nullptr;
    QAction* m_btnSortA = nullptr;
};
