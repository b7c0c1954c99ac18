/*
 * Reads and writes the Access table, where each row holds a node id, a path, and either the stored
 * bytes or NULL for a linked file. Stored bytes are compressed at level 2 and passed through
 * NodeContent's attachmentToStore before they are inserted. They come back through readAttachment
 * and are decompressed with m_expandedLimit as the bound. Adding checks the size against that same
 * limit first, so nothing is stored that could not be read back.
 */
#include "attachments/AttachmentStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "config/RegularFile.h"
#include "documents/BodyCodec.h"
#include "documents/NodeContent.h"
#include "store/CollectionDb.h"
#include "store/SqliteDb.h"
#include "store/Statement.h"

namespace {

constexpr int kAttachmentLevel = 2;
// The fourth column is 1 when bytes are stored and 0 for a linked file; rowOf reads it as the
// stored flag.
constexpr const char* kRowColumns = "SELECT ID, NodeID, Path, Data IS NOT NULL FROM Access ";

AttachmentRow rowOf(const Statement& st) {
    return {st.columnInt64(0), st.columnInt64(1), st.columnText(2), st.columnInt(3) != 0};
}

}  // namespace

AttachmentStore::AttachmentStore(NodeContent& content, qint64 expandedLimit)
    : m_content(content), m_db(content.collection().db()), m_expandedLimit(expandedLimit) {}

std::vector<AttachmentRow> AttachmentStore::listFor(NodeId nodeId) {
    Statement st =
        m_db.prepare(QByteArray(kRowColumns).append("WHERE NodeID = ?1 ORDER BY ID").constData());
    st.bind(1, qint64(nodeId));
    std::vector<AttachmentRow> rows;
    while (st.step()) rows.push_back(rowOf(st));
    return rows;
}

bool AttachmentStore::isProtected(NodeId nodeId) {
    const std::optional<NodeRow> row = m_content.collection().readNode(nodeId);
    // A node that no longer exists counts as unprotected.
    return row && NodeContent::IsProtected(*row);
}

std::optional<AttachmentRow> AttachmentStore::find(AttachmentId id) {
    Statement st = m_db.prepare(QByteArray(kRowColumns).append("WHERE ID = ?1").constData());
    st.bind(1, qint64(id));
    if (!st.step())
        return std::nullopt;
    return rowOf(st);
}

qint64 AttachmentStore::largestStored(qint64 maxAccessBytes) const {
    // For example, 50000000 and 20000000 give 20000000.
    return std::min(maxAccessBytes, m_expandedLimit);
}

void AttachmentStore::requireReadableBack(const QString& path, qint64 size) const {
    if (size > m_expandedLimit)
        throw std::runtime_error(
            QStringLiteral("%1 is larger than a stored attachment may be (%2 bytes, MaxBodyMB)")
                .arg(QDir::toNativeSeparators(path))
                .arg(m_expandedLimit)
                .toStdString());
}

AttachmentId AttachmentStore::addStored(NodeId nodeId, const QString& path,
                                        const QByteArray& bytes) {
    requireReadableBack(path, bytes.size());
    const QByteArray data =
        m_content.attachmentToStore(nodeId, BodyCodec::CompressStream(bytes, kAttachmentLevel));
    return insert(nodeId, path, &data);
}

AttachmentId AttachmentStore::addStoredFile(NodeId nodeId, const QString& path) {
    QFile file;
    QString problem;
    if (!RegularFile::Open(path, file, &problem))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2")
                                     .arg(QDir::toNativeSeparators(path), problem)
                                     .toStdString());
    requireReadableBack(path, file.size());  // before reading it all into memory
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("cannot read %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    return addStored(nodeId, path, bytes);
}

AttachmentId AttachmentStore::addLinked(NodeId nodeId, const QString& path) {
    return insert(nodeId, path, nullptr);
}

AttachmentId AttachmentStore::insert(NodeId nodeId, const QString& path, const QByteArray* data) {
    Statement st = m_db.prepare("INSERT INTO Access (NodeID, Path, Data) VALUES (?1, ?2, ?3)");
    st.bind(1, qint64(nodeId)).bind(2, path);
    // A null pointer means a linked attachment: Data becomes NULL, which the row queries report as
    // not stored.
    if (data)
        st.bind(3, *data);
    else
        st.bindNull(3);
    st.run();
    return m_db.lastInsertId();
}

bool AttachmentStore::remove(AttachmentId id) {
    m_db.prepare("DELETE FROM Access WHERE ID = ?1").bind(1, qint64(id)).run();
    // changes() counts the rows touched by the last statement, so false means no row had that id.
    return m_db.changes() > 0;
}

std::optional<QByteArray> AttachmentStore::storedBytes(AttachmentId id) {
    const std::optional<QByteArray> data = m_content.readAttachment(id);
    // When readAttachment yields nothing, nothing is decompressed.
    if (!data)
        return std::nullopt;
    return BodyCodec::DecompressStream(*data, m_expandedLimit);
}
