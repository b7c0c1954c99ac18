#pragma once

#include "transfer/ImportTarget.h"

class CollectionDb;

// Imports into the collection's rows alone, with no tree to keep in step.
class CollectionImportTarget final : public ImportTarget {
public:
    explicit CollectionImportTarget(CollectionDb& db) : m_db(db) {}

    NodeId addFolder(NodeId parent, const QString& caption) override;
    NodeId addFile(NodeId parent, const QString& caption, const QByteArray& body) override;
    // Each top with its descendants, found by their parent IDs; one transaction.
    void removeBranches(const std::vector<NodeId>& tops) override;

private:
    CollectionDb& m_db;
};
