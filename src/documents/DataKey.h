#pragma once

#include <cstddef>

// A node's 256-bit data key in guarded memory: locked into RAM (never swapped out), fenced by
// guard pages, and wiped when the key goes. The bytes are readable only while a Use of the key
// is alive; the rest of the time the page refuses every access.
class DataKey {
public:
    static constexpr std::size_t kBytes = 32;

    // A new random key.
    static DataKey Random();
    // A key of kBytes bytes copied from bytes (the caller wipes its copy).
    static DataKey FromBytes(const unsigned char* bytes);

    DataKey(DataKey&& other) noexcept;
    DataKey& operator=(DataKey&& other) noexcept;
    DataKey(const DataKey&) = delete;
    DataKey& operator=(const DataKey&) = delete;
    ~DataKey();

    // Opens the key's page for reading while it lives. Uses may nest and overlap.
    class Use {
    public:
        explicit Use(const DataKey& key);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        const unsigned char* bytes() const { return m_key.m_bytes; }

    private:
        const DataKey& m_key;
    };

private:
    DataKey();

    unsigned char* m_bytes = nullptr;
    mutable int m_uses = 0;
};

// Throws std::runtime_error when libsodium cannot be started; safe to call from any thread.
void RequireSodium();
