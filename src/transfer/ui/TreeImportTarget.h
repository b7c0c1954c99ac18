#pragma once

#include "transfer/ImportTarget.h"

class CollectionDb;
class CollectionModel;
class DbTree;

// Imports into the collection with its tree in step: each new node is added to the tree and
// selected as it is made, and removed branches go through the tree's own deletion.
class TreeImportTarget final : public ImportTarget {
public:
    TreeImportTarget(CollectionDb& db, DbTree& dbTree, CollectionModel& model)
        : m_db(db), m_dbTree(dbTree), m_model(model) {}

    NodeId addFolder(NodeId parent, const QString& caption) override;
    NodeId addFile(NodeId parent, const QString& caption, const QByteArray& body) override;
    void removeBranches(const std::vector<NodeId>& tops) override;

private:
    CollectionDb& m_db;
    DbTree& m_dbTree;
    CollectionModel& m_model;
};
