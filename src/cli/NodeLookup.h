#pragma once

#include <QString>

#include "store/NodeRow.h"

#include "store/NodeId.h"

class CollectionDb;

// Node IDs as a command line gives them, and the rows they name.
class NodeLookup {
public:
    // A decimal ID of 1 or more, or 0 when topAllowed (the top level); else a usage error.
    static NodeId ParseId(const QString& text, bool topAllowed = false);
    // The row of id; a failure when there is none.
    static NodeRow Require(CollectionDb& collection, NodeId id);
};
