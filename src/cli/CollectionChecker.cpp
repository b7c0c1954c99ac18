#include "cli/CollectionChecker.h"

#include <QTextDocument>
#include <QTextStream>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "cli/CliNodeContent.h"
#include "documents/BodyCodec.h"
#include "documents/BodyInflater.h"
#include "documents/DocumentStream.h"
#include "documents/NodeKeyWrap.h"
#include "documents/SealedContent.h"
#include "documents/SelfContainedDocument.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbError.h"
#include "store/NodeTable.h"
#include "store/Statement.h"
#include "store/TreeNode.h"

namespace {

using ParentOf = std::unordered_map<NodeId, NodeId>;

// Why a row with a parent stands at the top level: its parent is missing, or following the
// parents from it comes round in a cycle, which it is part of or hangs below.
QString misplacement(NodeId id, const ParentOf& parentOf) {
    const NodeId pid = parentOf.at(id);
    if (!parentOf.count(pid))
        return QStringLiteral("parent %1 does not exist").arg(pid);
    std::vector<NodeId> path{id};
    std::unordered_map<NodeId, size_t> seenAt{{id, 0}};
    NodeId at = pid;
    while (!seenAt.count(at)) {
        const auto up = parentOf.find(at);
        // The loader puts a row whose ancestors lead to the top level or to a missing parent
        // below those ancestors; this is only reached if it ever stops doing so.
        if (up == parentOf.end() || up->second == 0)
            return QStringLiteral("parent %1 is not placed").arg(pid);
        seenAt.emplace(at, path.size());
        path.push_back(at);
        at = up->second;
    }
    const size_t start = seenAt.at(at);
    QStringList cycle;
    for (size_t i = start; i < path.size(); ++i) cycle << QString::number(path[i]);
    cycle << QString::number(at);
    return (start == 0 ? QStringLiteral("part of a cycle ") : QStringLiteral("below a cycle ")) +
           cycle.join(QStringLiteral(" → "));
}

}  // namespace

CollectionChecker::CollectionChecker(CliNodeContent& nodes, qint64 expandedLimit)
    : m_nodes(nodes),
      m_content(nodes.content()),
      m_collection(nodes.content().collection()),
      m_expandedLimit(expandedLimit) {}

CollectionChecker::Result CollectionChecker::run(QTextStream& out) {
    Result result;
    checkStructure(out, result);
    checkPlacement(out, result);
    openProtectedNodes(out, result);
    checkBlobs(out, "Node",
               "SELECT ID, OLE, ID, PassWord FROM Node WHERE OLE IS NOT NULL ORDER BY ID",
               Content::Document, result.bodies, result.damagedBodies, result);
    checkBlobs(out, "Access",
               "SELECT a.ID, a.Data, a.NodeID, n.PassWord FROM Access a LEFT JOIN Node n"
               " ON n.ID = a.NodeID WHERE a.Data IS NOT NULL ORDER BY a.ID",
               Content::AnyFile, result.attachments, result.damagedAttachments, result);
    out << (result.damaged() ? "damaged" : "sound") << ": structure problems "
        << result.structureProblems << ", damaged bodies " << result.damagedBodies << " of "
        << result.bodies << ", damaged attachments " << result.damagedAttachments << " of "
        << result.attachments;
    if (result.sealedNodes > 0)
        out << ", protected nodes not opened " << result.closedNodes << " of "
            << result.sealedNodes;
    out << '\n';
    return result;
}

void CollectionChecker::checkStructure(QTextStream& out, Result& result) {
    try {
        const QStringList problems = m_collection.integrityProblems();
        for (const QString& problem : problems) out << "integrity: " << problem << '\n';
        result.structureProblems += static_cast<int>(problems.size());
    } catch (const DbError& e) {
        // The engine can give up on a badly damaged file instead of listing its problems.
        out << "integrity: " << e.what() << '\n';
        ++result.structureProblems;
    }
}

