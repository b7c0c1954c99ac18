#pragma once

#include <QString>
#include <QStringList>

#include "store/NodeRow.h"

// Every row of tables Node and Access as text, in ID order, with blobs by their digest: two
// collections hold the same data exactly when these lists are equal.
QStringList CollectionRows(const QString& dataFile);

// One node row's parent ID (-1: no such row) and caption, and the number of node rows.
NodeId StoredParentOf(const QString& dataFile, NodeId id);
QString StoredCaptionOf(const QString& dataFile, NodeId id);
int StoredNodeCount(const QString& dataFile);
