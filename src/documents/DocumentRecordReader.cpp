/*
 * Rebuilds a QTextDocument from a binary record and its plain text. The constructor reads the
 * header (title, format table, list formats, corrections to the text, root frame format), notes
 * where the content tree starts, and walks the tree once without a cursor to check it: format
 * references and kinds, table layouts, run lengths, and that runs and block breaks use up the text
 * exactly. build walks the same bytes again from the stored offset with a cursor, inserting
 * blocks, tables, frames and pictures. Both walks go through readContent, readBlock and readTable,
 * which keep their counts in a Pass.
 */
#include "documents/DocumentRecordReader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "documents/FormatCodec.h"
#include "documents/StreamReader.h"

// State of one pass over the tree: the check (no cursor) or the build.
struct DocumentRecordReader::Pass {
    // Characters of m_text consumed so far by block breaks and runs.
    qsizetype textPos = 0;
    // Blocks seen so far in the whole document, table cells included; every block but the first
    // needs a "\n" before it.
    qint64 blocks = 0;
    // Sum of rows times columns over all tables, held against kMaxDocumentSlots.
    qint64 gridSlots = 0;
    // Sum, over merged cells, of their table's slot count, held against kMaxMergeWork.
    qint64 mergeWork = 0;
    // One entry per list format, null until the first block of that list creates it during the
    // build.
    std::vector<QTextList*> lists;
    // Conversions of m_formats made once in build and indexed like it; left empty for the check,
    // which reads them only where there is a cursor.
    std::vector<QTextCharFormat> charFormats;
    std::vector<QTextBlockFormat> blockFormats;
};

DocumentRecordReader::DocumentRecordReader(QByteArrayView payload, QString plainText)
    : m_payload(payload), m_text(std::move(plainText)) {
    StreamReader in(payload);
    // Property key 1 is the title; other keys are read and dropped, so unknown properties pass.
    const qsizetype properties = in.count(2);
    for (qsizetype i = 0; i < properties; ++i) {
        const quint64 key = in.varint();
        const QString value = in.string();
        if (key == 1)
            m_title = value;
    }
    const qsizetype formats = in.count(2);
    m_formats.reserve(formats);
    for (qsizetype i = 0; i < formats; ++i) m_formats.push_back(FormatCodec::Read(in));
    const qsizetype lists = in.count(1);
    m_listFormats.reserve(lists);
    for (qsizetype i = 0; i < lists; ++i)
        m_listFormats.push_back(formatOf(in, &QTextFormat::isListFormat));

    // Corrections to the plain text: each is a step from the previous position and a UTF-16 code
    // to put there. Steps 2 then 3 write at positions 2 and 5; only the first step may be 0, so
    // positions strictly rise and no character is written twice.
    const qsizetype exceptions = in.count(2);
    qsizetype pos = 0;
    QChar* text = m_text.data();
    for (qsizetype i = 0; i < exceptions; ++i) {
        const quint64 step = in.varint();
        const quint64 code = in.varint();
        if (step > quint64(m_text.size()) || (i > 0 && step == 0) || code > 0xFFFF)
            StreamReader::Fail("a text exception is out of range");
        pos += qsizetype(step);
        if (pos >= m_text.size())
            StreamReader::Fail("a text exception is out of range");
        text[pos] = QChar(char16_t(code));
    }

    m_rootFormat = formatOf(in, &QTextFormat::isFrameFormat);
    if (m_formats[m_rootFormat].toFrameFormat().isTableFormat())
        StreamReader::Fail("the root frame has a table's format");
    // Saved so build can restart at the content tree without parsing the header again.
    m_treeOffset = in.position();

    Pass check;
    check.lists.resize(m_listFormats.size());
    // Without a cursor this pass only validates and counts.
    readContent(in, check, nullptr, false, 0);
    // Runs and block breaks must consume every character; leftover text is an error.
    if (check.textPos != m_text.size())
        StreamReader::Fail("the text and the formatting do not match");
}

int DocumentRecordReader::formatOf(StreamReader& in, bool (QTextFormat::*kind)() const) {
    // The table size bounds the id read; kind is a QTextFormat predicate such as isBlockFormat.
    const int id = in.index(qsizetype(m_formats.size()));
    if (!(m_formats[id].*kind)())
        StreamReader::Fail("a format is of the wrong kind");
    return id;
}

void DocumentRecordReader::build(QTextDocument& doc) {
    Pass pass;
    pass.lists.resize(m_listFormats.size());
    pass.charFormats.reserve(m_formats.size());
    pass.blockFormats.reserve(m_formats.size());
    for (const QTextFormat& f : m_formats) {
        pass.charFormats.push_back(f.toCharFormat());
        pass.blockFormats.push_back(f.toBlockFormat());
    }
    if (!m_title.isEmpty())
        doc.setMetaInformation(QTextDocument::DocumentTitle, m_title);
    // Arranged after the new document's own root format, so that a default one stays equal.
    doc.rootFrame()->setFrameFormat(
        FormatCodec::Arrange(m_formats[m_rootFormat].properties(), doc.rootFrame()->frameFormat())
            .toFrameFormat());
    QTextCursor cursor(&doc);
    // One edit block, so the whole insertion is a single undo step.
    cursor.beginEditBlock();
    StreamReader in(m_payload.sliced(m_treeOffset));
    readContent(in, pass, &cursor, false, 0);
    cursor.endEditBlock();
}

