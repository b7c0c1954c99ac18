#pragma once

#include <QWidget>

class CollectionModel;
class CollectionTreeView;
class QToolBar;

// The collection page of the left panel: the tree toolbar over the tree of nodes, and the
// tree's model. The tree commands fill the toolbar.
class CollectionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionPage)
public:
    CollectionPage();

    CollectionTreeView* treeView() const { return m_treeView; }
    CollectionModel* model() const { return m_model; }
    QToolBar* toolBar() const { return m_toolBar; }

private:
    void buildTreeView();

    QToolBar* m_toolBar = nullptr;
    CollectionTreeView* m_treeView = nullptr;
    CollectionModel* m_model = nullptr;
};
