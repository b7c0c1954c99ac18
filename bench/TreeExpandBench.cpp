// Full Expand and Full Collapse of a large collection tree.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchCollection.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "store/ui/CollectionTreeView.h"

namespace {

void branches(const CollectionModel& model, const QModelIndex& parent, QModelIndexList* out) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (model.rowCount(child) == 0)
            continue;
        out->append(child);
        branches(model, child, out);
    }
}

void FullExpand(benchmark::State& state) {
    app();
    CollectionDb db(collectionOf(static_cast<int>(state.range(0))));
    CollectionModel model;
    CollectionTreeView tv1;
    tv1.setUniformRowHeights(true);
    tv1.setModel(&model);
    tv1.resize(300, 600);
    DbTree tree(db, model, tv1.selectionModel());
    tree.LoadCollectionTree();
    QModelIndexList all;
    branches(model, QModelIndex(), &all);
    state.counters["branches"] = all.size();
    for (auto _ : state) {
        tv1.expandMany(all);
        state.PauseTiming();
        tv1.collapseAll();
        state.ResumeTiming();
    }
}

// Sort of the whole tree while every branch is expanded (the view then holds a persistent index
// per expanded node).
void SortExpandedTree(benchmark::State& state) {
    app();
    CollectionDb db(collectionOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        CollectionModel model;
        CollectionTreeView tv1;
        tv1.setUniformRowHeights(true);
        tv1.setModel(&model);
        DbTree tree(db, model, tv1.selectionModel());
        tree.LoadCollectionTree();
        QModelIndexList all;
        branches(model, QModelIndex(), &all);
        tv1.expandMany(all);
        state.ResumeTiming();
        model.sortByCaption();
    }
}

}  // namespace

BENCHMARK(FullExpand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortExpandedTree)->Arg(100000)->Unit(benchmark::kMillisecond);
