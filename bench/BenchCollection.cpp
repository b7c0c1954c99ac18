/*
 * Builds the fixture data that the benchmarks share. It makes two kinds of SQLite collections: a
 * random tree, and a chain whose every child has a lower ID than its parent. Each collection is
 * built once per node count and then served from a function-local map for the rest of the run. It
 * also provides the one offscreen QApplication, a fixed word list and noisy PNG pictures. Each
 * collection is filled inside one transaction, through one prepared statement that is reused for
 * every row.
 */
#include "BenchCollection.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <map>

#include "store/CollectionDb.h"
#include "store/SqliteDb.h"

QString CollectionOf(int nodes) {
    // Cache keyed by node count: a second call with the same count returns the stored path without
    // rebuilding the file.
    static std::map<int, QString> made;
    if (auto it = made.find(nodes); it != made.end())
        return it->second;
    const QString path = QDir::temp().filePath(QStringLiteral("folionest-bench-%1.fnd").arg(nodes));
    // A file left at this path by an earlier run is deleted before the empty collection is created
    // there.
    QFile::remove(path);
    CollectionDb::CreateEmpty(path);
    SqliteDb db(path, SqliteDb::Mode::ReadWrite);
    // A fixed seed, so a given node count always yields the same parents and captions.
    QRandomGenerator random(42);
    // Wrapping all inserts in one transaction avoids SQLite committing each row on its own.
    db.exec("BEGIN");
    Statement insert = db.prepare("INSERT INTO Node (ID, PID, Caption) VALUES (?1, ?2, ?3)");
    for (NodeId id = 1; id <= nodes; ++id) {
        // IDs 1 to 20 are always top level. Later IDs are top level one time in 50; otherwise
        // bounded(1, id) picks a parent from 1 to id-1. For example, id 100 gets a parent between
        // 1 and 99, so a parent always exists before its child and no cycle can form.
        const NodeId pid = (id <= 20 || random.bounded(50) == 0) ? 0 : random.bounded(1, id);
        QString caption;
        // bounded(10, 61) excludes 61, so captions are 10 to 60 lowercase letters.
        const int length = random.bounded(10, 61);
        for (int i = 0; i < length; ++i) caption += QChar('a' + random.bounded(26));
        insert.bind(1, id).bind(2, pid).bind(3, caption).run();
    }
    db.exec("COMMIT");
    made[nodes] = path;
    return path;
}

QString ReversedChainOf(int nodes) {
    static std::map<int, QString> made;
    if (auto it = made.find(nodes); it != made.end())
        return it->second;
    const QString path =
        QDir::temp().filePath(QStringLiteral("folionest-bench-chain-%1.fnd").arg(nodes));
    QFile::remove(path);
    CollectionDb::CreateEmpty(path);
    SqliteDb db(path, SqliteDb::Mode::ReadWrite);
    db.exec("BEGIN");
    Statement insert = db.prepare("INSERT INTO Node (ID, PID, Caption) VALUES (?1, ?2, 'link')");
    // IDs are inserted from the highest down, and each takes id+1 as its parent. With nodes = 3
    // the rows are (3, 0), (2, 3), (1, 2): the top node has the highest ID, and each row is
    // inserted after its parent.
    for (NodeId id = nodes; id >= 1; --id)
        insert.bind(1, id).bind(2, id == nodes ? 0 : id + 1).run();
    db.exec("COMMIT");
    made[nodes] = path;
    return path;
}

QApplication& App() {
    // Made once and never destroyed, so that documents and editors kept for the whole run
    // never outlive it.
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    // argc and argv are static because QApplication keeps referring to them for its whole life.
    static int argc = 1;
    static char name[] = "folionest_bench";
    static char* argv[] = {name, nullptr};
    // Set before the application is constructed, so Qt picks the offscreen platform and needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

const QStringList& BenchWords() {
    static const QStringList list =
        QStringLiteral(
            "the a note tree folio nest keeps every document page margin table cell picture "
            "search text paragraph format bold italic colour link bookmark list item number "
            "quick brown fox jumps over lazy dog while writer saves loads compresses expands "
            "collection backup attachment window editor caret selection undo redo style font "
            "size weight line height indent spacing border padding background foreground "
            "meeting project budget invoice letter address customer order delivery summary")
            .split(u' ');
    return list;
}

QByteArray NoisyPng(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The OR sets the alpha byte to 0xFF, so every pixel is opaque while its colour bits stay
        // random.
        for (int x = 0; x < width; ++x) line[x] = random.generate() | 0xFF000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
