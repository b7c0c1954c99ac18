#pragma once

#include <QString>
#include <vector>

#include "store/NodeId.h"

// One node of the collection tree. Its ID is the bookmark of its row in table Node.
struct TreeNode {
    NodeId id = 0;
    QString caption;
    TreeNode* parent = nullptr;
    int row = 0;  // position among its parent's children
    std::vector<TreeNode*> children;
    // Tree icons by role: 0 collapsed with children, 1 expanded, 2 leaf, 3 leaf selected.
    quint8 image = 0;
    quint8 selectedImage = 0;
};
