#pragma once

#include <QWidget>

class ActionRegistry;
class CollectionModel;
class CollectionTreeView;
class QToolBar;
class TreeActions;

// The collection page of the left panel: the tree toolbar over the tree of nodes, with the
// tree's actions and its model.
class CollectionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionPage)
public:
    CollectionPage(ActionRegistry& actions, QWidget* window);

    CollectionTreeView* treeView() const { return m_treeView; }
    CollectionModel* model() const { return m_model; }
    TreeActions* treeActions() const { return m_treeActions; }

private:
    void buildTreeView();

    QToolBar* m_toolBar = nullptr;
    CollectionTreeView* m_treeView = nullptr;
    CollectionModel* m_model = nullptr;
    TreeActions* m_treeActions = nullptr;
};
