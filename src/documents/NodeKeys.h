#pragma once

#include <QSet>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "documents/DataKey.h"
#include "store/NodeId.h"

// The data keys of the protected nodes whose password was given in this run, each in guarded
// memory. A key is wiped when it is forgotten (the node's password removed or changed) and when
// the ring goes (at shutdown). Safe to use from several threads: a key handed out stays whole
// while its holder keeps it, even when it is forgotten meanwhile.
class NodeKeys {
public:
    void hold(NodeId nodeId, DataKey key);
    // The node shares a key another node holds (both sealed under it).
    void hold(NodeId nodeId, std::shared_ptr<const DataKey> key);
    // Null when the node's key is not held.
    std::shared_ptr<const DataKey> find(NodeId nodeId) const;
    bool holds(NodeId nodeId) const { return find(nodeId) != nullptr; }
    void forget(NodeId nodeId);
    void forgetAll();
    QSet<NodeId> heldNodes() const;

private:
    mutable std::mutex m_lock;
    std::unordered_map<NodeId, std::shared_ptr<const DataKey>> m_keys;
};
