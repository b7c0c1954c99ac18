#pragma once

#include <QtGlobal>

// A node's ID: the row ID of table Node, which the engine keeps as a 64-bit integer. 0 stands
// for "no node" (and, as a parent, for the top level).
using NodeId = qint64;
