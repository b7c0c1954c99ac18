/*
 * Imports a folder tree into an ImportTarget using two threads. The calling thread makes the root
 * node. A worker then scans the folder and converts file after file, handing the plan and each
 * result back through queued calls; only the calling thread touches the target. The semaphore
 * m_slots keeps the worker at most kAhead files ahead, and m_stop together with a release of
 * kAhead slots lets either side stop it. Once the worker is done, finish prunes folder nodes that
 * got no document and emits finished; run wraps all this in a local event loop.
 */
#include "transfer/FolderImport.h"

#include <QEventLoop>
#include <QThread>
#include <optional>

#include "config/FileUtils.h"
#include "documents/BodyCodec.h"
#include "formats/DocumentLimitError.h"
#include "transfer/FolderScan.h"
#include "transfer/ImportTarget.h"

FolderImport::FolderImport(ImportTarget& target, QObject* parent)
    : QObject(parent), m_target(target) {}

// Releasing kAhead slots wakes a worker blocked in acquire, so it sees m_stop and returns before
// the wait.
FolderImport::~FolderImport() {
    if (!m_thread)
        return;
    m_stop = true;
    m_slots.release(kAhead);
    m_thread->wait();
}

// Clears all results of an earlier run. If making the root fails, the run ends here, with no
// worker and no finished signal.
void FolderImport::start(const QString& folder, NodeId parentId, const Options& options) {
    m_outcome = {};
    m_done = 0;
    m_stop = false;
    m_plan = {};
    m_folderNodes.clear();
    m_folderHolds.clear();
    try {
        m_outcome.root =
            m_target.addFolder(parentId, LastPathComponent(WithTrailingBackslash(folder)));
    } catch (const std::exception& e) {
        // Nothing was made, so nothing is to be removed; the worker does not start.
        m_outcome.failure = QString::fromUtf8(e.what());
        return;
    }
    m_thread.reset(QThread::create([this, folder, options] { work(folder, options); }));
    m_thread->start();
}

FolderImport::Outcome FolderImport::run(const QString& folder, NodeId parentId,
                                        const Options& options) {
    QEventLoop loop;
    connect(this, &FolderImport::finished, &loop, &QEventLoop::quit);
    start(folder, parentId, options);
    // The loop runs only when the worker started; otherwise finished never comes, and the outcome
    // is returned as it stands.
    if (running())
        loop.exec();
    return m_outcome;
}

// Worker thread: nothing here touches the collection.
void FolderImport::work(QString folder, Options options) {
    // The plan is queued before any file, so receivePlan fills m_plan before receiveFile looks up
    // an index in it.
    QMetaObject::invokeMethod(
        this, [this] { emit scanning(); }, Qt::QueuedConnection);
    const ImportPlan plan = FolderScan::Scan(folder, options.masks);
    QMetaObject::invokeMethod(
        this, [this, plan] { receivePlan(plan); }, Qt::QueuedConnection);
    // Each file takes a slot. m_stop is checked again after acquire, because stopOn and the
    // destructor wake the worker by releasing slots.
    for (int i = 0; i < int(plan.files.size()) && !m_stop; ++i) {
        m_slots.acquire();
        if (m_stop)
            break;
        const ImportPlan::File& file = plan.files[size_t(i)];
        QMetaObject::invokeMethod(
            this, [this, path = file.path] { emit importing(path); }, Qt::QueuedConnection);
        QString problem;
        std::optional<QByteArray> stream;
        try {
            stream =
                ImportConversion::StreamOfFile(file.path, file.mask, options.conversion, &problem);
        } catch (const DocumentLimitError& e) {
            problem = QString::fromUtf8(e.what());  // skipped as any unreadable file
        }
        QByteArray body;
        if (stream) {
            try {
                body = BodyCodec::CompressStream(*stream, options.compressLevel);
            } catch (const std::exception& e) {
                problem = QString::fromUtf8(e.what());
            }
        }
        QMetaObject::invokeMethod(
            this, [this, i, body, problem] { receiveFile(i, body, problem); },
            Qt::QueuedConnection);
    }
    // finish is queued last, after every file's result.
    QMetaObject::invokeMethod(
        this, [this] { finish(); }, Qt::QueuedConnection);
}

