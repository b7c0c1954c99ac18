#pragma once

#include <QString>

#include "store/NodeId.h"

// The fields of one row of table Node that the program reads (the body is read on its own).
struct NodeRow {
    NodeId id = 0;
    NodeId pid = 0;
    QString caption;
    QString password;
    bool locked = false;
    bool hasBody = false;
};

// One entry of the tree loader's work list: what the loader keeps of each row.
struct PlacementRow {
    NodeId id = 0;
    NodeId pid = 0;
    QString caption;
};
