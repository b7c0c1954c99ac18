#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "documents/PasswordHash.h"
#include "store/NodeId.h"

class CollectionDb;
class DataKey;
class SqliteBlob;
class NodeKeys;
struct NodeRow;

// A protected node's content was asked for before its password was given in this run.
class NodeLockedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one place where node bodies (Node.OLE) and stored attachments (Access.Data) are read and
// written: the content of a node with a password is sealed under the node's data key
// (SealedContent), everything else stays as it is stored. Every value handed out or taken is
// the plain stored form (the BodyCodec container), whatever the node's protection.
//
// Password forms: the key form (NodeKeyWrap) means the node's content is sealed. The older forms
// (the scrambled value, an Argon2 hash) protect the window only; such a node is sealed the first
// time its password is given, when writing is allowed. Each change of protection is one
// transaction: a kill leaves the node in its old or its new state, never between.
class NodeContent {
public:
    enum class Writing { Allowed, Refused };

    // The largest new form of an attachment gathered in memory and stored in one write when a
    // node is sealed or unsealed; a larger one goes through a staging row.
    static constexpr qint64 kWholeValueBytes = 16 * 1024 * 1024;

    // writing: Refused for a caller that only reads (a read-only command); an older node is then
    // opened as it is stored and not sealed.
    NodeContent(CollectionDb& db, NodeKeys& keys, QString scrambleKey,
                Writing writing = Writing::Allowed);

    void setScrambleKey(const QString& scrambleKey) { m_scrambleKey = scrambleKey; }
    NodeKeys& keys() { return m_keys; }
    CollectionDb& collection() { return m_db; }

    static bool IsProtected(const NodeRow& row);
    // No password, or it was given in this run.
    bool isOpen(NodeId nodeId);
    // Protected nodes whose password was given in this run.
    QSet<NodeId> openedNodes() const;

    // Checks typed against the node's password. On a match the node is open for the run (its
    // key held) and an older form is sealed now. A node without a password matches anything;
    // a missing node is a Mismatch.
    PasswordCheck open(NodeId nodeId, const QString& typed);
    // Forgets the node's key: its password is asked for again.
    void close(NodeId nodeId);

    // The node's body; nullopt when none is stored. Throws NodeLockedError for a protected node
    // that is not open and SealedContent::SealError (a BodyError) when its sealed body is
    // damaged or changed.
    std::optional<QByteArray> readBody(NodeId nodeId);
    // The plain form of a value read from the node's row some other way (a scan that reads
    // many rows): a sealed value is opened with the node's key, any other is returned as it
    // is. The same errors as readBody.
    QByteArray openStoredBody(NodeId nodeId, const QByteArray& stored);
    // The same with the keys alone, for a scan on a connection and thread of its own.
    static QByteArray OpenStored(const NodeKeys& keys, NodeId nodeId, const QByteArray& stored);
    // Stores the body in one transaction, sealed when the node is protected; the row keeps its
    // old body when anything fails. Throws NodeLockedError for a protected node that is not open.
    void writeBody(NodeId nodeId, const QByteArray& body);

    // The form to store a new attachment of the node in: sealed when the node is protected.
    QByteArray attachmentToStore(NodeId nodeId, const QByteArray& data);
    // The stored attachment's plain data, read and opened piece by piece; nullopt for a linked
    // attachment or a missing row. The same errors as readBody.
    std::optional<QByteArray> readAttachment(qint64 attachmentId);

    // Gives the node a password. A node without one gets a new data key and its body and stored
    // attachments are sealed; an open protected node keeps its key, wrapped anew, and nothing
    // else is rewritten (its key is then forgotten, so the new password is asked for). Throws
    // NodeLockedError for a protected node that is not open.
    void setPassword(NodeId nodeId, const QString& password);
    // Gives target the protection of source: the same password over the same key, target's
    // content sealed under it in one transaction. Nothing for a source without a password;
    // NodeLockedError when source is sealed and not open.
    void protectLike(NodeId source, NodeId target);
    // Takes the password away: the body and stored attachments are unsealed and the key is
    // forgotten. Throws NodeLockedError when the node is not open, SealError when its content
    // fails authentication (nothing is changed then).
    void removePassword(NodeId nodeId);

private:
    enum class Seal { Seal, Unseal };

    std::optional<NodeRow> row(NodeId nodeId);
    void requireWriting() const;
    // The sealed-form node's key; throws NodeLockedError when it is not held.
    std::shared_ptr<const DataKey> keyOf(NodeId nodeId) const;
    bool isSealed(NodeId nodeId);
    // Within a transaction: seals or unseals the body and the stored attachments of the node.
    void transformContent(NodeId nodeId, const DataKey& key, Seal direction);
    void transformAttachment(qint64 attachmentId, const DataKey& key, Seal direction);
    // Writes the attachment's new form, newSize bytes, into a new row; returns that row's ID.
    qint64 stageTransformed(const SqliteBlob& source, qint64 newSize, const DataKey& key,
                            Seal direction, const QByteArray& header);
    // The new form's pieces from the old value, in order, to sink.
    static void transformPieces(const SqliteBlob& source,
                                const std::function<void(const QByteArray&)>& sink,
                                const DataKey& key, Seal direction, const QByteArray& header);
    // Puts the staged value in the attachment's place and removes the staged row.
    void copyStaged(qint64 stagedId, qint64 attachmentId);
    void sealNow(NodeId nodeId, const QString& password);

    CollectionDb& m_db;
    NodeKeys& m_keys;
    QString m_scrambleKey;
    Writing m_writing;
    // Older-form nodes opened without sealing them (writing refused).
    QSet<NodeId> m_openedAsStored;
};
