/*
 * Every method takes m_lock, so keys may be held, found and forgotten from different threads; find
 * hands out a shared pointer, so a caller's key outlives a later forget or forgetAll.
 */
#include "documents/NodeKeys.h"

void NodeKeys::hold(NodeId nodeId, DataKey key) {
    hold(nodeId, std::make_shared<const DataKey>(std::move(key)));
}

void NodeKeys::hold(NodeId nodeId, std::shared_ptr<const DataKey> key) {
    const std::lock_guard lock(m_lock);
    // Replaces any key the node held before.
    m_keys[nodeId] = std::move(key);
}

std::shared_ptr<const DataKey> NodeKeys::find(NodeId nodeId) const {
    const std::lock_guard lock(m_lock);
    const auto found = m_keys.find(nodeId);
    return found == m_keys.end() ? nullptr : found->second;
}

void NodeKeys::forget(NodeId nodeId) {
    const std::lock_guard lock(m_lock);
    m_keys.erase(nodeId);
}

void NodeKeys::forgetAll() {
    const std::lock_guard lock(m_lock);
    m_keys.clear();
}

QSet<NodeId> NodeKeys::heldNodes() const {
    const std::lock_guard lock(m_lock);
    QSet<NodeId> nodes;
    for (const auto& [nodeId, key] : m_keys) nodes.insert(nodeId);
    return nodes;
}
