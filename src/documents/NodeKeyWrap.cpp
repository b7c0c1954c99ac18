/*
 * Turns a node's data key into its stored password text and back. Wrap draws a fresh salt and
 * nonce, derives a wrapping key from the password with Argon2id and encrypts the data key with
 * XChaCha20-Poly1305, the text's prefix serving as associated data. Unwrap parses that text,
 * refuses figures dearer than Wrap's own, derives again from the typed password and decrypts, so a
 * failed decryption is the only sign of a wrong password.
 */
#include "documents/NodeKeyWrap.h"

#include <sodium.h>

#include <QRegularExpression>
#include <stdexcept>

namespace NodeKeyWrap {

namespace {

constexpr int kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr int kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
// The stored blob is the nonce, then the encrypted key with its tag: for the 32-byte key 24 + 32 +
// 16 = 72 bytes, 96 Base64 characters.
constexpr int kWrappedBytes =
    kNonceBytes + int(DataKey::kBytes) + crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

struct Figures {
    quint64 memoryKiB;
    quint64 passes;
};

// With Wrap's figures this gives "$fnkey$v=1$m=65536,t=2,p=1$", the salt's Base64 and a closing
// "$", both the stored prefix and the associated data.
QString associatedText(const Figures& figures, const QByteArray& salt) {
    return QStringLiteral("$fnkey$v=1$m=%1,t=%2,p=1$%3$")
        .arg(figures.memoryKiB)
        .arg(figures.passes)
        .arg(QString::fromLatin1(salt.toBase64(kBase64)));
}

// The wrapping key of password with these figures, in guarded memory.
DataKey deriveWrappingKey(const QString& password, const QByteArray& salt, const Figures& figures) {
    QByteArray secret = password.toUtf8();
    unsigned char derived[DataKey::kBytes];
    const int rc = crypto_pwhash(
        derived, sizeof derived, secret.constData(), static_cast<unsigned long long>(secret.size()),
        reinterpret_cast<const unsigned char*>(salt.constData()), figures.passes,
        size_t(figures.memoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13);
    // Wiped before the failure check, so a throw leaves no copy of the password's bytes behind.
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (rc != 0)
        throw std::runtime_error("not enough memory to derive the node's key");
    DataKey wrapping = DataKey::FromBytes(derived);
    // Once copied into the DataKey, the raw bytes on the stack are wiped.
    sodium_memzero(derived, sizeof derived);
    return wrapping;
}

struct Parsed {
    Figures figures;
    QByteArray salt;
    QByteArray wrapped;
    QByteArray associated;
};

std::optional<Parsed> parse(const QString& stored) {
    static const QRegularExpression form(QStringLiteral(
        "^(\\$fnkey\\$v=1\\$m=(\\d{1,10}),t=(\\d{1,10}),p=1\\$([A-Za-z0-9+/]{1,64})\\$)"
        "([A-Za-z0-9+/]{1,128})$"));
    const QRegularExpressionMatch parts = form.match(stored);
    if (!parts.hasMatch())
        return std::nullopt;
    // Group 1, the whole prefix through the last "$", is kept as stored rather than rebuilt from
    // the parsed numbers, so any changed figure or salt changes the associated data and fails
    // decryption.
    Parsed parsed{{parts.captured(2).toULongLong(), parts.captured(3).toULongLong()},
                  QByteArray::fromBase64(parts.captured(4).toLatin1(), kBase64),
                  QByteArray::fromBase64(parts.captured(5).toLatin1(), kBase64),
                  parts.captured(1).toLatin1()};
    const Figures& figures = parsed.figures;
    // Never more memory or work than this build's own figures: a hostile value could otherwise
    // ask for gigabytes or hours.
    const bool affordable = figures.memoryKiB >= crypto_pwhash_MEMLIMIT_MIN / 1024 &&
                            figures.memoryKiB <= kMemoryKiB && figures.passes >= 1 &&
                            figures.memoryKiB * figures.passes <= kMemoryKiB * kPasses;
    // Example: m=32768,t=4 costs 131072 like Wrap's 65536 x 2 and passes; m=32768,t=5 is refused.
    // A salt or blob of the wrong length is Malformed as well, since the decryption's lengths are
    // fixed.
    if (!affordable || parsed.salt.size() != kSaltBytes || parsed.wrapped.size() != kWrappedBytes)
        return std::nullopt;
    return parsed;
}

}  // namespace

// Checks the prefix only; Unwrap still reports a value with this prefix but a broken body as
// Malformed.
bool IsKeyForm(const QString& stored) {
    return stored.startsWith(QLatin1String("$fnkey$"));
}

QString Wrap(const DataKey& key, const QString& password) {
    RequireSodium();
    const Figures figures{kMemoryKiB, kPasses};
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    randombytes_buf(salt.data(), size_t(salt.size()));
    const DataKey wrapping = deriveWrappingKey(password, salt, figures);
    const QByteArray associated = associatedText(figures, salt).toLatin1();
    QByteArray wrapped(kWrappedBytes, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(wrapped.data());
    // The nonce is written into the blob's first bytes and read from there by the encryption, so
    // it needs no field of its own.
    randombytes_buf(out, kNonceBytes);
    const DataKey::Use keyBytes(key);
    const DataKey::Use wrappingBytes(wrapping);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + kNonceBytes, nullptr, keyBytes.bytes(), DataKey::kBytes,
        reinterpret_cast<const unsigned char*>(associated.constData()),
        static_cast<unsigned long long>(associated.size()), nullptr, out, wrappingBytes.bytes());
    return QString::fromLatin1(associated + wrapped.toBase64(kBase64));
}

Unwrapped Unwrap(const QString& stored, const QString& typed) {
    RequireSodium();
    const std::optional<Parsed> parsed = parse(stored);
    if (!parsed)
        return {PasswordCheck::Malformed, std::nullopt};
    // A wrong password costs a full derivation too, which is the cost each guess pays.
    const DataKey wrapping = deriveWrappingKey(typed, parsed->salt, parsed->figures);
    const auto* in = reinterpret_cast<const unsigned char*>(parsed->wrapped.constData());
    unsigned char opened[DataKey::kBytes];
    const DataKey::Use wrappingBytes(wrapping);
    // Decryption fails alike for a wrong password and for any changed byte of the prefix or blob,
    // so both give Mismatch.
    const bool match = crypto_aead_xchacha20poly1305_ietf_decrypt(
                           opened, nullptr, nullptr, in + kNonceBytes,
                           static_cast<unsigned long long>(kWrappedBytes - kNonceBytes),
                           reinterpret_cast<const unsigned char*>(parsed->associated.constData()),
                           static_cast<unsigned long long>(parsed->associated.size()), in,
                           wrappingBytes.bytes()) == 0;
    if (!match)
        return {PasswordCheck::Mismatch, std::nullopt};
    DataKey key = DataKey::FromBytes(opened);
    sodium_memzero(opened, sizeof opened);
    return {PasswordCheck::Match, std::move(key)};
}

}  // namespace NodeKeyWrap
