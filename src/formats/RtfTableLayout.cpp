/*
 * Builds the grid for a parsed RTF table in two passes. spansOf turns each row's written cells and
 * their \cellx definitions into left and right edges, joining \clmrg cells into the span before
 * them. Of then collects the distinct edges of all rows as column boundaries, or falls back to
 * cell index when there are too many. Each span is placed on the free columns of its row, and a
 * \clvmrg span extends the placement above it. The taken matrix and the per-column open placements
 * carry state from one row to the next.
 */
#include "formats/RtfTableLayout.h"

#include <algorithm>

namespace {

using RtfContent::CellDef;
using RtfContent::Row;
using RtfContent::Table;

// A cell as placed on one row, before the grid exists: its edges in twips.
struct Span {
    // right is always greater than left. cell is the first row cell of the span, and joined holds
    // the later cells merged into it.
    int left = 0, right = 0;
    int cell = 0;
    std::vector<int> joined;
    bool verticalFirst = false, verticalNext = false;
};

// The width in twips given to a written cell that has no definition in its row.
constexpr int kDefaultCellWidth = 1440;

// The cells of one row with their edges; \clmrg cells joined to the cell before.
std::vector<Span> spansOf(const Row& row) {
    std::vector<Span> spans;
    // Only the cells that were written count: a definition alone cannot make a row wide.
    const std::vector<CellDef>& defs = row.def->cells;
    const int count = int(row.cells.size());
    int edge = row.def->left;
    // Cells beyond four times kMaxColumns are left out of the row.
    for (int i = 0; i < count && i < RtfTableLayout::kMaxColumns * 4; ++i) {
        const CellDef def = i < int(defs.size()) ? defs[i] : CellDef{};
        int right = i < int(defs.size()) ? def.right : edge + kDefaultCellWidth;
        // Edges that go backwards or repeat are moved to one twip past the previous edge, so every
        // span has a positive width: definitions 1000 then 800 from a left of 0 give 0–1000 and
        // 1000–1001.
        right = std::max(right, edge + 1);
        // A \clmrg on the first cell has nothing to join, so it starts a span of its own.
        if (def.mergeNext && !spans.empty()) {
            spans.back().right = right;
            spans.back().joined.push_back(i);
        } else {
            Span span;
            span.left = edge;
            span.right = right;
            span.cell = i;
            span.verticalFirst = def.verticalMergeFirst;
            span.verticalNext = def.verticalMergeNext;
            spans.push_back(span);
        }
        edge = right;
    }
    return spans;
}

// The position of an edge among the sorted, distinct edges, which is the grid column that starts
// there.
int indexOf(const std::vector<int>& edges, int edge) {
    return int(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
}

}  // namespace

RtfTableLayout RtfTableLayout::Of(const Table& table) {
    RtfTableLayout layout;
    std::vector<std::vector<Span>> rows;
    std::vector<int> edges;
    size_t cellCount = 0;
    int widest = 0;
    for (const Row& row : table.rows) {
        rows.push_back(spansOf(row));
        for (const Span& span : rows.back()) {
            edges.push_back(span.left);
            edges.push_back(span.right);
        }
        cellCount += rows.back().size();
        widest = std::max(widest, int(rows.back().size()));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // By edges, the grid has one column between each pair of neighbouring edges. Otherwise each
    // span takes the column of its index, and the row's last span fills the rest.
    const bool byEdges = edges.size() >= 2 && int(edges.size()) - 1 <= kMaxColumns;
    layout.columns = byEdges ? int(edges.size()) - 1 : std::min(widest, kMaxColumns);
    // Gives up, with columns 0 and no placements, when there are no cells or when the grid would
    // exceed 8 positions per cell plus 4096: 100 one-cell rows over 64 columns give 6400
    // positions, more than the 4896 allowed.
    if (layout.columns < 1 || layout.columns * rows.size() > cellCount * 8 + 4096) {
        layout.columns = 0;
        return layout;
    }
    if (byEdges)
        for (size_t i = 1; i < edges.size(); ++i)
            layout.columnWidths.push_back(edges[i] - edges[i - 1]);

    // The placement that a \clvmrg cell below may join, per column (-1: none).
    std::vector<int> openAbove(layout.columns, -1);
    std::vector<std::vector<bool>> taken(rows.size(), std::vector<bool>(layout.columns, false));
    for (int r = 0; r < int(rows.size()); ++r) {
        std::vector<int> openHere(layout.columns, -1);
        const std::vector<Span>& spans = rows[r];
        for (int i = 0; i < int(spans.size()); ++i) {
            const Span& span = spans[i];
            int column = byEdges ? indexOf(edges, span.left) : i;
            int end = byEdges ? indexOf(edges, span.right) : i + 1;
            if (!byEdges && i == int(spans.size()) - 1)
                end = layout.columns;
            column = std::min(column, layout.columns - 1);
            end = std::clamp(end, column + 1, layout.columns);
            while (column < end && taken[r][column]) ++column;
            if (column >= end)
                continue;  // covered by a cell above: nothing left of this one
            const int owner = openAbove[column];
            // A \clvmrg span joins the placement open in its first column only when that placement
            // starts there, ends within this span and has all its columns free in this row.
            // Otherwise the span is placed as a cell of its own.
            if (span.verticalNext && owner >= 0) {
                Placement& above = layout.placements[owner];
                bool fits = above.column == column && above.column + above.columnSpan <= end;
                for (int c = above.column; fits && c < above.column + above.columnSpan; ++c)
                    fits = !taken[r][c];
                if (fits) {
                    // The joined cell's text is kept through joinedCells, and its columns are
                    // taken and stay open for the next row.
                    ++above.rowSpan;
                    above.joinedCells.emplace_back(r, span.cell);
                    for (int joined : span.joined) above.joinedCells.emplace_back(r, joined);
                    for (int c = above.column; c < above.column + above.columnSpan; ++c) {
                        taken[r][c] = true;
                        openHere[c] = owner;
                    }
                    continue;
                }
            }
            // A new placement stops at the first column already taken, so it never overlaps a
            // vertical merge.
            int stop = column;
            while (stop < end && !taken[r][stop]) ++stop;
            Placement placement;
            placement.row = r;
            placement.column = column;
            placement.columnSpan = stop - column;
            placement.cell = span.cell;
            for (int joined : span.joined) placement.joinedCells.emplace_back(r, joined);
            layout.placements.push_back(placement);
            for (int c = column; c < stop; ++c) {
                taken[r][c] = true;
                // Only a span that starts a vertical merge leaves its columns open for the row
                // below.
                openHere[c] = span.verticalFirst ? int(layout.placements.size()) - 1 : -1;
            }
        }
        // Openness lasts one row, so a merge continues only while each following row joins it.
        openAbove = openHere;
    }
    return layout;
}
