/*
 * Builds the collection tree used by the benchmarks: the constructor wires the view to the model
 * and loads rows from the database, and branches() walks the loaded model depth first.
 */
#include "LoadedTree.h"

namespace {

void collectBranches(const CollectionModel& model, const QModelIndex& parent,
                     QModelIndexList* out) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        // Leaves are skipped, so the list holds only parents, each ahead of its own descendants.
        if (model.rowCount(child) == 0)
            continue;
        out->append(child);
        collectBranches(model, child, out);
    }
}

}  // namespace

LoadedTree::LoadedTree(CollectionDb& db) : rows(db, model) {
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(300, 600);
    rows.load();
}

QModelIndexList LoadedTree::branches() const {
    QModelIndexList all;
    collectBranches(model, QModelIndex(), &all);
    return all;
}
