// Loading the collection tree against a bare scan of the same file, in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTreeView>
#include <map>

#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "store/SqliteDb.h"

namespace {

// A random tree: each node's parent is an earlier node or the top level; captions of 10 to 60
// characters. Made once per size and kept for the run.
QString collectionOf(int nodes) {
    static std::map<int, QString> made;
    if (auto it = made.find(nodes); it != made.end())
        return it->second;
    const QString path = QDir::temp().filePath(QStringLiteral("folionest-bench-%1.fnd").arg(nodes));
    QFile::remove(path);
    CollectionDb::createEmpty(path);
    SqliteDb db(path, SqliteDb::Mode::ReadWrite);
    QRandomGenerator random(42);
    db.exec("BEGIN");
    Statement insert = db.prepare("INSERT INTO Node (ID, PID, Caption) VALUES (?1, ?2, ?3)");
    for (int id = 1; id <= nodes; ++id) {
        const int pid = (id <= 20 || random.bounded(50) == 0) ? 0 : random.bounded(1, id);
        QString caption;
        const int length = random.bounded(10, 61);
        for (int i = 0; i < length; ++i) caption += QChar('a' + random.bounded(26));
        insert.bind(1, id).bind(2, pid).bind(3, caption).run();
    }
    db.exec("COMMIT");
    made[nodes] = path;
    return path;
}

QApplication& app() {
    static int argc = 1;
    static char name[] = "folionest_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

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
