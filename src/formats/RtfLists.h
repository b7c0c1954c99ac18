#pragma once

#include <QHash>
#include <QList>

class QTextBlock;
class QTextList;
class RtfOutput;

// The lists of an RTF file: each QTextList of the document becomes one list of the list table
// (its level the list's indent) with an override that paragraphs name by \ls.
class RtfLists {
public:
    // \ls and \ilvl of a paragraph in list, numbering the list on first use.
    void writeParagraph(RtfOutput& out, QTextList* list);
    // {\listtext ...} before a list paragraph's text: its number or bullet for readers without
    // lists.
    static void WriteListText(RtfOutput& out, const QTextBlock& block, int font);
    // {\*\listtable ...}{\*\listoverridetable ...}; nothing when no paragraph is in a list.
    void write(RtfOutput& out) const;

private:
    QList<QTextList*> m_lists;
    QHash<QTextList*, int> m_numbers;  // 1-based, the \ls number
};
