#include "documents/DataKey.h"

#include <sodium.h>

#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// Uses of keys may come from several threads (a search reads protected texts on its own);
// the count of open uses and the page's protection change together.
std::mutex g_useLock;

}  // namespace

void RequireSodium() {
    // A function-local static is initialised exactly once, whichever thread comes first.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

DataKey::DataKey() {
    RequireSodium();
    m_bytes = static_cast<unsigned char*>(sodium_malloc(kBytes));
    if (!m_bytes)
        throw std::bad_alloc();
}

DataKey DataKey::Random() {
    DataKey key;
    randombytes_buf(key.m_bytes, kBytes);
    sodium_mprotect_noaccess(key.m_bytes);
    return key;
}

DataKey DataKey::FromBytes(const unsigned char* bytes) {
    DataKey key;
    std::copy(bytes, bytes + kBytes, key.m_bytes);
    sodium_mprotect_noaccess(key.m_bytes);
    return key;
}

DataKey::DataKey(DataKey&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)), m_uses(std::exchange(other.m_uses, 0)) {}

DataKey& DataKey::operator=(DataKey&& other) noexcept {
    if (this != &other) {
        sodium_free(m_bytes);
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_uses = std::exchange(other.m_uses, 0);
    }
    return *this;
}

DataKey::~DataKey() {
    // sodium_free wipes the page before it gives it back.
    sodium_free(m_bytes);
}

DataKey::Use::Use(const DataKey& key) : m_key(key) {
    const std::lock_guard lock(g_useLock);
    if (m_key.m_uses++ == 0)
        sodium_mprotect_readonly(m_key.m_bytes);
}

DataKey::Use::~Use() {
    const std::lock_guard lock(g_useLock);
    if (--m_key.m_uses == 0)
        sodium_mprotect_noaccess(m_key.m_bytes);
}
