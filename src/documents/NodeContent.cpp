/*
 * Guards the content of password-protected nodes in the collection database. A protected node has
 * one of two password forms. The key form wraps a random DataKey, and the node's body and
 * attachments are stored sealed under that key. The older form is only verified and leaves the
 * content plain. open() either holds the unwrapped key in NodeKeys or remembers an older-form node
 * as opened; when writing is allowed it converts the older form to the key form at once through
 * sealNow. Reads and writes go through isSealed and keyOf, which throw NodeLockedError for a
 * closed node, and password changes rewrite content through transformContent inside a transaction.
 */
#include "documents/NodeContent.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "documents/DataKey.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/SealedContent.h"
#include "store/CollectionDb.h"
#include "store/NodeRow.h"
#include "store/SqliteBlob.h"
#include "store/Statement.h"

namespace {

// Thrown whenever the content of a protected node is needed while neither a key nor an older-form
// opening is held.
[[noreturn]] void refuseClosed(NodeId nodeId) {
    throw NodeLockedError(QStringLiteral("node %1 is protected by a password that was not given")
                              .arg(nodeId)
                              .toStdString());
}

// Unseals a stored attachment piece by piece into one plain value.
QByteArray unsealBlob(const SqliteBlob& sealed, const DataKey& key) {
    using namespace SealedContent;
    // A value shorter than the header is still read whole and passed, with the total size, to
    // CheckStructure, which decides whether it is acceptable.
    const qsizetype headerBytes = std::min<qint64>(sealed.size(), kHeaderBytes);
    const QByteArray header = sealed.read(0, int(headerBytes));
    CheckStructure(header, sealed.size());
    Unsealer unsealer(key, header);
    QByteArray plain;
    // Reserving the plain size computed from the sealed size lets the appends run without
    // reallocating.
    plain.reserve(PlainSize(sealed.size()));
    const qint64 sealedChunk = kChunkBytes + kChunkOverhead;
    // Each sealed chunk is kChunkBytes of plain data plus kChunkOverhead, and the final one may be
    // shorter. Only the chunk ending exactly at the value's end is flagged last; with two full
    // chunks and a partial one, that is the third.
    for (qint64 offset = kHeaderBytes; offset < sealed.size(); offset += sealedChunk) {
        const qint64 count = std::min(sealedChunk, sealed.size() - offset);
        const bool last = offset + count == sealed.size();
        plain.append(unsealer.pull(sealed.read(offset, int(count)), last));
    }
    return plain;
}

// Bytes read and written per step when copyStaged moves a staged value.
constexpr qint64 kCopyPiece = 1024 * 1024;

// An engine setting for as long as it lives.
class EngineSetting {
public:
    // Runs `set` now and `reset` when the object goes away, including when an exception leaves the
    // scope.
    EngineSetting(SqliteDb& db, const char* set, const char* reset) : m_db(db), m_reset(reset) {
        m_db.exec(set);
    }
    ~EngineSetting() {
        try {
            m_db.exec(m_reset);
        } catch (...) {
            // A setting of this connection only; the next change sets it again.
        }
    }
    EngineSetting(const EngineSetting&) = delete;
    EngineSetting& operator=(const EngineSetting&) = delete;

private:
    SqliteDb& m_db;
    const char* m_reset;
};

// Where the pieces of a new value go, in order.
using PieceSink = std::function<void(const QByteArray&)>;

// The header is sent first, then plain chunks of kChunkBytes, and the first chunk shorter than
// kChunkBytes is marked last. A source whose size is an exact multiple of kChunkBytes therefore
// ends with an empty last chunk, and an empty source gives one empty last chunk after the header.
void sealPieces(const SqliteBlob& source, const PieceSink& sink, const DataKey& key) {
    using namespace SealedContent;
    Sealer sealer(key);
    sink(sealer.header());
    for (qint64 offset = 0;; offset += kChunkBytes) {
        const qint64 count = std::min<qint64>(kChunkBytes, source.size() - offset);
        const bool last = count < kChunkBytes;
        sink(sealer.push(source.read(offset, int(count)), last));
        if (last)
            return;
    }
}

// Mirrors unsealBlob but feeds a sink. The caller has already read and checked the header, and
// reading starts past it.
void unsealPieces(const SqliteBlob& source, const PieceSink& sink, const DataKey& key,
                  const QByteArray& header) {
    using namespace SealedContent;
    Unsealer unsealer(key, header);
    const qint64 sealedChunk = kChunkBytes + kChunkOverhead;
    for (qint64 offset = kHeaderBytes; offset < source.size(); offset += sealedChunk) {
        const qint64 count = std::min(sealedChunk, source.size() - offset);
        sink(unsealer.pull(source.read(offset, int(count)), offset + count == source.size()));
    }
}

}  // namespace

