#include "documents/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

#include "documents/PasswordScrambler.h"

namespace {

void requireSodium() {
    // Thread-safe once: a function-local static is initialised exactly once.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

bool isHashString(const QByteArray& stored) {
    return crypto_pwhash_argon2id_str_needs_rehash(stored.constData(),
                                                   crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0 ||
           crypto_pwhash_argon2i_str_needs_rehash(stored.constData(),
                                                  crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                  crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

PasswordVerdict verifyHash(const QByteArray& stored, const QByteArray& typed) {
    if (!isHashString(stored))
        return {PasswordCheck::Malformed, false};
    if (crypto_pwhash_str_verify(stored.constData(), typed.constData(),
                                 static_cast<unsigned long long>(typed.size())) != 0)
        return {PasswordCheck::Mismatch, false};
    const bool weaker =
        crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
    return {PasswordCheck::Match, weaker};
}

PasswordVerdict verifyScrambled(const QString& stored, const QString& typed,
                                const QString& scrambleKey) {
    try {
        if (UnscramblePassword(stored, scrambleKey) != typed)
            return {PasswordCheck::Mismatch, false};
    } catch (const PasswordFormatError&) {
        return {PasswordCheck::Malformed, false};
    }
    return {PasswordCheck::Match, true};
}

}  // namespace

QString HashPassword(const QString& password) {
    requireSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to hash the password");
    return QString::fromLatin1(hash);
}

PasswordVerdict VerifyPassword(const QString& stored, const QString& typed,
                               const QString& scrambleKey) {
    requireSodium();
    if (stored.startsWith(QLatin1String("$argon2")))
        return verifyHash(stored.toUtf8(), typed.toUtf8());
    return verifyScrambled(stored, typed, scrambleKey);
}
