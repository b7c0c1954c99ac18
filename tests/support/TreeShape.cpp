/*
 * Writes a node's children recursively as their ids, with a child's own children in parentheses
 * after its id, for example "1 2(3 4)"; the node itself is not written, and a leaf gets no
 * parentheses.
 */
#include "support/TreeShape.h"

#include <QStringList>

#include "store/TreeNode.h"

QString TreeShape(const TreeNode* node) {
    QStringList parts;
    for (const TreeNode* child : node->children) {
        QString s = QString::number(child->id);
        if (!child->children.empty())
            s += QLatin1Char('(') + TreeShape(child) + QLatin1Char(')');
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}
