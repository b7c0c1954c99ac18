// Protected nodes: opening a sealed 10 MB document against the same document unsealed, sealing
// a node with 100 MB of stored attachments, and the password's key derivation alone.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <memory>

#include "BenchCollection.h"
#include "documents/BodyCodec.h"
#include "documents/DataKey.h"
#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/SealedContent.h"
#include "store/CollectionDb.h"
#include "store/Statement.h"

namespace {

constexpr int kPictures = 14;
constexpr int kAttachments = 20;
constexpr int kAttachmentBytes = 5 * 1024 * 1024;
const QString kPassword = QStringLiteral("Opal Garnet");

// About 1 MB of text in paragraphs with a noisy picture of about 640 KB after every tenth of it:
// a body of about 10 MB.
QByteArray tenMegabyteBody() {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QRandomGenerator random(11);
    const QStringList& words = BenchWords();
    qsizetype characters = 0;
    int picture = 0;
    while (characters < 1'000'000) {
        QString paragraph;
        const int length = 40 + int(random.bounded(160));
        for (int i = 0; i < length; ++i) paragraph += words[random.bounded(words.size())] + u' ';
        cursor.insertText(paragraph);
        cursor.insertBlock();
        characters += paragraph.size();
        if (characters > (picture + 1) * 1'000'000 / kPictures && picture < kPictures) {
            const QString name = QStringLiteral("picture-%1.png").arg(picture);
            doc.addResource(QTextDocument::ImageResource, QUrl(name),
                            NoisyPng(460, 460, quint32(picture + 1)));
            QTextImageFormat image;
            image.setName(name);
            cursor.insertImage(image);
            cursor.insertBlock();
            ++picture;
        }
    }
    return BodyCodec::CompressStream(DocumentStream::Save(doc), 2);
}

// A collection in a temporary folder with the document twice: plain and sealed, its key held.
struct SealedDocuments {
    QTemporaryDir folder;
    std::unique_ptr<CollectionDb> db;
    NodeKeys keys;
    std::unique_ptr<NodeContent> content;
    NodeId plain = 0;
    NodeId sealed = 0;
    qsizetype bodyBytes = 0;

    SealedDocuments() {
        const QString path = folder.filePath(QStringLiteral("data.fnd"));
        CollectionDb::CreateEmpty(path);
        db = std::make_unique<CollectionDb>(path);
        content = std::make_unique<NodeContent>(*db, keys, QString());
        const QByteArray body = tenMegabyteBody();
        bodyBytes = body.size();
        plain = db->insertNodeWithBody(0, QStringLiteral("plain"), body);
        sealed = db->insertNodeWithBody(0, QStringLiteral("sealed"), body);
        content->setPassword(sealed, kPassword);
    }
};

SealedDocuments& sealedDocuments() {
    static SealedDocuments made;
    return made;
}

// What opening a node costs up to the whole document laid out, as NodeChange measures it, but
// read from the collection through the node content.
void openAndLayOut(benchmark::State& state, NodeId node) {
    App();
    SealedDocuments& documents = sealedDocuments();
    // Shown at a usual size, as the window's editor is, so that layout wraps lines.
    QTextEdit edit;
    edit.resize(900, 700);
    edit.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const QByteArray body = documents.content->readBody(node).value();
        DocumentStream::Load(BodyCodec::DecompressStream(body), *edit.document());
        benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
    }
    state.counters["body_bytes"] = double(documents.bodyBytes);
}

void ProtectedNodeChange(benchmark::State& state) {
    openAndLayOut(state, sealedDocuments().sealed);
}

// The same document without a password: the figure ProtectedNodeChange is held against.
void UnprotectedNodeChange(benchmark::State& state) {
    openAndLayOut(state, sealedDocuments().plain);
}

// Setting a password on a node with 100 MB of stored attachments: one key derivation, the
// attachments sealed piece by piece into the file, in one transaction.
void SetPassword(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data.fnd"));
    CollectionDb::CreateEmpty(path);
    CollectionDb db(path);
    NodeKeys keys;
    NodeContent content(db, keys, QString());
    const NodeId node = db.insertNode(0, QStringLiteral("attachments"));
    qint64 storedBytes = 0;
    for (int i = 0; i < kAttachments; ++i) {
        QByteArray bytes(kAttachmentBytes, Qt::Uninitialized);
        QRandomGenerator(quint32(i + 1))
            .fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        const QByteArray data = BodyCodec::CompressStream(bytes, 0);
        storedBytes += data.size();
        db.db()
            .prepare("INSERT INTO Access (NodeID, Path, Data) VALUES (?1, 'file.bin', ?2)")
            .bind(1, node)
            .bind(2, data)
            .run();
    }
    for (auto _ : state) {
        content.setPassword(node, kPassword);
        state.PauseTiming();
        content.removePassword(node);
        state.ResumeTiming();
    }
    state.counters["stored_MB"] = double(storedBytes) / 1e6;
    state.counters["MB_per_s"] = benchmark::Counter(
        double(storedBytes) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Sealing alone, in memory: what the cipher gives of the work SetPassword does.
void SealThroughput(benchmark::State& state) {
    const DataKey key = DataKey::Random();
    QByteArray plain(64 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32*>(plain.data()), plain.size() / 4);
    for (auto _ : state) benchmark::DoNotOptimize(SealedContent::Seal(plain, key));
    state.counters["MB_per_s"] = benchmark::Counter(
        double(plain.size()) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// One derivation of a wrapping key from a password with the figures the program uses.
void KeyDerivation(benchmark::State& state) {
    const DataKey key = DataKey::Random();
    for (auto _ : state) benchmark::DoNotOptimize(NodeKeyWrap::Wrap(key, kPassword));
    state.counters["memory_MiB"] = double(NodeKeyWrap::kMemoryKiB) / 1024;
    state.counters["passes"] = double(NodeKeyWrap::kPasses);
}

}  // namespace

BENCHMARK(ProtectedNodeChange)->Unit(benchmark::kMillisecond);
BENCHMARK(UnprotectedNodeChange)->Unit(benchmark::kMillisecond);
BENCHMARK(SetPassword)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SealThroughput)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyDerivation)->Unit(benchmark::kMillisecond);