NodeContent::NodeContent(CollectionDb& db, NodeKeys& keys, QString scrambleKey, Writing writing)
    : m_db(db), m_keys(keys), m_scrambleKey(std::move(scrambleKey)), m_writing(writing) {}

// Any non-empty password field counts as protection, in either form.
bool NodeContent::IsProtected(const NodeRow& row) {
    return !row.password.isEmpty();
}

std::optional<NodeRow> NodeContent::row(NodeId nodeId) {
    return m_db.readNode(nodeId);
}

// A node is open when there is no such row, when it has no password, when its key is held, or when
// it was opened in the older form.
bool NodeContent::isOpen(NodeId nodeId) {
    const std::optional<NodeRow> found = row(nodeId);
    if (!found || !IsProtected(*found))
        return true;
    return m_keys.holds(nodeId) || m_openedAsStored.contains(nodeId);
}

QSet<NodeId> NodeContent::openedNodes() const {
    return m_keys.heldNodes() | m_openedAsStored;
}

// A missing row answers Mismatch and an unprotected node answers Match, without any password being
// compared.
PasswordCheck NodeContent::open(NodeId nodeId, const QString& typed) {
    const std::optional<NodeRow> found = row(nodeId);
    if (!found)
        return PasswordCheck::Mismatch;
    if (!IsProtected(*found))
        return PasswordCheck::Match;
    // For the key form, unwrapping with the typed password yields the key on a match, and that key
    // is held; the check is returned unchanged.
    if (NodeKeyWrap::IsKeyForm(found->password)) {
        NodeKeyWrap::Unwrapped unwrapped = NodeKeyWrap::Unwrap(found->password, typed);
        if (unwrapped.key)
            m_keys.hold(nodeId, std::move(*unwrapped.key));
        return unwrapped.check;
    }
    const PasswordVerdict verdict = VerifyPassword(found->password, typed, m_scrambleKey);
    if (verdict.check != PasswordCheck::Match)
        return verdict.check;
    // With writing allowed, a correct older-form password converts the node at once: its content
    // is sealed under a new key wrapped with the same password. When read-only, the node is only
    // remembered as opened.
    if (m_writing == Writing::Allowed)
        sealNow(nodeId, typed);
    else
        m_openedAsStored.insert(nodeId);
    return PasswordCheck::Match;
}

// Both ways of being open are cleared, so the content needs open() again.
void NodeContent::close(NodeId nodeId) {
    m_keys.forget(nodeId);
    m_openedAsStored.remove(nodeId);
}

std::shared_ptr<const DataKey> NodeContent::keyOf(NodeId nodeId) const {
    std::shared_ptr<const DataKey> key = m_keys.find(nodeId);
    if (!key)
        refuseClosed(nodeId);
    return key;
}

// True only for the key form. A missing row or an unprotected node is plain. An older-form node is
// plain too, but reading it still needs the node opened, otherwise this throws.
bool NodeContent::isSealed(NodeId nodeId) {
    const std::optional<NodeRow> found = row(nodeId);
    if (!found || !IsProtected(*found))
        return false;
    if (NodeKeyWrap::IsKeyForm(found->password))
        return true;
    if (!m_openedAsStored.contains(nodeId))
        refuseClosed(nodeId);
    return false;
}

