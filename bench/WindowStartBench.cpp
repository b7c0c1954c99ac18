// The program's window started over a large collection: from construction until the tree is
// shown, with the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "BenchCollection.h"
#include "SilentPrompter.h"
#include "app/MainWindow.h"

namespace {

// A program folder holding the shipped packs and a copy of the collection.
void layOut(const QTemporaryDir& folder, const QString& collection) {
    const QDir source(QStringLiteral(FOLIONEST_SOURCE_DIR "/Language"));
    QDir(folder.path()).mkpath(QStringLiteral("Language"));
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    for (const QString& pack : source.entryList({QStringLiteral("*.ini")}, QDir::Files))
        QFile::copy(source.filePath(pack), folder.filePath(QStringLiteral("Language/") + pack));
    QFile::copy(collection, folder.filePath(QStringLiteral("data/data.fnd")));
    QFile config(folder.filePath(QStringLiteral("config.ini")));
    config.open(QIODevice::WriteOnly);
    config.write("[Option]\nMaximize=0\nshowtip=0\nAutoBack=0\nOptimize=0\nShowDragWindow=0\n");
}

void WindowStart(benchmark::State& state) {
    App();
    const QString collection = CollectionOf(static_cast<int>(state.range(0)));
    SilentPrompter prompter;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        layOut(folder, collection);
        state.ResumeTiming();
        {
            MainWindow window{AppPaths(folder.path()), prompter};
            if (!window.start()) {
                state.SkipWithError("the window did not start");
                break;
            }
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)) {
                state.SkipWithError("the window was not shown");
                break;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

}  // namespace

// Run alone (--benchmark_filter=WindowStart) for a peak that is this benchmark's own.
BENCHMARK(WindowStart)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
