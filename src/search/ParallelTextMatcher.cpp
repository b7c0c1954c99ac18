#include "search/ParallelTextMatcher.h"

#include <algorithm>

#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeys.h"
#include "documents/SealedContent.h"
#include "search/TextMatch.h"
#include "store/SqliteDb.h"

namespace {

constexpr qsizetype kFirstBodyRead = 8 * 1024;

// A sealed body is opened whole, and only with its node's key; without it the text stays
// unread, so only the node's title can find it.
QString sealedText(BlobPrefixReader& bodies, NodeId id, qsizetype size, const NodeKeys* keys) {
    if (!keys || !keys->holds(id))
        return QString();
    qsizetype readSize = 0;
    const QByteArray sealed = bodies.read(id, size, &readSize);
    return DocumentStream::PlainTextOfBody(NodeContent::OpenStored(*keys, id, sealed));
}

// The text comes first in a body: only as much of the blob is read as its inflating needs,
// never the pictures behind it. A body that cannot be read or decoded has no text, so only its
// title can still find its node.
QString storedText(BlobPrefixReader& bodies, NodeId id, const NodeKeys* keys) {
    try {
        for (qsizetype wanted = kFirstBodyRead;; wanted *= 4) {
            qsizetype size = 0;
            const QByteArray prefix = bodies.read(id, wanted, &size);
            if (SealedContent::LooksSealed(prefix))
                return sealedText(bodies, id, size, keys);
            try {
                return DocumentStream::PlainTextOfBody(prefix);
            } catch (const std::exception&) {
                if (prefix.size() >= size)
                    return QString();
            }
        }
    } catch (const std::exception&) {
        return QString();  // the row could not be read (gone, or changed under the scan)
    }
}

}  // namespace

ParallelTextMatcher::ParallelTextMatcher(SqliteDb& db, QString key, std::vector<NodeId> ids,
                                         int helperThreads, const std::atomic_bool& cancelled,
                                         const NodeKeys* keys)
    : m_dataFile(db.path()),
      m_key(std::move(key)),
      m_ids(std::move(ids)),
      m_matches(m_ids.size(), 0),
      m_chunkDone(new std::atomic_bool[chunkCount()]{}),
      m_cancelled(cancelled),
      m_keys(keys),
      m_ownBodies(std::make_unique<BlobPrefixReader>(db, "Node", "OLE")) {
    // A helper costs a connection of its own: worth it only with chunks to spare.
    const int helpers = std::clamp(int(chunkCount()) - 1, 0, std::max(helperThreads, 0));
    for (int i = 0; i < helpers; ++i) m_helpers.emplace_back([this] { runHelper(); });
}

ParallelTextMatcher::~ParallelTextMatcher() {
    // Helpers stop at their next chunk once none is left to claim.
    m_nextChunk = chunkCount();
    for (std::thread& helper : m_helpers) helper.join();
}

int ParallelTextMatcher::DefaultHelperThreads() {
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 3);
}

bool ParallelTextMatcher::matches(size_t index) {
    const size_t chunk = index / kChunkNodes;
    while (!m_chunkDone[chunk].load(std::memory_order_acquire)) {
        if (matchNextChunk(*m_ownBodies))
            continue;
        // Every chunk is claimed: the one wanted is a helper's, still in its hands.
        std::unique_lock lock(m_doneMutex);
        m_chunkFinished.wait(lock,
                             [&] { return m_chunkDone[chunk].load(std::memory_order_acquire); });
    }
    return m_matches[index] != 0;
}

bool ParallelTextMatcher::matchNextChunk(BlobPrefixReader& bodies) {
    const size_t chunk = m_nextChunk.fetch_add(1);
    if (chunk >= chunkCount())
        return false;
    const size_t end = std::min(m_ids.size(), (chunk + 1) * kChunkNodes);
    for (size_t i = chunk * kChunkNodes; i < end && !m_cancelled; ++i)
        m_matches[i] = ContainsFoldingAsciiLetters(storedText(bodies, m_ids[i], m_keys), m_key);
    {
        std::lock_guard lock(m_doneMutex);
        m_chunkDone[chunk].store(true, std::memory_order_release);
    }
    m_chunkFinished.notify_all();
    return true;
}

void ParallelTextMatcher::runHelper() {
    try {
        SqliteDb db(m_dataFile, SqliteDb::Mode::ReadOnly, SqliteDb::Threads::One);
        BlobPrefixReader bodies(db, "Node", "OLE");
        while (matchNextChunk(bodies)) {
        }
    } catch (const std::exception&) {
        // No connection of its own: the caller reads the chunks left.
    }
}
