#include "cli/TreePrinter.h"

#include <QTextStream>
#include <algorithm>
#include <utility>
#include <vector>

#include "cli/TerminalText.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/NodeTable.h"
#include "store/TreeNode.h"

namespace {

// A caption holding a line break or tab would split its node over lines or fields.
QString oneLine(QString caption) {
    for (QChar& c : caption)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return caption;
}

// The start of a line at depth (0: top level).
QString indent(int depth) {
    QString start(std::min(depth, TreePrinter::kMaxIndentLevel) * 2, QLatin1Char(' '));
    if (depth > TreePrinter::kMaxIndentLevel)
        start += QStringLiteral("[%1] ").arg(depth);
    return start;
}

}  // namespace

void TreePrinter::print(QTextStream& out) {
    CollectionModel model;
    NodeTable(m_collection, model).load();

    // An explicit stack: a collection may nest deeper than the call stack would allow.
    std::vector<std::pair<const TreeNode*, int>> pending;
    const auto pushChildren = [&pending](const TreeNode* parent, int depth) {
        for (auto it = parent->children.rbegin(); it != parent->children.rend(); ++it)
            pending.emplace_back(*it, depth);
    };
    pushChildren(model.root(), 0);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const QString caption = oneLine(node->caption);
        out << indent(depth) << node->id << '\t'
            << (m_forTerminal ? TerminalText::Escaped(caption, TerminalText::LineBreaks::Escape)
                              : caption)
            << '\n';
        pushChildren(node, depth + 1);
    }
}
