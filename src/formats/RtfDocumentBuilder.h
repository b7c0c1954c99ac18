#pragma once

#include <QHash>
#include <QTextCursor>

#include "formats/RtfContent.h"

class QTextDocument;
class QTextList;

// Writes the paragraphs and tables the RTF reader collected into a QTextDocument, in order,
// from its start. Throws DocumentLimitError before the document would hold more paragraphs
// (table cells included) than DocumentLimits::kMaxParagraphs.
class RtfDocumentBuilder {
public:
    explicit RtfDocumentBuilder(QTextDocument& doc);

    void write(const RtfContent::Block& block);

private:
    void writeParagraph(QTextCursor& cursor, bool& fresh, const RtfContent::Paragraph& paragraph);
    void writeTable(QTextCursor& cursor, bool& fresh, const RtfContent::Table& table, int depth);
    void writeBlock(QTextCursor& cursor, bool& fresh, const RtfContent::Block& block, int depth);
    void joinList(QTextCursor& cursor, const RtfContent::Paragraph& paragraph);

    QTextCursor m_cursor;
    // True while the cursor stands in an empty block the next paragraph fills.
    bool m_fresh = true;
    QHash<int, QTextList*> m_lists;
    qsizetype m_paragraphs = 0;  // written so far, every table cell counted as one
};
