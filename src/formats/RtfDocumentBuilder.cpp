/*
 * Writes collected RTF blocks through a QTextCursor into a QTextDocument. A flag passed by
 * reference tells whether the cursor stands in an empty block: the first paragraph fills that
 * block, later ones insert new blocks, and each table cell gets its own cursor and flag. Tables
 * are sized by RtfTableLayout, merged, formatted and then filled cell by cell, recursing into
 * nested tables up to a depth limit. A running paragraph count is checked against DocumentLimits
 * for each paragraph and before each table is inserted. List paragraphs are joined by key across
 * the whole document.
 */
#include "formats/RtfDocumentBuilder.h"

#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "formats/DocumentLimits.h"
#include "formats/RtfTableLayout.h"
#include "formats/RtfTableStack.h"

namespace {

using RtfContent::Block;
using RtfContent::Border;
using RtfContent::CellDef;
using RtfContent::Paragraph;
using RtfContent::Table;

// Tables inside tables deeper than this are written as their paragraphs.
constexpr int kMaxTableDepth = RtfTableStack::kMaxDepth;

// Indexed by side in the order of CellDef::borders: left, top, right, bottom.
constexpr QTextFormat::Property kBorderWidth[] = {
    QTextFormat::TableCellLeftBorder, QTextFormat::TableCellTopBorder,
    QTextFormat::TableCellRightBorder, QTextFormat::TableCellBottomBorder};
constexpr QTextFormat::Property kBorderStyle[] = {
    QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellTopBorderStyle,
    QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellBottomBorderStyle};
constexpr QTextFormat::Property kBorderBrush[] = {
    QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellTopBorderBrush,
    QTextFormat::TableCellRightBorderBrush, QTextFormat::TableCellBottomBorderBrush};

// Only sides whose border was set get properties; a set border without a valid colour is drawn
// black, and an invalid background or a negative alignment leaves Qt's default.
QTextTableCellFormat cellFormatOf(const CellDef& def) {
    QTextTableCellFormat format;
    for (int side = 0; side < 4; ++side) {
        const Border& border = def.borders[side];
        if (!border.set)
            continue;
        format.setProperty(kBorderWidth[side], border.width);
        format.setProperty(kBorderStyle[side], border.style);
        format.setProperty(kBorderBrush[side],
                           QBrush(border.color.isValid() ? border.color : QColor(Qt::black)));
    }
    if (def.background.isValid())
        format.setBackground(def.background);
    if (def.verticalAlignment >= 0)
        format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(def.verticalAlignment));
    return format;
}

QTextTableFormat tableFormatOf(const Table& table, const RtfTableLayout& layout) {
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    // The first row's \trgaph sets the padding of the whole table, 108 twips when there are no
    // rows; it is clamped to 0..1440 twips and divided by 20, e.g. 108 gives 5.4.
    const int gap = table.rows.empty() ? 108 : table.rows.front().def->gap;
    format.setCellPadding(qBound(0, gap, 1440) / 20.0);
    QList<QTextLength> widths;
    // Column widths come from the layout in twips, divided by 20 like the padding; when there are
    // none Qt sizes the columns.
    for (int width : layout.columnWidths)
        widths.append(QTextLength(QTextLength::FixedLength, width / 20.0));
    if (!widths.isEmpty())
        format.setColumnWidthConstraints(widths);
    return format;
}

}  // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& doc) : m_cursor(&doc) {}

void RtfDocumentBuilder::write(const Block& block) {
    writeBlock(m_cursor, m_fresh, block, 0);
}

void RtfDocumentBuilder::writeBlock(QTextCursor& cursor, bool& fresh, const Block& block,
                                    int depth) {
    if (block.table)
        writeTable(cursor, fresh, *block.table, depth);
    else
        writeParagraph(cursor, fresh, block.paragraph);
}

