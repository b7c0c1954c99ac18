#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "store/NodeId.h"

class NodeContent;
class SqliteDb;

using AttachmentId = qint64;

// One attached file as its row holds it.
struct AttachmentRow {
    AttachmentId id = 0;
    NodeId nodeId = 0;
    QString path;         // where the file was when it was attached
    bool stored = false;  // its bytes are in the row; otherwise only linked by the path
};

// The attachment rows of the collection: files stored compressed in the row up to a size limit,
// larger ones linked by their path. The stored bytes of a protected node's files are sealed and
// opened through the node content. Errors throw DbError (engine), BodyError (damaged data) or
// NodeLockedError (a protected node whose password was not given).
class AttachmentStore {
public:
    // expandedLimit: how far a stored body may expand, in bytes (the MaxBodyMB setting).
    AttachmentStore(NodeContent& content, qint64 expandedLimit);

    // A node's attachments in the order they were added.
    std::vector<AttachmentRow> listFor(NodeId nodeId);
    // Whether the node has a password: its stored files are not to be written out in the clear
    // anywhere they could stay.
    bool isProtected(NodeId nodeId);
    std::optional<AttachmentRow> find(AttachmentId id);
    // The largest file stored in its row, in bytes: maxAccessBytes (the MaxAccess setting), but
    // never more than a stored body may expand to, or it could not be read back. A larger file
    // is linked.
    qint64 largestStored(qint64 maxAccessBytes) const;

    // Adds the file's bytes compressed (level 2) or, when linked, only its path. Bytes beyond
    // what a stored body may expand to throw std::runtime_error: they could not be read back.
    AttachmentId addStored(NodeId nodeId, const QString& path, const QByteArray& bytes);
    AttachmentId addLinked(NodeId nodeId, const QString& path);
    // Reads the file and adds its bytes; throws std::runtime_error naming the file when it
    // cannot be read, is no regular file (a FIFO or device would block or never end) or is
    // larger than addStored takes.
    AttachmentId addStoredFile(NodeId nodeId, const QString& path);
    // False when no such row was there.
    bool remove(AttachmentId id);
    // The stored file's bytes, expanded; nullopt for a linked file or a missing row.
    std::optional<QByteArray> storedBytes(AttachmentId id);

private:
    AttachmentId insert(NodeId nodeId, const QString& path, const QByteArray* data);
    // A stored attachment larger than a body may expand to could not be read back.
    void requireReadableBack(const QString& path, qint64 size) const;

    NodeContent& m_content;
    SqliteDb& m_db;
    qint64 m_expandedLimit;
};
