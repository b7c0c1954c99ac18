#pragma once

#include <QStringList>

// The columns and rows a new node's placement is checked with, given a collection with the rows
// "1:0" "2:0" "3:1" "4:1" "5:0" "6:4": the collection, the current node (0: none), child or
// sibling, and the tree's shape afterwards (the new node is 7, or 1 in an empty collection).
void AddNewNodePlacementRows(const QStringList& collection);
