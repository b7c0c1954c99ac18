// The folder import of 5,000 files (text, RTF and web pages, 20 KB on average, three levels
// deep) against a baseline that only reads each file, compresses its bytes and inserts a row.
// Both store each file in a transaction of its own, as the import does.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchCollection.h"
#include "documents/BodyCodec.h"
#include "store/CollectionDb.h"
#include "transfer/CollectionImportTarget.h"
#include "transfer/FolderImport.h"
#include "transfer/ImportTypes.h"

namespace {

constexpr int kFolders = 10;    // on each of the two upper levels
constexpr int kFilesEach = 50;  // in each folder of the lowest level
// 10 × 10 × 50 = 5,000 files.
constexpr int kFiles = kFolders * kFolders * kFilesEach;
constexpr int kAverageBytes = 20 * 1024;

QString paragraph(QRandomGenerator& random, int words) {
    const QStringList& pool = BenchWords();
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += pool[random.bounded(int(pool.size()))];
    }
    return text;
}

// From 10 to 30 KB of paragraphs, in the file's own kind.
QByteArray fileContent(QRandomGenerator& random, int kind) {
    // bounded(10240, 30720) gives a target of 10 to 30 KB. Paragraphs are added until it is
    // reached, so a file can exceed its target by part of one paragraph.
    const int target = random.bounded(kAverageBytes / 2, kAverageBytes * 3 / 2);
    QByteArray bytes;
    // Kind 0 is plain text, 1 is RTF and 2 is HTML; RTF and HTML start with their opening markup
    // here and are closed after the loop.
    if (kind == 1)
        bytes = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    else if (kind == 2)
        bytes = "<!DOCTYPE html><html><head><title>Notes</title></head><body>\n";
    while (bytes.size() < target) {
        const QByteArray text = paragraph(random, 40).toUtf8();
        if (kind == 0)
            bytes += text + "\r\n";
        else if (kind == 1)
            bytes += "{\\b " + text.left(12) + "}" + text.mid(12) + "\\par\n";
        else
            bytes += "<p><b>" + text.left(12) + "</b>" + text.mid(12) + "</p>\n";
    }
    if (kind == 1)
        bytes += "}";
    else if (kind == 2)
        bytes += "</body></html>\n";
    return bytes;
}

// Made once for the run.
const QString& sourceFolder() {
    // The folder and flag are static, so the 5,000 files are written once and then shared by both
    // benchmarks.
    static QTemporaryDir dir;
    static bool made = false;
    static const QString path = dir.path();
    if (made)
        return path;
    QRandomGenerator random(17);
    static const char* const kExtensions[] = {".txt", ".rtf", ".html"};
    int number = 0;
    for (int a = 0; a < kFolders; ++a)
        for (int b = 0; b < kFolders; ++b) {
            const QString folder = dir.filePath(QStringLiteral("level%1/sub%2").arg(a).arg(b));
            QDir().mkpath(folder);
            for (int f = 0; f < kFilesEach; ++f, ++number) {
                // The kind cycles with the running file number, so numbers 0 to 4999 give 1,667
                // text, 1,667 RTF and 1,666 HTML files.
                const int kind = number % 3;
                QFile file(folder + QStringLiteral("/note%1").arg(f) +
                           QLatin1String(kExtensions[kind]));
                file.open(QIODevice::WriteOnly);
                file.write(fileContent(random, kind));
            }
        }
    made = true;
    return path;
}

// Each run gets a new empty collection, so rows from earlier iterations never add to the work.
QString freshCollection(const QTemporaryDir& dir, int run) {
    const QString path = dir.filePath(QStringLiteral("import-%1.fnd").arg(run));
    CollectionDb::CreateEmpty(path);
    return path;
}

// Set by ImportBaseline and read by FolderImportBench. The ratio therefore appears only when the
// baseline has run first.
double g_baselineSeconds = 0;  // one baseline run, for the ratio

void ImportBaseline(benchmark::State& state) {
    App();
    const QString source = sourceFolder();
    QTemporaryDir dir;
    int run = 0;
    QElapsedTimer timer;
    qint64 elapsed = 0;
    for (auto _ : state) {
        // The collection is opened before the timer starts, so only reading, compressing and
        // inserting are timed.
        CollectionDb db(freshCollection(dir, run++));
        timer.start();
        QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            file.open(QIODevice::ReadOnly);
            // Each file becomes a top-level row named after the file, with its raw bytes
            // compressed as the body.
            db.insertNodeWithBody(0, files.fileName(),
                                  BodyCodec::CompressStream(file.readAll(), 2));
        }
        elapsed += timer.nsecsElapsed();
    }
    // Mean wall time per iteration, in seconds.
    g_baselineSeconds = double(elapsed) / 1e9 / double(state.iterations());
    // kIsRate divides the file count by the measured time, giving files per second.
    state.counters["files/s"] = benchmark::Counter(double(kFiles) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void FolderImportBench(benchmark::State& state) {
    App();
    const QString source = sourceFolder();
    QTemporaryDir dir;
    int run = 0;
    QElapsedTimer timer;
    qint64 elapsed = 0;
    for (auto _ : state) {
        CollectionDb db(freshCollection(dir, run++));
        CollectionImportTarget target(db);
        FolderImport import(target);
        FolderImport::Options options;
        options.masks = ImportTypes::MasksOf(0);
        timer.start();
        const FolderImport::Outcome outcome = import.run(source, 0, options);
        elapsed += timer.nsecsElapsed();
        // Any shortfall from 5,000 imported files marks the run as an error.
        if (outcome.imported != kFiles)
            state.SkipWithError("not every file was imported");
    }
    const double seconds = double(elapsed) / 1e9 / double(state.iterations());
    state.counters["files/s"] = benchmark::Counter(double(kFiles) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    if (g_baselineSeconds > 0)
        state.counters["x baseline"] = seconds / g_baselineSeconds;
}

}  // namespace

// The baseline first, so that the import can state its ratio to it.
BENCHMARK(ImportBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// Registered under the name "FolderImport", with two iterations measured in real time like the
// baseline.
BENCHMARK(FolderImportBench)
    ->Name("FolderImport")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
