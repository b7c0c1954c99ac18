#pragma once

#include <QtGlobal>

class CollectionDb;
class QTextStream;

// Checks a collection file: the engine's own structure check, the rows the tree cannot place
// under their parent, then every stored body expanded and opened as the program would and every
// attachment inflated through. Prints one line per problem and a summary last.
class CollectionChecker {
public:
    struct Result {
        int structureProblems = 0;
        int bodies = 0;
        int damagedBodies = 0;
        int attachments = 0;
        int damagedAttachments = 0;
        bool damaged() const { return structureProblems + damagedBodies + damagedAttachments > 0; }
    };

    // expandedLimit: how far a stored body may expand, in bytes (MaxBodyMB).
    CollectionChecker(CollectionDb& collection, qint64 expandedLimit)
        : m_collection(collection), m_expandedLimit(expandedLimit) {}
    Result run(QTextStream& out);

private:
    void checkStructure(QTextStream& out, Result& result);
    // Rows the program shows at the top level though they name a parent: the parent is missing,
    // or the rows form a cycle of parents. Each counts as a structure problem.
    void checkPlacement(QTextStream& out, Result& result);
    // Expands the non-NULL blobs that sql selects (ID, blob), counting those read and damaged;
    // a read that the engine breaks off counts as a structure problem.
    enum class Content { Document, AnyFile };
    void checkBlobs(QTextStream& out, const char* table, const char* sql, Content content,
                    int& read, int& damaged, Result& result);

    CollectionDb& m_collection;
    qint64 m_expandedLimit;
};
