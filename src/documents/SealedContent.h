#pragma once

#include <sodium.h>
#include <QByteArray>
#include <QByteArrayView>

#include "documents/BodyCodec.h"

class DataKey;

// What a node protected by a password keeps in place of a plain body (Node.OLE) or stored
// attachment (Access.Data): the plain value (the BodyCodec container) encrypted and
// authenticated under the node's data key. The layout is described with the document stream's
// (DocumentStream.h, "Protected nodes").
namespace SealedContent {

// A sealed value that is not one, is damaged, or fails its authentication (changed, cut short
// or sealed under another key): never a reason to overwrite anything.
class SealError : public BodyError {
public:
    using BodyError::BodyError;
};

inline constexpr char kMagic[] = "FNSEAL\r\n";  // 8 bytes without the terminating zero
inline constexpr quint16 kMajorVersion = 1;
inline constexpr quint16 kMinorVersion = 0;
// The magic, the version and the cipher stream's own header.
inline constexpr qsizetype kHeaderBytes =
    8 + 2 + 2 + crypto_secretstream_xchacha20poly1305_HEADERBYTES;
inline constexpr qsizetype kChunkBytes = 65536;  // plain bytes in every chunk but the last
inline constexpr qsizetype kChunkOverhead = crypto_secretstream_xchacha20poly1305_ABYTES;

// The size of the sealed form of plainSize bytes.
qint64 SealedSize(qint64 plainSize);
// The plain size a sealed value of sealedSize bytes holds; throws SealError when no plain value
// seals to that size.
qint64 PlainSize(qint64 sealedSize);
// True when the value starts as a sealed value does.
bool LooksSealed(QByteArrayView value);
// The checks that need no key: the magic, a version this build reads and a size the chunks can
// make. start: at least the first kHeaderBytes bytes. Throws SealError.
void CheckStructure(QByteArrayView start, qint64 size);

QByteArray Seal(QByteArrayView plain, const DataKey& key);
// Throws SealError unless every chunk authenticates and the last one ends the value.
QByteArray Unseal(QByteArrayView sealed, const DataKey& key);

// Seals a value piece by piece: header() first, then every chunk of kChunkBytes plain bytes in
// order, the last (shorter, perhaps empty) one with last set.
class Sealer {
public:
    explicit Sealer(const DataKey& key);
    ~Sealer();
    Sealer(const Sealer&) = delete;
    Sealer& operator=(const Sealer&) = delete;

    const QByteArray& header() const { return m_header; }
    QByteArray push(QByteArrayView plainChunk, bool last);

private:
    crypto_secretstream_xchacha20poly1305_state m_state;
    QByteArray m_header;
    bool m_first = true;
};

// Opens a sealed value piece by piece: the header, then each chunk of kChunkBytes +
// kChunkOverhead sealed bytes in order, the last (shorter) one with last set. Throws SealError.
class Unsealer {
public:
    Unsealer(const DataKey& key, QByteArrayView header);
    ~Unsealer();
    Unsealer(const Unsealer&) = delete;
    Unsealer& operator=(const Unsealer&) = delete;

    QByteArray pull(QByteArrayView sealedChunk, bool last);

private:
    crypto_secretstream_xchacha20poly1305_state m_state;
    QByteArray m_associated;
    bool m_first = true;
};

}  // namespace SealedContent
