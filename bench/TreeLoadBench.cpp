// Loading the collection tree against a bare scan of the same file, in one run.
#include <benchmark/benchmark.h>

#include "BenchCollection.h"
#include "LoadedTree.h"
#include "store/CollectionDb.h"
#include "store/SqliteDb.h"

namespace {

// Opens the database once, outside the timed loop, so each iteration times only building a fresh
// LoadedTree from it.
void TreeLoad(benchmark::State& state) {
    App();
    const QString path = CollectionOf(static_cast<int>(state.range(0)));
    CollectionDb db(path);
    for (auto _ : state) {
        LoadedTree loaded(db);
        // Reading the node count keeps the load from being optimised away.
        benchmark::DoNotOptimize(loaded.model.nodeCount());
    }
}

void TreeLoadReversed(benchmark::State& state) {
    App();
    // Runs the same load over the collection that ReversedChainOf builds, at one size.
    CollectionDb db(ReversedChainOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        LoadedTree loaded(db);
        benchmark::DoNotOptimize(loaded.model.nodeCount());
    }
}

// Reads the same rows straight from SQLite with no model, giving a floor to set TreeLoad's time
// against.
void BareScan(benchmark::State& state) {
    App();
    const QString path = CollectionOf(static_cast<int>(state.range(0)));
    SqliteDb db(path, SqliteDb::Mode::ReadOnly);
    for (auto _ : state) {
        // Preparing the statement inside the loop counts its cost in every iteration, as a load
        // would.
        Statement scan = db.prepare("SELECT ID,PID,Caption FROM Node ORDER BY PID,ID");
        qint64 sum = 0;
        while (scan.step()) sum += scan.columnInt(0) + scan.columnText(2).size();
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

// TreeLoad and BareScan share their sizes, so each size pairs a load with a bare scan.
BENCHMARK(TreeLoad)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeLoadReversed)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareScan)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
