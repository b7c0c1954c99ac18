// The collection search: the full-text scan over documents of about 20 KB of text and one 50 KB
// picture each, against inflating only their plain-text records from memory in the same run, and
// the title scan over a large tree.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#include "BenchCollection.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "search/CollectionScan.h"
#include "store/CollectionDb.h"
#include "store/SqliteDb.h"
#include "store/Statement.h"

namespace {

constexpr int kDocuments = 10000;
constexpr int kDistinctBodies = 50;

// A body of about 20 KB of text in paragraphs and one picture.
QByteArray documentBody(quint32 seed) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QRandomGenerator random(seed);
    const QStringList& words = BenchWords();
    QString text;
    while (text.size() < 20000) {
        text += words[random.bounded(int(words.size()))];
        text += random.bounded(12) == 0 ? QChar(u'\n') : QChar(u' ');
    }
    cursor.insertText(text);
    const QString name = QStringLiteral("picture-%1.png").arg(seed);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), NoisyPng(130, 100, seed));
    QTextImageFormat picture;
    picture.setName(name);
    cursor.insertImage(picture);
    return BodyCodec::CompressStream(DocumentStream::Save(doc), 2);
}

const std::vector<QByteArray>& distinctBodies() {
    static std::vector<QByteArray> bodies;
    if (bodies.empty())
        for (int i = 0; i < kDistinctBodies; ++i) bodies.push_back(documentBody(quint32(i + 1)));
    return bodies;
}

// The documents' collection, made once for the run.
QString documentCollection() {
    static QString path;
    if (!path.isEmpty())
        return path;
    path = QDir::temp().filePath(QStringLiteral("folionest-bench-search.fnd"));
    QFile::remove(path);
    CollectionDb::CreateEmpty(path);
    SqliteDb db(path, SqliteDb::Mode::ReadWrite);
    db.exec("BEGIN");
    Statement insert =
        db.prepare("INSERT INTO Node (ID, PID, Caption, OLE) VALUES (?1, ?2, ?3, ?4)");
    const std::vector<QByteArray>& bodies = distinctBodies();
    for (int id = 1; id <= kDocuments; ++id)
        insert.bind(1, qint64(id))
            .bind(2, qint64(id <= 100 ? 0 : id / 100))
            .bind(3, QStringLiteral("Document %1").arg(id))
            .bind(4, bodies[size_t(id % kDistinctBodies)])
            .run();
    db.exec("COMMIT");
    return path;
}

// Scans with a key found nowhere, so every row is examined to the end of its text.
int scan(const QString& dataFile, bool fullText) {
    CollectionScan scan(dataFile, QStringLiteral("zqxjv"), fullText);
    int found = 0;
    QObject::connect(&scan, &CollectionScan::found, [&found] { ++found; });
    scan.run();
    return found;
}

void FullTextSearch(benchmark::State& state) {
    App();
    const QString path = documentCollection();
    for (auto _ : state) benchmark::DoNotOptimize(scan(path, true));
    state.counters["documents"] = kDocuments;
}

// What the full-text scan cannot do without: inflating every body's plain-text record, the
// bodies already in memory.
void InflateTextOnly(benchmark::State& state) {
    App();
    documentCollection();
    const std::vector<QByteArray>& bodies = distinctBodies();
    for (auto _ : state)
        for (int id = 1; id <= kDocuments; ++id)
            benchmark::DoNotOptimize(
                DocumentStream::PlainTextOfBody(bodies[size_t(id % kDistinctBodies)]));
}

void TitleSearch(benchmark::State& state) {
    App();
    const QString path = CollectionOf(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(scan(path, false));
}

}  // namespace

BENCHMARK(FullTextSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateTextOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleSearch)->Arg(100000)->Unit(benchmark::kMillisecond);