std::optional<QByteArray> NodeContent::readBody(NodeId nodeId) {
    // The check runs before the read, so a closed node throws without its body being fetched.
    const bool sealed = isSealed(nodeId);
    std::optional<QByteArray> stored = m_db.readBody(nodeId);
    if (!stored || !sealed)
        return stored;
    return SealedContent::Unseal(*stored, *keyOf(nodeId));
}

QByteArray NodeContent::openStoredBody(NodeId nodeId, const QByteArray& stored) {
    return OpenStored(m_keys, nodeId, stored);
}

// Decides from the bytes themselves rather than the row, so it needs no database. Bytes that do
// not look sealed pass through unchanged.
QByteArray NodeContent::OpenStored(const NodeKeys& keys, NodeId nodeId, const QByteArray& stored) {
    if (!SealedContent::LooksSealed(stored))
        return stored;
    const std::shared_ptr<const DataKey> key = keys.find(nodeId);
    if (!key)
        refuseClosed(nodeId);
    return SealedContent::Unseal(stored, *key);
}

void NodeContent::writeBody(NodeId nodeId, const QByteArray& body) {
    requireWriting();
    if (!isSealed(nodeId)) {
        m_db.writeBody(nodeId, body);
        return;
    }
    m_db.writeBody(nodeId, SealedContent::Seal(body, *keyOf(nodeId)));
}

// Returns the bytes to store for a new attachment, sealed for a key-form node and unchanged
// otherwise; nothing is written here.
QByteArray NodeContent::attachmentToStore(NodeId nodeId, const QByteArray& data) {
    if (!isSealed(nodeId))
        return data;
    return SealedContent::Seal(data, *keyOf(nodeId));
}

std::optional<QByteArray> NodeContent::readAttachment(qint64 attachmentId) {
    // Only rows with data count, so a missing id or a row with NULL Data gives nullopt.
    Statement st =
        m_db.db().prepare("SELECT NodeID FROM Access WHERE ID = ?1 AND Data IS NOT NULL");
    st.bind(1, attachmentId);
    if (!st.step())
        return std::nullopt;
    const NodeId nodeId = st.columnInt64(0);
    const bool sealed = isSealed(nodeId);
    // The value is read through a blob handle, and a sealed value is unsealed chunk by chunk.
    const SqliteBlob blob(m_db.db(), "Access", "Data", attachmentId, SqliteBlob::Access::Read);
    if (!sealed)
        return blob.read(0, int(blob.size()));
    return unsealBlob(blob, *keyOf(nodeId));
}

// A missing row is ignored. An unprotected node is sealed under the new password, and an
// older-form node must have been opened before it is sealed under the new password. For the key
// form the same key is wrapped again and the content is not rewritten. The node is then closed, so
// the new password must be typed.
void NodeContent::setPassword(NodeId nodeId, const QString& password) {
    requireWriting();
    const std::optional<NodeRow> found = row(nodeId);
    if (!found)
        return;
    if (!IsProtected(*found)) {
        sealNow(nodeId, password);
        return;
    }
    if (!NodeKeyWrap::IsKeyForm(found->password)) {
        if (!m_openedAsStored.contains(nodeId))
            refuseClosed(nodeId);
        sealNow(nodeId, password);
        return;
    }
    const std::shared_ptr<const DataKey> key = keyOf(nodeId);
    m_db.setPassword(nodeId, NodeKeyWrap::Wrap(*key, password));
    close(nodeId);
}

