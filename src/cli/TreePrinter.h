#pragma once

class CollectionDb;
class QTextStream;

// Prints the collection as the program's tree loader places it, so a script sees the same order
// and the same top-level placement of rows with a missing parent or in a cycle: one line per
// node, two blanks of indent per level, the ID, a tab, the caption. Below level kMaxIndentLevel
// the indent stays that wide and the level follows it as "[N] ", so a deep chain of nodes
// cannot make the output grow with the square of its depth.
class TreePrinter {
public:
    static constexpr int kMaxIndentLevel = 64;

    // forTerminal: control characters of captions are shown escaped (see TerminalText).
    TreePrinter(CollectionDb& collection, bool forTerminal)
        : m_collection(collection), m_forTerminal(forTerminal) {}
    void print(QTextStream& out);

private:
    CollectionDb& m_collection;
    bool m_forTerminal;
};
