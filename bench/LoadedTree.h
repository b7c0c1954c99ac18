#pragma once

#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "tree/ui/CollectionTreeView.h"

class CollectionDb;

// The collection tree as the main window shows it: model, view and loader, loaded on creation.
struct LoadedTree {
    explicit LoadedTree(CollectionDb& db);

    // Every node with children, in tree order.
    QModelIndexList branches() const;

    CollectionModel model;
    CollectionTreeView view;
    DbTree tree;

private:
    // Runs before tree is made: the loader selects through the view's selection model.
    QItemSelectionModel* attachView();
};
