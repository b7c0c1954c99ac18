// Backup and compaction of a collection of about 200 MB against the tools people would use by
// hand on the same file, in one run: Backup against `zip -6`, Compact against the sqlite3
// command's VACUUM.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include "BenchCollection.h"
#include "documents/BodyCodec.h"
#include "maintenance/CollectionBackup.h"
#include "maintenance/Compaction.h"
#include "store/CollectionDb.h"
#include "store/SqliteDb.h"

namespace {

// Marks a finished collection of this layout, so a later run can use it again.
constexpr int kCollectionMark = 20701;
constexpr int kNodes = 6000;

QString benchFile(const QString& name) {
    return QDir::temp().filePath(QStringLiteral("folionest-bench-maintenance/") + name);
}

QByteArray text(QRandomGenerator& random, int bytes) {
    QByteArray out;
    out.reserve(bytes + 16);
    while (out.size() < bytes) {
        out += BenchWords()[random.bounded(int(BenchWords().size()))].toUtf8();
        out += random.bounded(12) == 0 ? ".\n" : " ";
    }
    return out;
}

QByteArray noise(QRandomGenerator& random, int bytes) {
    QByteArray out(bytes, '\0');
    for (char& c : out) c = char(random.generate() >> 24);
    return out;
}

// Bodies as the program stores them, of mixed compressibility: most are text deflated at the
// default level, some text stored at level 0 (which deflates well again), some hold pictures
// that do not compress; every twentieth node has an attachment.
QByteArray bodyOf(QRandomGenerator& random, NodeId id) {
    switch (id % 5) {
        case 0:
            return BodyCodec::CompressStream(text(random, 40000), 0);
        case 1:
            return BodyCodec::CompressStream(text(random, 8000) + noise(random, 90000), 2);
        default:
            return BodyCodec::CompressStream(text(random, random.bounded(20000, 60000)), 2);
    }
}

void build(const QString& path) {
    QFile::remove(path);
    CollectionDb::CreateEmpty(path);
    SqliteDb db(path, SqliteDb::Mode::ReadWrite);
    QRandomGenerator random(2024);
    db.exec("BEGIN");
    Statement node = db.prepare("INSERT INTO Node (ID, PID, Caption, OLE) VALUES (?1, ?2, ?3, ?4)");
    Statement access = db.prepare("INSERT INTO Access (NodeID, Path, Data) VALUES (?1, ?2, ?3)");
    for (NodeId id = 1; id <= kNodes; ++id) {
        node.bind(1, id)
            .bind(2, id <= 20 ? 0 : random.bounded(1, id))
            .bind(3, QString::fromUtf8(text(random, random.bounded(10, 60))))
            .bind(4, bodyOf(random, id))
            .run();
        if (id % 20 == 0)
            access.bind(1, id)
                .bind(2, QStringLiteral("/home/user/file%1.pdf").arg(id))
                .bind(3, BodyCodec::CompressStream(noise(random, 60000), 1))
                .run();
    }
    db.exec("COMMIT");
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kCollectionMark).toUtf8().constData());
}

bool isFinished(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    try {
        SqliteDb db(path, SqliteDb::Mode::ReadOnly);
        Statement version = db.prepare("PRAGMA user_version");
        return version.step() && version.columnInt(0) == kCollectionMark;
    } catch (const std::exception&) {
        return false;
    }
}

// The collection of about 200 MB, made once and kept in the temporary folder between runs.
QString collection() {
    static const QString path = [] {
        QDir().mkpath(benchFile(QString()));
        const QString made = benchFile(QStringLiteral("data.fnd"));
        if (!isFinished(made))
            build(made);
        return made;
    }();
    return path;
}

// A copy of the collection with every other node deleted, not compacted: the start of every
// compaction.
QString thinnedCollection() {
    static const QString path = [] {
        const QString thinned = benchFile(QStringLiteral("thinned.fnd"));
        QFile::remove(thinned);
        QFile::copy(collection(), thinned);
        SqliteDb db(thinned, SqliteDb::Mode::ReadWrite);
        db.exec(
            "BEGIN; DELETE FROM Access WHERE NodeID % 2 = 0; DELETE FROM Node WHERE ID % 2 = 0;"
            "COMMIT;");
        return thinned;
    }();
    return path;
}

bool runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void reportSize(benchmark::State& state, const QString& file) {
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}

void Backup(benchmark::State& state) {
    const QString source = collection();
    const QString folder = benchFile(QStringLiteral("backup"));
    QDir().mkpath(folder);
    const QString archive = QDir(folder).filePath(CollectionBackup::kArchiveName);
    for (auto _ : state) {
        QFile::remove(archive);
        QElapsedTimer timer;
        timer.start();
        // The archive is removed before each round: there is no earlier one to keep.
        CollectionBackup::Write(source, folder, 0,
                                [](int percent) { benchmark::DoNotOptimize(percent); });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    reportSize(state, archive);
}

void ZipCommand(benchmark::State& state) {
    const QString source = collection();
    const QString archive = benchFile(QStringLiteral("zip-command.zip"));
    for (auto _ : state) {
        QFile::remove(archive);
        QElapsedTimer timer;
        timer.start();
        if (!runTool(QStringLiteral("zip"), {"-6", "-q", "-j", archive, source}))
            state.SkipWithError("zip failed or is not installed");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    reportSize(state, archive);
}

// The thinned collection copied afresh for each compaction, outside the timed part.
template <typename Compaction>
void compactEach(benchmark::State& state, const QString& name, Compaction compact) {
    const QString thinned = thinnedCollection();
    const QString work = benchFile(name);
    for (auto _ : state) {
        QFile::remove(work);
        QFile::copy(thinned, work);
        QElapsedTimer timer;
        timer.start();
        if (!compact(work))
            state.SkipWithError("compaction failed");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    reportSize(state, work);
}

void Compact(benchmark::State& state) {
    compactEach(state, QStringLiteral("compact.fnd"), CompactCollection);
}

void SqliteVacuum(benchmark::State& state) {
    compactEach(state, QStringLiteral("vacuum.fnd"), [](const QString& file) {
        return runTool(QStringLiteral("sqlite3"), {file, QStringLiteral("VACUUM")});
    });
}

}  // namespace

BENCHMARK(Backup)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipCommand)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Compact)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteVacuum)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
