#pragma once

#include "transfer/ImportTarget.h"
#include "tree/ui/CollectionTree.h"

class CollectionDb;

// Imports into the collection with its tree in step: each new node is added to the tree and
// selected as it is made, and removed branches go through the tree's own deletion.
class TreeImportTarget final : public ImportTarget {
public:
    TreeImportTarget(CollectionDb& db, const CollectionTree& tree) : m_db(db), m_tree(tree) {}

    NodeId addFolder(NodeId parent, const QString& caption) override;
    NodeId addFile(NodeId parent, const QString& caption, const QByteArray& body) override;
    void removeBranches(const std::vector<NodeId>& tops) override;

private:
    CollectionDb& m_db;
    CollectionTree m_tree;
};
