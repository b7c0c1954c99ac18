#pragma once

#include <functional>
#include <vector>

#include "formats/RtfContent.h"

// The tables being read, one per nesting level (\itap): paragraphs go into the current cell of
// the level they name, \cell and \row (\nestcell, \nestrow) move on, and a paragraph of a lower
// level closes the tables above it. A closed table goes into the cell that holds it, or, at
// the outermost level, out through the emit function, as does every paragraph outside tables.
class RtfTableStack {
public:
    using Emit = std::function<void(RtfContent::Block&&)>;

    // Deeper levels are read as the deepest: Qt lays nested tables out in a time that grows
    // steeply with their depth.
    static constexpr int kMaxDepth = 10;
    // Cells of a row beyond this go into its last cell.
    static constexpr int kMaxCellsPerRow = 256;

    explicit RtfTableStack(Emit out) : m_emit(std::move(out)) {}

    void addParagraph(RtfContent::Paragraph&& paragraph, int depth);
    void endCell(int depth);
    void endRow(int depth);
    // Closes every open table.
    void finish() { closeAbove(0); }

    // The row definition being read for a level (1 for the outermost table).
    RtfContent::RowDef& rowDef(int depth);
    void resetRowDef(int depth);

private:
    struct Level {
        std::unique_ptr<RtfContent::Table> table = std::make_unique<RtfContent::Table>();
        RtfContent::Row row;
        int cell = 0;
    };

    static int ClampDepth(int depth) { return qBound(0, depth, kMaxDepth); }
    void openTo(int depth);
    void closeAbove(int depth);
    RtfContent::Cell& currentCell(Level& level);
    // The definition rows of a level share, without copying it.
    std::shared_ptr<const RtfContent::RowDef> sharedRowDef(int depth);

    Emit m_emit;
    std::vector<Level> m_levels;  // [0] is depth 1
    std::vector<std::shared_ptr<RtfContent::RowDef>> m_rowDefs;
};
