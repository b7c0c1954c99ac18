#pragma once

#include <utility>
#include <vector>

#include "formats/RtfContent.h"

// Places the cells of an RTF table on a grid. RTF gives each row its own cell edges (\cellx),
// so a cell that spans columns may show only in its width: the grid's columns are the distinct
// edges of all rows, and each cell spans the columns between its edges. \clmrg cells join the
// cell before them, \clvmrg cells the cell above.
struct RtfTableLayout {
    struct Placement {
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        int cell = 0;  // index into the row's cells
        // Cells merged into this one (row and cell index), in order; their text is kept.
        std::vector<std::pair<int, int>> joinedCells;
    };

    // Widths of the columns in twips; empty when the edges gave no usable grid.
    std::vector<int> columnWidths;
    int columns = 0;
    std::vector<Placement> placements;

    // Limits: a table wider than this is laid out by cell index, and one whose grid would be far
    // larger than its cells is not laid out at all (rows and columns 0), so hostile edges cannot
    // make a huge table.
    static constexpr int kMaxColumns = 64;

    static RtfTableLayout Of(const RtfContent::Table& table);
};
