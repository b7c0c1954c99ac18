#include "cli/CollectionChecker.h"

#include <QTextDocument>
#include <QTextStream>

#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "store/CollectionDb.h"
#include "store/DbError.h"

CollectionChecker::Result CollectionChecker::run(QTextStream& out) {
    Result result;
    checkStructure(out, result);
    checkBlobs(out, "Node", "SELECT ID, OLE FROM Node WHERE OLE IS NOT NULL ORDER BY ID",
               Content::Document, result.bodies, result.damagedBodies, result);
    checkBlobs(out, "Access", "SELECT ID, Data FROM Access WHERE Data IS NOT NULL ORDER BY ID",
               Content::AnyFile, result.attachments, result.damagedAttachments, result);
    out << (result.damaged() ? "damaged" : "sound") << ": structure problems "
        << result.structureProblems << ", damaged bodies " << result.damagedBodies << " of "
        << result.bodies << ", damaged attachments " << result.damagedAttachments << " of "
        << result.attachments << '\n';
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
                const QByteArray stream = BodyCodec::DecompressStream(st.columnBlob(1));
                // A body the program could not open is as lost as one that does not inflate.
                if (content == Content::Document) {
                    QTextDocument document;
                    DocumentStream::Load(stream, document);
                }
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
