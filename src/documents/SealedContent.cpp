/*
 * Seals values with libsodium's XChaCha20-Poly1305 secretstream. The header is the 8-byte magic,
 * little-endian major and minor versions, and the stream header. Then come chunks of kChunkBytes
 * plain bytes, each plus kChunkOverhead, and a last, shorter chunk tagged FINAL. The 12-byte
 * prefix is authenticated as associated data of the first chunk. Because every size is fixed by
 * the plain size, PlainSize and CheckStructure can reject a cut-short value without the key.
 */
#include "documents/SealedContent.h"

#include <QtEndian>
#include <cstring>

#include "documents/DataKey.h"

namespace SealedContent {

namespace {

constexpr qsizetype kPrefixBytes = 12;  // magic and version, the first chunk's associated data
constexpr qsizetype kSealedChunkBytes = kChunkBytes + kChunkOverhead;

const unsigned char* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

QByteArray prefix() {
    QByteArray bytes(kMagic, 8);
    uchar version[4];
    qToLittleEndian<quint16>(kMajorVersion, version);
    qToLittleEndian<quint16>(kMinorVersion, version + 2);
    bytes.append(reinterpret_cast<const char*>(version), 4);
    return bytes;
}

// The reason text is appended to "the protected content ", so it must read on from there.
[[noreturn]] void refuse(const char* why) {
    throw SealError(std::string("the protected content ") + why);
}

}  // namespace

qint64 SealedSize(qint64 plainSize) {
    // There is always one more chunk than full chunks. Example: 65536 plain bytes make one full
    // chunk plus an empty last one, so the sealed size is kHeaderBytes + 65536 + 2 ×
    // kChunkOverhead.
    const qint64 chunks = plainSize / kChunkBytes + 1;
    return kHeaderBytes + plainSize + chunks * kChunkOverhead;
}

qint64 PlainSize(qint64 sealedSize) {
    const qint64 rest = sealedSize - kHeaderBytes;
    if (rest < kChunkOverhead)
        refuse("is cut short");
    // This inverts SealedSize. For that example, rest = 65536 + 2 × overhead, giving one full
    // sealed chunk and a remainder of exactly the overhead, which is 0 plain bytes.
    const qint64 fullChunks = rest / kSealedChunkBytes;
    const qint64 last = rest % kSealedChunkBytes;
    // A remainder of 0 means the last chunk is full-size, which Seal never writes.
    if (last < kChunkOverhead)
        refuse("is cut short");
    return fullChunks * kChunkBytes + (last - kChunkOverhead);
}

bool LooksSealed(QByteArrayView value) {
    return value.size() >= 8 && std::memcmp(value.data(), kMagic, 8) == 0;
}

void CheckStructure(QByteArrayView start, qint64 size) {
    if (!LooksSealed(start) || start.size() < kHeaderBytes)
        refuse("is not sealed");
    // Only the major version is compared, so a higher minor version is still read.
    const quint16 major = qFromLittleEndian<quint16>(start.data() + 8);
    if (major != kMajorVersion)
        refuse("was sealed by a newer version of this program");
    // Called only for its check; it throws when the size is impossible.
    PlainSize(size);
}

QByteArray Seal(QByteArrayView plain, const DataKey& key) {
    Sealer sealer(key);
    QByteArray sealed;
    sealed.reserve(SealedSize(plain.size()));
    sealed.append(sealer.header());
    qsizetype offset = 0;
    // The condition >= means a plain length that is a multiple of kChunkBytes ends with an empty
    // last chunk, as SealedSize counts.
    for (; plain.size() - offset >= kChunkBytes; offset += kChunkBytes)
        sealed.append(sealer.push(plain.sliced(offset, kChunkBytes), false));
    sealed.append(sealer.push(plain.sliced(offset), true));
    return sealed;
}

QByteArray Unseal(QByteArrayView sealed, const DataKey& key) {
    CheckStructure(sealed, sealed.size());
    Unsealer unsealer(key, sealed.first(kHeaderBytes));
    QByteArray plain;
    // PlainSize cannot throw here, since CheckStructure has already accepted the size.
    plain.reserve(PlainSize(sealed.size()));
    qsizetype offset = kHeaderBytes;
    // The strict > leaves a final remainder of up to one full sealed chunk for the last pull,
    // matching how Seal ends.
    for (; sealed.size() - offset > kSealedChunkBytes; offset += kSealedChunkBytes)
        plain.append(unsealer.pull(sealed.sliced(offset, kSealedChunkBytes), false));
    plain.append(unsealer.pull(sealed.sliced(offset), true));
    return plain;
}

Sealer::Sealer(const DataKey& key) : m_header(prefix()) {
    RequireSodium();
    unsigned char streamHeader[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    const DataKey::Use use(key);
    // The cipher state keeps what it needs of the key, so use is only needed during init; the
    // destructor wipes the state.
    crypto_secretstream_xchacha20poly1305_init_push(&m_state, streamHeader, use.bytes());
    m_header.append(reinterpret_cast<const char*>(streamHeader), sizeof streamHeader);
}

Sealer::~Sealer() {
    sodium_memzero(&m_state, sizeof m_state);
}

QByteArray Sealer::push(QByteArrayView plainChunk, bool last) {
    QByteArray sealed(plainChunk.size() + kChunkOverhead, Qt::Uninitialized);
    // Only the first chunk carries the prefix, so changing the magic or version bytes makes the
    // first pull fail.
    const QByteArray associated = m_first ? prefix() : QByteArray();
    m_first = false;
    crypto_secretstream_xchacha20poly1305_push(
        &m_state, reinterpret_cast<unsigned char*>(sealed.data()), nullptr, bytesOf(plainChunk),
        static_cast<unsigned long long>(plainChunk.size()), bytesOf(associated),
        static_cast<unsigned long long>(associated.size()),
        last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
             : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    return sealed;
}

Unsealer::Unsealer(const DataKey& key, QByteArrayView header)
    : m_associated(header.first(kPrefixBytes).toByteArray()) {
    RequireSodium();
    const DataKey::Use use(key);
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &m_state, bytesOf(header.sliced(kPrefixBytes)), use.bytes()) != 0)
        refuse("has a damaged header");
}

Unsealer::~Unsealer() {
    sodium_memzero(&m_state, sizeof m_state);
}

QByteArray Unsealer::pull(QByteArrayView sealedChunk, bool last) {
    if (sealedChunk.size() < kChunkOverhead)
        refuse("is cut short");
    QByteArray plain(sealedChunk.size() - kChunkOverhead, Qt::Uninitialized);
    // This must match Sealer::push, which gives the prefix as associated data on the first chunk
    // only.
    const QByteArray associated = m_first ? m_associated : QByteArray();
    m_first = false;
    unsigned char tag = 0;
    const bool authentic =
        crypto_secretstream_xchacha20poly1305_pull(
            &m_state, reinterpret_cast<unsigned char*>(plain.data()), nullptr, &tag,
            bytesOf(sealedChunk), static_cast<unsigned long long>(sealedChunk.size()),
            bytesOf(associated), static_cast<unsigned long long>(associated.size())) == 0;
    const unsigned char expectedTag = last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                           : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
    // The tag check also rejects a value cut at a chunk boundary, or one whose final chunk comes
    // early.
    if (!authentic || tag != expectedTag) {
        // Wipes whatever was decrypted before the failure is reported.
        sodium_memzero(plain.data(), size_t(plain.size()));
        refuse("fails its authentication: it is damaged or was changed");
    }
    return plain;
}

}  // namespace SealedContent