// The target's content is sealed with the source's key and gets the same wrapped password, so one
// password opens both. The key is held for the target so it stays open.
void NodeContent::protectLike(NodeId source, NodeId target) {
    requireWriting();
    const std::optional<NodeRow> found = row(source);
    if (!found || !IsProtected(*found))
        return;
    if (!NodeKeyWrap::IsKeyForm(found->password)) {
        // An older form protects the window only: the target gets the same.
        m_db.setPassword(target, found->password);
        return;
    }
    const std::shared_ptr<const DataKey> key = keyOf(source);
    // The content rewrite and the password change commit together, and commit() is reached only if
    // both succeed.
    Transaction transaction(m_db.db());
    transformContent(target, *key, Seal::Seal);
    m_db.setPassword(target, found->password);
    transaction.commit();
    m_keys.hold(target, key);
}

void NodeContent::removePassword(NodeId nodeId) {
    requireWriting();
    const std::optional<NodeRow> found = row(nodeId);
    if (!found || !IsProtected(*found))
        return;
    Transaction transaction(m_db.db());
    // A key-form node is unsealed with its key; an older-form node holds plain content and is
    // cleared only if it was opened.
    if (NodeKeyWrap::IsKeyForm(found->password))
        transformContent(nodeId, *keyOf(nodeId), Seal::Unseal);
    else if (!m_openedAsStored.contains(nodeId))
        refuseClosed(nodeId);
    m_db.setPassword(nodeId, QString());
    transaction.commit();
    close(nodeId);
}

void NodeContent::sealNow(NodeId nodeId, const QString& password) {
    // Each call makes a fresh random key wrapped with the password. The key is held, and the
    // older-form mark dropped, only after the commit, so a failure leaves the node's open state as
    // it was.
    DataKey key = DataKey::Random();
    const QString stored = NodeKeyWrap::Wrap(key, password);
    Transaction transaction(m_db.db());
    transformContent(nodeId, key, Seal::Seal);
    m_db.setPassword(nodeId, stored);
    transaction.commit();
    m_openedAsStored.remove(nodeId);
    m_keys.hold(nodeId, std::move(key));
}

void NodeContent::requireWriting() const {
    // Thrown before any change, so a read-only collection is never modified.
    if (m_writing == Writing::Refused)
        throw std::logic_error("this collection was opened for reading only");
}

void NodeContent::transformContent(NodeId nodeId, const DataKey& key, Seal direction) {
    SqliteDb& db = m_db.db();
    // Rewriting large values through the default small page cache spills to the file, with a
    // journal sync, every few megabytes; 64 MB spares most of those syncs.
    const EngineSetting largerCache(db, "PRAGMA cache_size = -65536", "PRAGMA cache_size = -2000");
    // A node without a body goes straight to its attachments.
    if (const std::optional<QByteArray> body = m_db.readBody(nodeId)) {
        const QByteArray changed = direction == Seal::Seal ? SealedContent::Seal(*body, key)
                                                           : SealedContent::Unseal(*body, key);
        db.prepare("UPDATE Node SET OLE = ?2 WHERE ID = ?1").bind(1, nodeId).bind(2, changed).run();
    }
    Statement stored =
        db.prepare("SELECT ID FROM Access WHERE NodeID = ?1 AND Data IS NOT NULL ORDER BY ID");
    stored.bind(1, nodeId);
    // Ids are gathered first, so the SELECT has finished before transformAttachment inserts,
    // updates and deletes rows of Access.
    std::vector<qint64> attachmentIds;
    while (stored.step()) attachmentIds.push_back(stored.columnInt64(0));
    for (const qint64 attachmentId : attachmentIds)
        transformAttachment(attachmentId, key, direction);
}

