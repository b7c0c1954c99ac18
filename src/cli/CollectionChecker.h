#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "store/NodeId.h"

class CliNodeContent;
class CollectionDb;
class NodeContent;
class QTextStream;

// Checks a collection file: the engine's own structure check, the rows the tree cannot place
// under their parent, then every stored body expanded and opened as the program would and every
// attachment inflated through. The sealed content of a protected node is opened first when the
// password given opens the node; otherwise only its form is checked (it cannot be inflated
// without the key), and the node is counted as not opened. Prints one line per problem and a
// summary last.
class CollectionChecker {
public:
    struct Result {
        int structureProblems = 0;
        int bodies = 0;
        int damagedBodies = 0;
        int attachments = 0;
        int damagedAttachments = 0;
        int sealedNodes = 0;  // protected nodes whose content is sealed
        int closedNodes = 0;  // of which no password given opened
        bool damaged() const { return structureProblems + damagedBodies + damagedAttachments > 0; }
    };

    // expandedLimit: how far a stored body may expand, in bytes (MaxBodyMB).
    CollectionChecker(CliNodeContent& nodes, qint64 expandedLimit);
    Result run(QTextStream& out);

private:
    void checkStructure(QTextStream& out, Result& result);
    // Rows the program shows at the top level though they name a parent: the parent is missing,
    // or the rows form a cycle of parents. Each counts as a structure problem.
    void checkPlacement(QTextStream& out, Result& result);
    // Opens the protected nodes the password given opens and counts the sealed ones left shut;
    // a stored password that cannot be checked counts as a structure problem.
    void openProtectedNodes(QTextStream& out, Result& result);
    // Expands the non-NULL blobs that sql selects (ID, blob, the owning node's ID and password),
    // counting those read and damaged; a read that the engine breaks off counts as a structure
    // problem.
    enum class Content { Document, AnyFile };
    void checkBlobs(QTextStream& out, const char* table, const char* sql, Content content,
                    int& read, int& damaged, Result& result);
    // The stored value's plain form, nullopt when it is sealed under a key not held (its form
    // is checked then). Throws BodyError.
    std::optional<QByteArray> plainForm(NodeId nodeId, const QString& password,
                                        const QByteArray& stored);
    // Throws BodyError when the plain stored value is no sound document or file.
    void checkPlain(const QByteArray& plain, Content content) const;

    CliNodeContent& m_nodes;
    NodeContent& m_content;
    CollectionDb& m_collection;
    qint64 m_expandedLimit;
};