void DocumentRecordReader::readContent(StreamReader& in, Pass& pass, QTextCursor* cursor,
                                       bool inCell, int depth) {
    if (depth > kMaxDepth)
        StreamReader::Fail("tables or frames are nested too deeply");
    // The container's first block exists already, as does the block after each frame.
    bool existing = true;
    bool first = true;
    for (;;) {
        const quint8 kind = in.u8();
        // Kind 0 closes this container.
        if (kind == 0)
            return;
        if (kind == 1) {
            readBlock(in, pass, cursor, existing, inCell && first);
            existing = false;
        } else if (kind == 2) {
            readTable(in, pass, cursor, depth);
            // After a table or frame Qt leaves a block of its own, which the next block item
            // reuses.
            existing = true;
        } else if (kind == 3) {
            const int format = formatOf(in, &QTextFormat::isFrameFormat);
            if (m_formats[format].toFrameFormat().isTableFormat())
                StreamReader::Fail("a frame has a table's format");
            if (cursor) {
                QTextFrame* frame = cursor->insertFrame(m_formats[format].toFrameFormat());
                QTextCursor inside = frame->firstCursorPosition();
                readContent(in, pass, &inside, false, depth + 1);
                // lastPosition + 1 steps out of the frame into the block that follows it.
                cursor->setPosition(frame->lastPosition() + 1);
            } else {
                readContent(in, pass, nullptr, false, depth + 1);
            }
            existing = true;
        } else if (kind >= 0x80) {
            in.blob();  // an item of a later minor version, without text of its own
            // Skipping first = false means an unknown item before a cell's first block leaves that
            // block first in its cell.
            continue;
        } else {
            StreamReader::Fail("an item has an unknown kind");
        }
        first = false;
    }
}

void DocumentRecordReader::readBlock(StreamReader& in, Pass& pass, QTextCursor* cursor,
                                     bool existing, bool firstInCell) {
    const int blockFormat = formatOf(in, &QTextFormat::isBlockFormat);
    const quint64 charRef = in.varint();
    // charRef is 1-based: 0 means no character format, n means m_formats[n - 1].
    if (charRef > m_formats.size() || (charRef && !m_formats[charRef - 1].isCharFormat()))
        StreamReader::Fail("a format is of the wrong kind");
    // A value of 0 gives -1, no list; k gives list k - 1.
    const int list = int(in.bounded(qint64(m_listFormats.size()))) - 1;

    // Every block after the document's first one follows a "\n" of the plain text.
    if (pass.blocks++ > 0) {
        // Example: for text "ab\ncd" the first block's run takes "ab", the second block needs the
        // "\n" at 2 and starts its runs at 3.
        if (pass.textPos >= m_text.size() || m_text.at(pass.textPos) != u'\n')
            StreamReader::Fail("the text and the formatting do not match");
        ++pass.textPos;
    }

    if (cursor) {
        QTextBlockFormat format = pass.blockFormats[blockFormat];
        QTextList* textList = list >= 0 ? pass.lists[list] : nullptr;
        if (textList)
            format.setObjectIndex(textList->objectIndex());
        // An existing block is reformatted in place; any other is inserted at the cursor with its
        // character format.
        if (existing) {
            cursor->setBlockFormat(format);
            if (charRef && !firstInCell)
                cursor->setBlockCharFormat(pass.charFormats[charRef - 1]);
        } else {
            cursor->insertBlock(format,
                                charRef ? pass.charFormats[charRef - 1] : QTextCharFormat());
        }
        // The first block of a list creates the list, which makes that block its first item; later
        // blocks join through the object index set above.
        if (list >= 0 && !textList)
            pass.lists[list] = cursor->createList(m_formats[m_listFormats[list]].toListFormat());
    }

    const qsizetype runs = in.count(2);
    for (qsizetype i = 0; i < runs; ++i) {
        // The low bit of head marks an anchored picture, the rest is the format: head 7 is format
        // 3 as a picture, head 6 format 3 as text.
        const quint64 head = in.varint();
        if ((head >> 1) >= m_formats.size() || !m_formats[head >> 1].isCharFormat())
            StreamReader::Fail("a format is of the wrong kind");
        const int format = int(head >> 1);
        const quint64 length = in.varint();
        // A run may not reach past the end of the text.
        if (length > quint64(m_text.size() - pass.textPos))
            StreamReader::Fail("the text and the formatting do not match");
        if (head & 1) {
            // A floating picture: one U+FFFC anchored to a frame of the given position.
            const int frame = formatOf(in, &QTextFormat::isFrameFormat);
            const QTextFrameFormat frameFormat = m_formats[frame].toFrameFormat();
            // The picture must be exactly the one U+FFFC at this spot, and its frame format a
            // plain frame whose position lies between InFlow and FloatRight.
            if (length != 1 || m_text.at(pass.textPos) != QChar::ObjectReplacementCharacter ||
                frameFormat.isTableFormat() || frameFormat.position() < QTextFrameFormat::InFlow ||
                frameFormat.position() > QTextFrameFormat::FloatRight)
                StreamReader::Fail("an anchored picture is out of place");
            if (cursor)
                cursor->insertImage(pass.charFormats[format].toImageFormat(),
                                    frameFormat.position());
        } else if (cursor && length > 0) {
            // fromRawData reads m_text in place without a copy; a run of length 0 inserts nothing
            // but still has its format checked.
            cursor->insertText(
                QString::fromRawData(m_text.constData() + pass.textPos, qsizetype(length)),
                pass.charFormats[format]);
        }
        // Pictures advance the text too, over their U+FFFC.
        pass.textPos += qsizetype(length);
    }
}

