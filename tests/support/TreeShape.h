#pragma once

#include <QString>

struct TreeNode;

// The tree below a node as text: "id(children...)" per node, siblings separated by blanks.
QString TreeShape(const TreeNode* node);
