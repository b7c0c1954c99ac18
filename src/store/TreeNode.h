#pragma once

#include <QString>
#include <vector>

#include "store/NodeId.h"

// One node of the collection tree. Its ID is the bookmark of its row in table Node.
// The small fields come last, so a node packs without gaps: a collection holds a million.
struct TreeNode {
    NodeId id = 0;
    QString caption;
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> children;
    int row = 0;  // position among its parent's children
    // Tree icons by role: 0 collapsed with children, 1 expanded, 2 leaf, 3 leaf selected.
    quint8 image = 0;
    quint8 selectedImage = 0;
};
