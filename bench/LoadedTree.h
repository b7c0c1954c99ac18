#pragma once

#include "store/CollectionModel.h"
#include "store/NodeTable.h"
#include "tree/ui/CollectionTreeView.h"

class CollectionDb;

// The collection tree as the main window shows it: model, view and node table, loaded on
// creation.
struct LoadedTree {
    explicit LoadedTree(CollectionDb& db);

    // Every node with children, in tree order.
    QModelIndexList branches() const;

    CollectionModel model;
    CollectionTreeView view;
    NodeTable rows;
};