void FolderImport::receivePlan(const ImportPlan& plan) {
    m_plan = plan;
    // The total counts the files to import plus those the scan left out; the left-out files also
    // start the skipped list.
    m_outcome.total = int(plan.files.size()) + plan.leftOutFiles();
    m_outcome.skipped = QList<ImportPlan::LeftOut>(plan.leftOut.begin(), plan.leftOut.end());
    emit counted(int(plan.files.size()));
    m_folderNodes.assign(plan.folders.size(), 0);
    m_folderHolds.assign(plan.folders.size(), false);
    // Folder 0 stands for the imported folder and maps to the root node. Folders are made in plan
    // order, so each other folder's parent index must point to an earlier entry.
    m_folderNodes[0] = m_outcome.root;
    // Without a file to import no folder node is made: all would be removed again.
    if (plan.files.empty())
        return;
    try {
        for (size_t i = 1; i < plan.folders.size(); ++i) {
            const ImportPlan::Folder& folder = plan.folders[i];
            m_folderNodes[i] =
                m_target.addFolder(m_folderNodes[size_t(folder.parent)], folder.name);
        }
    } catch (const std::exception& e) {
        stopOn(e);
    }
}

// Only the first failure is kept. Waking the worker ends the run, and finish still prunes
// afterwards.
void FolderImport::stopOn(const std::exception& error) {
    if (m_outcome.failure.isEmpty())
        m_outcome.failure = QString::fromUtf8(error.what());
    m_stop = true;
    m_slots.release(kAhead);
}

void FolderImport::receiveFile(int index, const QByteArray& body, const QString& problem) {
    // The slot is returned before anything else, so the worker goes on even when a recorded
    // failure means this result is ignored.
    m_slots.release();
    const ImportPlan::File& file = m_plan.files[size_t(index)];
    if (!m_outcome.failure.isEmpty())
        return;
    if (body.isEmpty()) {
        m_outcome.skipped.append(
            {file.path, ImportPlan::LeftOut::Reason::Unreadable, problem, false});
    } else {
        try {
            m_outcome.lastImported =
                m_target.addFile(m_folderNodes[size_t(file.folder)], file.title, body);
        } catch (const std::exception& e) {
            stopOn(e);
            return;
        }
        ++m_outcome.imported;
        // Marks the file's folder and its ancestors as holding a document, stopping at the first
        // one already marked. A file in folder 3 under 1 under 0 marks 3, 1 and 0; a later file in
        // folder 2 under 1 then marks only 2.
        for (int folder = file.folder; folder >= 0 && !m_folderHolds[size_t(folder)];
             folder = m_plan.folders[size_t(folder)].parent)
            m_folderHolds[size_t(folder)] = true;
    }
    emit advanced(++m_done);
}

void FolderImport::finish() {
    // The worker queued finish as its last step, so the wait only lets the thread end.
    m_thread->wait();
    m_thread.reset();
    try {
        prune();
    } catch (const std::exception& e) {
        if (m_outcome.failure.isEmpty())
            m_outcome.failure = QString::fromUtf8(e.what());
    }
    emit finished();
}

// The highest folders with no document below them go, each with its whole subtree.
void FolderImport::prune() {
    // When the root holds nothing, or no plan arrived, the whole root branch is removed and the
    // outcome has no root.
    if (m_folderHolds.empty() || !m_folderHolds[0]) {
        m_target.removeBranches({m_outcome.root});
        m_outcome.root = 0;
        return;
    }
    std::vector<NodeId> tops;
    // A top is a folder holding nothing that sits under one holding something; its subtree goes
    // with it. With folder 1 empty under the root and folder 4 empty under 1, only 1 is listed.
    for (size_t i = 1; i < m_plan.folders.size(); ++i) {
        const int parent = m_plan.folders[i].parent;
        if (!m_folderHolds[i] && m_folderHolds[size_t(parent)])
            tops.push_back(m_folderNodes[i]);
    }
    if (!tops.empty())
        m_target.removeBranches(tops);
}
