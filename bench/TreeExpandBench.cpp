// Full Expand and Full Collapse of a large collection tree.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchCollection.h"
#include "LoadedTree.h"
#include "store/CollectionDb.h"

namespace {

void FullExpand(benchmark::State& state) {
    App();
    CollectionDb db(CollectionOf(static_cast<int>(state.range(0))));
    LoadedTree loaded(db);
    const QModelIndexList all = loaded.branches();
    state.counters["branches"] = all.size();
    for (auto _ : state) {
        loaded.view.expandMany(all);
        state.PauseTiming();
        loaded.view.collapseAll();
        state.ResumeTiming();
    }
}

// Sort of the whole tree while every branch is expanded (the view then holds a persistent index
// per expanded node).
void SortExpandedTree(benchmark::State& state) {
    App();
    CollectionDb db(CollectionOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        LoadedTree loaded(db);
        loaded.view.expandMany(loaded.branches());
        state.ResumeTiming();
        loaded.model.sortByCaption();
    }
}

}  // namespace

BENCHMARK(FullExpand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortExpandedTree)->Arg(100000)->Unit(benchmark::kMillisecond);
