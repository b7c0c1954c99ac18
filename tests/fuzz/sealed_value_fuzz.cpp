// Sealed values of protected nodes and the stored key form. Any bytes are opened or refused
// with SealError, never read in part, and what opens seals and opens again to the same. Any
// text of the key form is unwrapped or refused, and never derived with figures beyond the
// program's own.
#include "FuzzApplication.h"
#include "documents/DataKey.h"
#include "documents/NodeKeyWrap.h"
#include "documents/SealedContent.h"

namespace {

// The key the seeds were sealed with: bytes 1 to 32; the password of the seed's key form: Opal.
const DataKey& fixedKey() {
    static const DataKey key = [] {
        unsigned char bytes[DataKey::kBytes];
        for (unsigned i = 0; i < DataKey::kBytes; ++i) bytes[i] = static_cast<unsigned char>(i + 1);
        return DataKey::FromBytes(bytes);
    }();
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzApplication::bytes(data, size);
    if (bytes.startsWith("$fnkey$")) {
        NodeKeyWrap::Unwrap(QString::fromUtf8(bytes), QStringLiteral("Opal"));
        return 0;
    }
    try {
        SealedContent::CheckStructure(bytes, bytes.size());
    } catch (const SealedContent::SealError&) {
    }
    QByteArray plain;
    try {
        plain = SealedContent::Unseal(bytes, fixedKey());
    } catch (const SealedContent::SealError&) {
        return 0;
    }
    if (SealedContent::Unseal(SealedContent::Seal(plain, fixedKey()), fixedKey()) != plain)
        FuzzApplication::fail("sealing and opening again changes the content");
    return 0;
}