void DocumentRecordReader::readTable(StreamReader& in, Pass& pass, QTextCursor* cursor, int depth) {
    const int format = formatOf(in, &QTextFormat::isFrameFormat);
    if (!m_formats[format].toFrameFormat().isTableFormat())
        StreamReader::Fail("a table has a frame's format");
    const qint64 rows = in.bounded(kMaxTableSlots);
    const qint64 columns = in.bounded(kMaxTableSlots);
    // Each table alone holds at most kMaxTableSlots slots, whatever the document total.
    if (rows < 1 || columns < 1 || rows * columns > kMaxTableSlots)
        StreamReader::Fail("a table's size is out of range");
    pass.gridSlots += rows * columns;
    if (pass.gridSlots > kMaxDocumentSlots)
        StreamReader::Fail("the tables are too large");

    struct Cell {
        int row, column, rowSpan, columnSpan, format;
    };
    const qsizetype count = in.count(5);
    if (count > rows * columns)
        StreamReader::Fail("a table has more cells than slots");
    std::vector<Cell> cells(count);
    std::vector<bool> taken(size_t(rows * columns), false);
    qint64 previous = -1;
    qint64 covered = 0;
    // Each cell gives its anchor, spans no larger than the rows and columns left from it, and a
    // character format.
    for (Cell& cell : cells) {
        cell.row = int(in.bounded(rows - 1));
        cell.column = int(in.bounded(columns - 1));
        cell.rowSpan = int(in.bounded(rows - cell.row));
        cell.columnSpan = int(in.bounded(columns - cell.column));
        cell.format = formatOf(in, &QTextFormat::isCharFormat);
        const qint64 anchor = qint64(cell.row) * columns + cell.column;
        // Anchors, row times columns plus column, must strictly rise, so cells come in reading
        // order and no anchor repeats.
        if (cell.rowSpan < 1 || cell.columnSpan < 1 || anchor <= previous)
            StreamReader::Fail("a table cell is out of place");
        previous = anchor;
        for (int r = cell.row; r < cell.row + cell.rowSpan; ++r)
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                // slot is vector<bool>'s reference proxy, so the assignment below marks the grid.
                auto slot = taken[size_t(qint64(r) * columns + c)];
                if (slot)
                    StreamReader::Fail("table cells overlap");
                slot = true;
                ++covered;
            }
    }
    // No overlaps plus covered equal to the slot count means the cells tile the grid exactly.
    // Example: in a 2 by 2 table, a cell at 0,0 spanning 1 by 2 takes slots 0 and 1, cells at 1,0
    // and 1,1 take 2 and 3, so covered is 4.
    if (covered != rows * columns)
        StreamReader::Fail("a table's cells leave gaps");
    // Each merge costs Qt time in proportion to the table's size.
    for (const Cell& cell : cells)
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            pass.mergeWork += rows * columns;
    if (pass.mergeWork > kMaxMergeWork)
        StreamReader::Fail("the tables have too many merged cells");

    if (!cursor) {
        // The check reads one content container per cell, in the same order as the build.
        for (qsizetype i = 0; i < count; ++i) readContent(in, pass, nullptr, true, depth + 1);
        return;
    }
    QTextTableFormat tableFormat = m_formats[format].toFrameFormat().toTableFormat();
    // Qt's layout crashes on more header rows than rows (a table that lost rows can have them).
    if (tableFormat.headerRowCount() > rows)
        tableFormat.setHeaderRowCount(int(rows));
    QTextTable* table = cursor->insertTable(int(rows), int(columns), tableFormat);
    for (const Cell& cell : cells)
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    for (const Cell& cell : cells)
        table->cellAt(cell.row, cell.column).setFormat(pass.charFormats[cell.format]);
    // Contents follow the stored cell order, the same rising anchor order the check walked.
    for (const Cell& cell : cells) {
        QTextCursor inside = table->cellAt(cell.row, cell.column).firstCursorPosition();
        readContent(in, pass, &inside, true, depth + 1);
    }
    // Moves past the table to the block Qt keeps after it.
    cursor->setPosition(table->lastPosition() + 1);
}
