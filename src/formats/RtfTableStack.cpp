/*
 * Routes parsed paragraphs into nested tables by depth. Depth 0 paragraphs go straight out through
 * m_emit, and deeper ones go into the current cell of the level for their depth. m_levels holds
 * one open table, row and cell index per depth. A paragraph or cell end at a lower depth closes
 * the deeper levels, finishes their last rows and passes each table with rows into its parent's
 * cell or out. Row definitions are kept per depth and shared with the rows they describe.
 */
#include "formats/RtfTableStack.h"

using RtfContent::Block;
using RtfContent::Cell;
using RtfContent::Paragraph;
using RtfContent::RowDef;

// Copy on write: while a finished row still shares this definition, editing it makes a fresh copy,
// so that row keeps what it was read with.
RowDef& RtfTableStack::rowDef(int depth) {
    // Depth 0 is treated as depth 1 here.
    const int index = qMax(1, ClampDepth(depth)) - 1;
    if (int(m_rowDefs.size()) <= index)
        m_rowDefs.resize(index + 1);
    std::shared_ptr<RowDef>& def = m_rowDefs[index];
    // Rows already read share the definition; a change makes a new one.
    if (!def || def.use_count() > 1)
        def = def ? std::make_shared<RowDef>(*def) : std::make_shared<RowDef>();
    return *def;
}

std::shared_ptr<const RowDef> RtfTableStack::sharedRowDef(int depth) {
    const int index = qMax(1, ClampDepth(depth)) - 1;
    if (int(m_rowDefs.size()) <= index)
        m_rowDefs.resize(index + 1);
    if (!m_rowDefs[index])
        m_rowDefs[index] = std::make_shared<RowDef>();
    return m_rowDefs[index];
}

void RtfTableStack::resetRowDef(int depth) {
    rowDef(depth) = RowDef();
}

void RtfTableStack::addParagraph(Paragraph&& paragraph, int depth) {
    depth = ClampDepth(depth);
    closeAbove(depth);
    if (depth == 0) {
        Block block;
        block.paragraph = std::move(paragraph);
        m_emit(std::move(block));
        return;
    }
    openTo(depth);
    Block block;
    block.paragraph = std::move(paragraph);
    currentCell(m_levels[depth - 1]).blocks.push_back(std::move(block));
}

// Grows the row's cells until the level's cell index exists; any cells skipped stay empty.
Cell& RtfTableStack::currentCell(Level& level) {
    if (int(level.row.cells.size()) <= level.cell)
        level.row.cells.resize(level.cell + 1);
    return level.row.cells[level.cell];
}

void RtfTableStack::endCell(int depth) {
    depth = qMax(1, ClampDepth(depth));
    closeAbove(depth);
    openTo(depth);
    Level& level = m_levels[depth - 1];
    currentCell(level);
    // Beyond kMaxCellsPerRow - 1, further \cell words stay in the last cell, so a row never holds
    // more than kMaxCellsPerRow cells.
    if (level.cell < kMaxCellsPerRow - 1)
        ++level.cell;
}

void RtfTableStack::endRow(int depth) {
    depth = qMax(1, ClampDepth(depth));
    closeAbove(depth);
    if (int(m_levels.size()) < depth)
        return;  // a row end without cells
    Level& level = m_levels[depth - 1];
    // The cell after the last \cell holds nothing written unless text came before \row.
    if (int(level.row.cells.size()) > level.cell && level.cell > 0 &&
        level.row.cells[level.cell].blocks.empty())
        level.row.cells.resize(level.cell);
    if (!level.row.cells.empty()) {
        // The row takes the definition in force at its depth; later rowDef edits copy it rather
        // than change it.
        level.row.def = sharedRowDef(depth);
        level.table->rows.push_back(std::move(level.row));
    }
    level.row = RtfContent::Row();
    level.cell = 0;
}

void RtfTableStack::openTo(int depth) {
    while (int(m_levels.size()) < depth) m_levels.emplace_back();
}

// Deeper levels are finished innermost first, and each table lands in the current cell of the
// level then on top; a table with no rows is dropped.
void RtfTableStack::closeAbove(int depth) {
    while (int(m_levels.size()) > depth) {
        Level level = std::move(m_levels.back());
        m_levels.pop_back();
        // A row without \row at its end still counts.
        if (!level.row.cells.empty()) {
            // The depth of the popped level is the remaining size plus one.
            level.row.def = sharedRowDef(int(m_levels.size()) + 1);
            level.table->rows.push_back(std::move(level.row));
        }
        if (level.table->rows.empty())
            continue;
        Block block;
        block.table = std::move(level.table);
        if (m_levels.empty())
            m_emit(std::move(block));
        else
            currentCell(m_levels.back()).blocks.push_back(std::move(block));
    }
}
