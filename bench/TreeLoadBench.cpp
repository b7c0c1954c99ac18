// Loading the collection tree against a bare scan of the same file, in one run.
#include <benchmark/benchmark.h>

#include <QTreeView>

#include "BenchCollection.h"

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "store/SqliteDb.h"

namespace {

void TreeLoad(benchmark::State& state) {
    app();
    const QString path = collectionOf(static_cast<int>(state.range(0)));
    CollectionDb db(path);
    for (auto _ : state) {
        CollectionModel model;
        QTreeView tv1;
        tv1.setUniformRowHeights(true);
        tv1.setModel(&model);
        DbTree tree(db, model, tv1.selectionModel());
        tree.LoadCollectionTree();
        benchmark::DoNotOptimize(model.nodeCount());
    }
}

void BareScan(benchmark::State& state) {
    app();
    const QString path = collectionOf(static_cast<int>(state.range(0)));
    SqliteDb db(path, SqliteDb::Mode::ReadOnly);
    for (auto _ : state) {
        Statement scan = db.prepare("SELECT ID,PID,Caption FROM Node ORDER BY PID,ID");
        qint64 sum = 0;
        while (scan.step()) sum += scan.columnInt(0) + scan.columnText(2).size();
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(TreeLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareScan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
