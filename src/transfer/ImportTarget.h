#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "store/NodeId.h"

// Where a folder import puts its nodes: the collection alone (command line) or the collection
// with its tree (the window). Every call runs on the thread that started the import.
class ImportTarget {
public:
    virtual ~ImportTarget() = default;

    // A node without a body under parent (0: the top level); its ID.
    virtual NodeId addFolder(NodeId parent, const QString& caption) = 0;
    // A node with its compressed body, in one transaction; its ID.
    virtual NodeId addFile(NodeId parent, const QString& caption, const QByteArray& body) = 0;
    // Removes these nodes with their subtrees; none of them lies inside another.
    virtual void removeBranches(const std::vector<NodeId>& tops) = 0;
};