void CollectionChecker::checkPlacement(QTextStream& out, Result& result) {
    try {
        ParentOf parentOf;
        for (const PlacementRow& row : m_collection.placementRows())
            parentOf.emplace(row.id, row.pid);
        // Placed by the program's own loader, so the check names exactly what the tree shows.
        CollectionModel model;
        NodeTable(m_collection, model).load();
        std::vector<NodeId> misplaced;
        for (const TreeNode* node : model.root()->children) {
            const auto row = parentOf.find(node->id);
            if (row != parentOf.end() && row->second != 0)
                misplaced.push_back(node->id);
        }
        std::sort(misplaced.begin(), misplaced.end());
        for (const NodeId id : misplaced)
            out << "Node " << id << ": misplaced at the top level: " << misplacement(id, parentOf)
                << '\n';
        result.structureProblems += static_cast<int>(misplaced.size());
    } catch (const DbError& e) {
        out << "Node: the tree could not be read: " << e.what() << '\n';
        ++result.structureProblems;
    }
}

void CollectionChecker::openProtectedNodes(QTextStream& out, Result& result) {
    try {
        const QHash<NodeId, PasswordCheck> tried = m_nodes.openAllWithOnePassword();
        std::vector<NodeId> damaged;
        for (auto it = tried.begin(); it != tried.end(); ++it)
            if (it.value() == PasswordCheck::Malformed)
                damaged.push_back(it.key());
        std::sort(damaged.begin(), damaged.end());
        for (const NodeId id : damaged)
            out << "Node " << id << ": the stored password is damaged; it cannot be checked\n";
        result.structureProblems += static_cast<int>(damaged.size());
        Statement rows = m_collection.db().prepare(
            "SELECT ID, PassWord FROM Node WHERE coalesce(PassWord, '') <> ''");
        while (rows.step()) {
            if (!NodeKeyWrap::IsKeyForm(rows.columnText(1)))
                continue;
            ++result.sealedNodes;
            result.closedNodes += !m_content.keys().holds(rows.columnInt64(0));
        }
    } catch (const DbError& e) {
        out << "Node: the passwords could not be read: " << e.what() << '\n';
        ++result.structureProblems;
    }
}

void CollectionChecker::checkBlobs(QTextStream& out, const char* table, const char* sql,
                                   Content content, int& read, int& damaged, Result& result) {
    qint64 lastId = 0;
    try {
        // One row at a time: only the blob being checked is in memory.
        Statement st = m_collection.db().prepare(sql);
        while (st.step()) {
            lastId = st.columnInt64(0);
            ++read;
            try {
                const std::optional<QByteArray> plain =
                    plainForm(st.columnInt64(2), st.columnText(3), st.columnBlob(1));
                if (plain)
                    checkPlain(*plain, content);
            } catch (const BodyError& e) {
                out << table << ' ' << lastId << ": " << e.what() << '\n';
                ++damaged;
            }
        }
    } catch (const DbError& e) {
        // A damaged page ends the scan; the rows behind it cannot be reached.
        out << table << ": reading stopped after ID " << lastId << ": " << e.what() << '\n';
        ++result.structureProblems;
    }
}

std::optional<QByteArray> CollectionChecker::plainForm(NodeId nodeId, const QString& password,
                                                       const QByteArray& stored) {
    if (!NodeKeyWrap::IsKeyForm(password))
        return stored;
    // The form is checked first, so a plain value in place of a sealed one is damage too.
    SealedContent::CheckStructure(
        stored.first(std::min(stored.size(), SealedContent::kHeaderBytes)), stored.size());
    if (!m_content.keys().holds(nodeId))
        return std::nullopt;
    return m_content.openStoredBody(nodeId, stored);
}

void CollectionChecker::checkPlain(const QByteArray& plain, Content content) const {
    if (content == Content::Document) {
        // A body the program could not open is as lost as one that does not inflate.
        SelfContainedDocument document;
        DocumentStream::Load(BodyCodec::DecompressStream(plain, m_expandedLimit), document);
        return;
    }
    // An attachment is only ever copied out: inflating it through is enough, and holds one
    // piece of it at a time, however large it claims to be. One larger than a body may expand
    // to (MaxBodyMB) is refused when copied out.
    BodyInflater inflater(plain);
    if (inflater.size() > m_expandedLimit)
        throw BodyError(QStringLiteral("it would expand to %1 bytes, beyond the limit of %2 "
                                       "(MaxBodyMB): it cannot be read")
                            .arg(inflater.size())
                            .arg(m_expandedLimit)
                            .toStdString());
    inflater.skipToEnd();
}