void RtfDocumentBuilder::writeParagraph(QTextCursor& cursor, bool& fresh,
                                        const Paragraph& paragraph) {
    DocumentLimits::CheckParagraphCount(++m_paragraphs);
    // Reusing the fresh block instead of inserting one keeps an empty paragraph from opening the
    // document, a cell, or the text after a table.
    if (fresh) {
        cursor.setBlockFormat(paragraph.block);
        // Merged: in a table cell the first block's char format holds the cell's format.
        cursor.mergeBlockCharFormat(paragraph.blockChar);
        fresh = false;
    } else {
        cursor.insertBlock(paragraph.block, paragraph.blockChar);
    }
    for (const RtfContent::Run& run : paragraph.runs) {
        if (run.picture)
            cursor.insertImage(run.format.toImageFormat());
        else
            cursor.insertText(run.text, run.format);
    }
    if (paragraph.listKey)
        joinList(cursor, paragraph);
}

// The first paragraph of a key creates the list from its format; later ones with that key join it
// wherever they appear, table cells included. The QTextList objects belong to the document.
void RtfDocumentBuilder::joinList(QTextCursor& cursor, const Paragraph& paragraph) {
    QTextList* list = m_lists.value(paragraph.listKey);
    if (list)
        list->add(cursor.block());
    else
        m_lists.insert(paragraph.listKey, cursor.createList(paragraph.list));
}

void RtfDocumentBuilder::writeTable(QTextCursor& cursor, bool& fresh, const Table& table,
                                    int depth) {
    const RtfTableLayout layout = RtfTableLayout::Of(table);
    // Past the depth limit, passing depth + 1 keeps every table nested inside flattened as well.
    if (layout.columns < 1 || depth >= kMaxTableDepth) {
        // No usable shape: the cells' paragraphs one after the other.
        for (const RtfContent::Row& row : table.rows)
            for (const RtfContent::Cell& cell : row.cells)
                for (const Block& block : cell.blocks) writeBlock(cursor, fresh, block, depth + 1);
        return;
    }
    // Every cell is a paragraph at least.
    m_paragraphs += qsizetype(table.rows.size()) * layout.columns;
    DocumentLimits::CheckParagraphCount(m_paragraphs);
    QTextTable* qtable =
        cursor.insertTable(int(table.rows.size()), layout.columns, tableFormatOf(table, layout));
    // All spans are merged before any cell is formatted or filled, so cellAt below returns the
    // spanning cell with its final extent.
    for (const RtfTableLayout::Placement& placement : layout.placements) {
        if (placement.rowSpan > 1 || placement.columnSpan > 1)
            qtable->mergeCells(placement.row, placement.column, placement.rowSpan,
                               placement.columnSpan);
    }
    for (const RtfTableLayout::Placement& placement : layout.placements) {
        const RtfContent::Row& row = table.rows[placement.row];
        QTextTableCell cell = qtable->cellAt(placement.row, placement.column);
        // A row may hold more cells than its definition describes; those keep the default format.
        if (placement.cell < int(row.def->cells.size())) {
            // Merged onto the cell's own format, which holds its spans.
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.merge(cellFormatOf(row.def->cells[placement.cell]));
            cell.setFormat(format);
        }
        QTextCursor inside = cell.firstCursorPosition();
        // The cell's first paragraph fills the empty block the new cell already holds.
        bool cellFresh = true;
        auto writeCell = [&](int rowIndex, int cellIndex) {
            const RtfContent::Row& source = table.rows[rowIndex];
            // A definition may name more cells than the row holds text for; such cells stay empty.
            if (cellIndex >= int(source.cells.size()))
                return;
            for (const Block& block : source.cells[cellIndex].blocks)
                writeBlock(inside, cellFresh, block, depth + 1);
        };
        writeCell(placement.row, placement.cell);
        for (const auto& [rowIndex, cellIndex] : placement.joinedCells) {
            // A merged-away cell is usually empty; its text, if any, is not lost.
            const RtfContent::Row& source = table.rows[rowIndex];
            bool hasText = false;
            if (cellIndex < int(source.cells.size()))
                for (const Block& block : source.cells[cellIndex].blocks)
                    hasText = hasText || block.table || !block.paragraph.runs.empty();
            // Empty merged-away cells are skipped, so they add no blank paragraphs to the spanning
            // cell.
            if (hasText)
                writeCell(rowIndex, cellIndex);
        }
    }
    // Moves past the table into the block after it and marks that block fresh, so the next
    // paragraph fills it rather than leaving an empty line.
    cursor.setPosition(qtable->lastPosition() + 1);
    fresh = true;
}
