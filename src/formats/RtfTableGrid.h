#pragma once

#include <QList>

class QTextTable;
class RtfOutput;
class RtfTables;

// The columns of a table in RTF: where each ends (\cellx, twips from the table's left edge),
// and the row definitions (\trowd) with each cell's merge, borders, shading and alignment.
class RtfTableGrid {
public:
    // available: the width in twips a table of relative or automatic width fills.
    RtfTableGrid(const QTextTable* table, int available);

    // columns + 1 edges, the first 0.
    const QList<int>& edges() const { return m_edges; }
    int width(int column, int span) const { return m_edges[column + span] - m_edges[column]; }

    // \trowd ... \cellx for row: merged cells are written per column, the first \clmgf
    // (\clvmgf) and the others \clmrg (\clvmrg).
    static void WriteRow(RtfOutput& out, RtfTables& tables, const QTextTable* table, int row,
                         const QList<int>& edges);

private:
    QList<int> m_edges;
};