// The new value is made piece by piece from the old one, which is never read whole. A value up
// to kWholeValueBytes is gathered and stored in one write; a larger one is written into a row of
// its own and then copied piece by piece into the old value's place, which costs the engine one
// more write of it but holds no more than a piece in memory.
void NodeContent::transformAttachment(qint64 attachmentId, const DataKey& key, Seal direction) {
    SqliteDb& db = m_db.db();
    QByteArray whole;
    // 0 means the new value was gathered in `whole` and no staging row exists.
    qint64 stagedId = 0;
    {
        // The source handle is scoped to this block, so it is closed before the row it reads is
        // updated or copied into.
        const SqliteBlob source(db, "Access", "Data", attachmentId, SqliteBlob::Access::Read);
        QByteArray header;
        // Only sealed input has a header to check, since sealing writes a new one.
        if (direction == Seal::Unseal) {
            header =
                source.read(0, int(std::min<qint64>(source.size(), SealedContent::kHeaderBytes)));
            SealedContent::CheckStructure(header, source.size());
        }
        // The new size is known in advance; it picks the path and sizes the staged value.
        const qint64 newSize = direction == Seal::Seal ? SealedContent::SealedSize(source.size())
                                                       : SealedContent::PlainSize(source.size());
        if (newSize <= kWholeValueBytes) {
            whole.reserve(newSize);
            const PieceSink gather = [&whole](const QByteArray& piece) { whole.append(piece); };
            transformPieces(source, gather, key, direction, header);
        } else {
            stagedId = stageTransformed(source, newSize, key, direction, header);
        }
    }
    // The old value's pages are overwritten as they are freed (secure_delete): when sealing
    // they hold the plain form.
    if (stagedId == 0) {
        db.prepare("UPDATE Access SET Data = ?2 WHERE ID = ?1")
            .bind(1, attachmentId)
            .bind(2, whole)
            .run();
        return;
    }
    copyStaged(stagedId, attachmentId);
}

qint64 NodeContent::stageTransformed(const SqliteBlob& source, qint64 newSize, const DataKey& key,
                                     Seal direction, const QByteArray& header) {
    SqliteDb& db = m_db.db();
    // The staging row has NodeID 0 and a zero-filled value of the final size. Blob handles write
    // into a value but cannot change its length, so newSize must equal the sum of all pieces.
    db.prepare("INSERT INTO Access (NodeID, Path, Data) VALUES (0, NULL, zeroblob(?1))")
        .bind(1, newSize)
        .run();
    const qint64 stagedId = db.lastInsertId();
    SqliteBlob target(db, "Access", "Data", stagedId, SqliteBlob::Access::Write);
    qint64 written = 0;
    // Pieces land at consecutive offsets, with written tracking where the next one starts.
    const PieceSink write = [&target, &written](const QByteArray& piece) {
        target.write(written, piece);
        written += piece.size();
    };
    transformPieces(source, write, key, direction, header);
    return stagedId;
}

void NodeContent::transformPieces(const SqliteBlob& source,
                                  const std::function<void(const QByteArray&)>& sink,
                                  const DataKey& key, Seal direction, const QByteArray& header) {
    if (direction == Seal::Seal)
        sealPieces(source, sink, key);
    else
        unsealPieces(source, sink, key, header);
}

void NodeContent::copyStaged(qint64 stagedId, qint64 attachmentId) {
    SqliteDb& db = m_db.db();
    {
        const SqliteBlob staged(db, "Access", "Data", stagedId, SqliteBlob::Access::Read);
        // The target value is first replaced with zeros of the staged size, since the write handle
        // can only fill it in place.
        db.prepare("UPDATE Access SET Data = zeroblob(?2) WHERE ID = ?1")
            .bind(1, attachmentId)
            .bind(2, staged.size())
            .run();
        SqliteBlob target(db, "Access", "Data", attachmentId, SqliteBlob::Access::Write);
        // The value is copied kCopyPiece at a time; a 2.5 MiB value goes in pieces of 1, 1 and 0.5
        // MiB.
        for (qint64 offset = 0; offset < staged.size(); offset += kCopyPiece) {
            const int count = int(std::min(kCopyPiece, staged.size() - offset));
            target.write(offset, staged.read(offset, count));
        }
    }
    // The staged row holds what the old value now holds too: nothing to overwrite.
    const EngineSetting plainDelete(db, "PRAGMA secure_delete = OFF", "PRAGMA secure_delete = ON");
    db.prepare("DELETE FROM Access WHERE ID = ?1").bind(1, stagedId).run();
}
