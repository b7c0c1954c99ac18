#pragma once

#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

#include "store/NodeId.h"
#include "transfer/ImportConversion.h"
#include "transfer/ImportPlan.h"

class ImportTarget;
class QThread;

// One folder import. A worker thread walks the folder tree and reads, converts and compresses
// the files one after another; the thread that started the import makes every node and stores
// every body, in the walk's order: the branch root at once, all folder nodes once the walk is
// done, then each file's node with its body in one transaction as the file arrives. A file that
// cannot be read gets no node; it is listed in the outcome with why, as is everything the walk
// leaves out (FolderScan). At the end folder nodes with no document below them are removed, the
// branch root too when nothing was imported.
class FolderImport final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderImport)
public:
    struct Options {
        QStringList masks;
        ImportConversion::Options conversion;
        int compressLevel = 2;
    };
    struct Outcome {
        int total = 0;            // files of the chosen kinds found, those left out included
        int imported = 0;         // files stored
        NodeId root = 0;          // the branch root; 0 when it was removed
        NodeId lastImported = 0;  // the node made last, 0 when none
        // Every file and folder left out, each with its reason: first those the walk left out
        // (in path order), then the files that could not be read.
        QList<ImportPlan::LeftOut> skipped;
        QString failure;  // not empty: storing failed and the import stopped there
    };

    explicit FolderImport(ImportTarget& target, QObject* parent = nullptr);
    // Stops the worker when it still runs: it is not left reading after its import is gone.
    ~FolderImport() override;

    // Makes the branch root under parentId (0: top level) at once and starts the worker. When
    // the root cannot be made, the outcome says why and nothing runs.
    void start(const QString& folder, NodeId parentId, const Options& options);
    bool running() const { return m_thread != nullptr; }
    const Outcome& outcome() const { return m_outcome; }

    // Starts and waits in a local event loop until finished; for callers without one of their own.
    Outcome run(const QString& folder, NodeId parentId, const Options& options);

signals:
    // The walk has begun.
    void scanning();
    // The walk found total files to read (outcome() tells what it left out); when 0, nothing
    // follows but finished.
    void counted(int total);
    // The worker is reading the file at path.
    void importing(const QString& path);
    // done files have been handled, stored or skipped.
    void advanced(int done);
    // Everything is stored and the empty folders are removed.
    void finished();

private:
    // Queued onto this object's thread by the worker.
    void receivePlan(const ImportPlan& plan);
    void receiveFile(int index, const QByteArray& body, const QString& problem);
    void finish();
    void work(QString folder, Options options);
    void prune();
    // Storing failed: the worker stops, what was stored stays.
    void stopOn(const std::exception& error);

    ImportTarget& m_target;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop{false};
    // Bodies converted but not yet stored; the worker waits when it runs this far ahead.
    static constexpr int kAhead = 8;
    QSemaphore m_slots{kAhead};
    ImportPlan m_plan;
    std::vector<NodeId> m_folderNodes;
    std::vector<bool> m_folderHolds;  // a document was stored in the folder or below
    int m_done = 0;
    Outcome m_outcome;
};
