#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "store/NodeId.h"

class BlobPrefixReader;
class NodeKeys;
class SqliteDb;

// Reads the stored texts of many nodes and matches them against the key on several threads at
// once, each helper with a read-only connection of its own. Inflating the texts is nearly all
// of a full-text search's time, so a second core halves it. The caller asks for the answers in
// the nodes' order and, while an answer it needs is not ready, reads texts itself.
class ParallelTextMatcher {
public:
    // Small enough that one chunk of very long texts does not hold up the progress shown.
    static constexpr size_t kChunkNodes = 4;

    // ids: the nodes whose texts are wanted, in the order their answers will be asked for.
    // helperThreads: threads besides the caller's; DefaultHelperThreads() uses the cores there.
    // keys: those of the protected nodes whose sealed texts may be opened (null: none).
    ParallelTextMatcher(SqliteDb& db, QString key, std::vector<NodeId> ids, int helperThreads,
                        const std::atomic_bool& cancelled, const NodeKeys* keys = nullptr);
    ~ParallelTextMatcher();
    ParallelTextMatcher(const ParallelTextMatcher&) = delete;
    ParallelTextMatcher& operator=(const ParallelTextMatcher&) = delete;

    static int DefaultHelperThreads();

    // Whether the text of ids[index] holds the key; indexes are asked for in rising order.
    bool matches(size_t index);

private:
    size_t chunkCount() const { return (m_ids.size() + kChunkNodes - 1) / kChunkNodes; }
    // Claims the next chunk nobody works on and matches its texts; false when none is left.
    bool matchNextChunk(BlobPrefixReader& bodies);
    void runHelper();

    QString m_dataFile;
    QString m_key;
    std::vector<NodeId> m_ids;
    std::vector<char> m_matches;
    std::unique_ptr<std::atomic_bool[]> m_chunkDone;
    std::atomic<size_t> m_nextChunk = 0;
    const std::atomic_bool& m_cancelled;
    const NodeKeys* m_keys;
    std::unique_ptr<BlobPrefixReader> m_ownBodies;
    std::mutex m_doneMutex;
    std::condition_variable m_chunkFinished;
    std::vector<std::thread> m_helpers;
};
