#pragma once

class CollectionDb;
class QTextStream;

// Prints the collection as the program's tree loader places it, so a script sees the same order
// and the same top-level placement of rows with a missing parent or in a cycle: one line per
// node, two blanks of indent per level, the ID, a tab, the caption.
class TreePrinter {
public:
    explicit TreePrinter(CollectionDb& collection) : m_collection(collection) {}
    void print(QTextStream& out);

private:
    CollectionDb& m_collection;
};
