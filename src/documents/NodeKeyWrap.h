#pragma once

#include <QString>
#include <optional>

#include "documents/DataKey.h"
#include "documents/PasswordHash.h"

// The stored password form of a node whose content is sealed: the node's data key wrapped under
// a key derived from the password, in the PassWord column as
//
//   $fnkey$v=1$m=MEMORY_KIB,t=PASSES,p=1$SALT$WRAPPED
//
// SALT: 16 random bytes; WRAPPED: a 24-byte nonce and the 32-byte data key encrypted with
// XChaCha20-Poly1305 (48 bytes), both Base64 without padding. The wrapping key is Argon2id of
// the password's UTF-8 bytes with that salt, memory and passes; the text before WRAPPED is the
// encryption's associated data, so none of it can be changed unnoticed. Unwrapping is the
// password check: a wrong password fails the authentication, so opening a node costs one
// derivation.
namespace NodeKeyWrap {

// The derivation's cost: libsodium's interactive limits (64 MiB, 2 passes), about a tenth of a
// second here, which every opening of a protected node pays once, and which makes each guess
// of an attacker holding the file cost as much memory.
inline constexpr quint64 kMemoryKiB = 65536;
inline constexpr quint64 kPasses = 2;

bool IsKeyForm(const QString& stored);

// A stored form of key under password, with a fresh salt and nonce.
QString Wrap(const DataKey& key, const QString& password);

struct Unwrapped {
    PasswordCheck check;
    std::optional<DataKey> key;  // on a Match
};

// Mismatch for a wrong password; Malformed for a value that is not of the key form or whose
// figures would cost more to derive than Wrap's own (refused before anything is computed).
Unwrapped Unwrap(const QString& stored, const QString& typed);

}  // namespace NodeKeyWrap
