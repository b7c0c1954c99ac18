/*
 * Turns a QTextTable's layout into RTF row definitions. The constructor resolves the table width
 * and each column's constraint to twips and adds them up into right edges. WriteRow then emits one
 * \trowd definition for a row and uses those edges for each cell's \cellx and \clwWidth. Merges
 * come from each cell's span, borders and shading from the cell or else the table, and padding
 * only where the cell sets its own. Colours go through RtfTables::color, and a result of 0 writes
 * no colour control.
 */
#include "formats/RtfTableGrid.h"

#include <QTextTable>

#include "formats/RtfFormats.h"
#include "formats/RtfOutput.h"
#include "formats/RtfTables.h"

namespace {

// Applied both to the share of the variable columns and to every final column width: three
// variable columns in 300 twips get max(180, 100) = 180 each.
constexpr int kMinColumn = 180;  // twips; narrower columns are unusable in word processors

// Ties a cell side's RTF border word to the three format properties that hold that side's width,
// style and brush.
struct Side {
    const char* control;
    QTextFormat::Property width;
    QTextFormat::Property style;
    QTextFormat::Property brush;
};

// Kept in top, left, bottom, right order, which is the order in which writeCell emits the sides of
// each cell.
constexpr Side kSides[] = {
    {"clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
     QTextFormat::TableCellTopBorderBrush},
    {"clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
     QTextFormat::TableCellLeftBorderBrush},
    {"clbrdrb", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
     QTextFormat::TableCellBottomBorderBrush},
    {"clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
     QTextFormat::TableCellRightBorderBrush},
};

// Maps a Qt border style to its RTF border word; solid, and any style without a word of its own,
// becomes \brdrs.
const char* borderStyleOf(int style) {
    switch (style) {
        case QTextFrameFormat::BorderStyle_Dotted:
            return "brdrdot";
        case QTextFrameFormat::BorderStyle_Dashed:
            return "brdrdash";
        case QTextFrameFormat::BorderStyle_Double:
            return "brdrdb";
        case QTextFrameFormat::BorderStyle_DotDash:
            return "brdrdashd";
        case QTextFrameFormat::BorderStyle_DotDotDash:
            return "brdrdashdd";
        case QTextFrameFormat::BorderStyle_Groove:
            return "brdrengrave";
        case QTextFrameFormat::BorderStyle_Ridge:
            return "brdremboss";
        case QTextFrameFormat::BorderStyle_Inset:
            return "brdrinset";
        case QTextFrameFormat::BorderStyle_Outset:
            return "brdroutset";
        default:
            return "brdrs";
    }
}

// A side's border: the cell's own, else the table's.
void writeBorder(RtfOutput& out, RtfTables& tables, const QTextTableFormat& table,
                 const QTextTableCellFormat& cell, const Side& side) {
    const double width =
        cell.hasProperty(side.width) ? cell.doubleProperty(side.width) : table.border();
    const int style =
        cell.hasProperty(side.style) ? cell.intProperty(side.style) : int(table.borderStyle());
    // A side with no width, or with style None, writes nothing, not even its \clbrdr word.
    if (width <= 0 || style == QTextFrameFormat::BorderStyle_None)
        return;
    const QBrush brush =
        cell.hasProperty(side.brush) ? cell.brushProperty(side.brush) : table.borderBrush();
    out.control(side.control);
    out.control(borderStyleOf(style));
    // \brdrw is kept within 1..75 twips, whatever the width converts to.
    out.control("brdrw", qBound(1, RtfFormats::Twips(width), 75));
    // A NoBrush border passes an invalid QColor to tables.color; a result of 0 leaves \brdrcf out.
    if (const int color = tables.color(brush.style() == Qt::NoBrush ? QColor() : brush.color()))
        out.control("brdrcf", color);
}

// Each padding is written as its value in twips, followed by its \clpadf word with 3, the RTF unit
// for twips.
void writePadding(RtfOutput& out, const QTextTableCellFormat& cell) {
    // Only a cell's own padding; the row's default comes with \trpadd.
    const struct {
        QTextFormat::Property property;
        const char* pad;
        const char* unit;
    } sides[] = {{QTextFormat::TableCellLeftPadding, "clpadl", "clpadfl"},
                 {QTextFormat::TableCellTopPadding, "clpadt", "clpadft"},
                 {QTextFormat::TableCellRightPadding, "clpadr", "clpadfr"},
                 {QTextFormat::TableCellBottomPadding, "clpadb", "clpadfb"}};
    for (const auto& side : sides)
        if (cell.hasProperty(side.property)) {
            out.control(side.pad, RtfFormats::Twips(cell.doubleProperty(side.property)));
            out.control(side.unit, 3);
        }
}

// Only top, middle and bottom alignment are written; any other alignment leaves the RTF default in
// place.
void writeVerticalAlignment(RtfOutput& out, const QTextTableCellFormat& cell) {
    switch (cell.verticalAlignment()) {
        case QTextCharFormat::AlignTop:
            out.control("clvertalt");
            break;
        case QTextCharFormat::AlignMiddle:
            out.control("clvertalc");
            break;
        case QTextCharFormat::AlignBottom:
            out.control("clvertalb");
            break;
        default:
            break;
    }
}

// Writes the definition for one grid position. A merged cell is met once for each position it
// covers, and cellAt returns that same cell each time, so comparing its row and column with the
// position tells the first position from the covered ones.
void writeCell(RtfOutput& out, RtfTables& tables, const QTextTable* table, int row, int column,
               int width) {
    const QTextTableCell cell = table->cellAt(row, column);
    const QTextTableFormat tableFormat = table->format();
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    // For example, a cell at row 2 that spans 2 rows writes \clvmgf at row 2; at row 3 its row()
    // is 2 < 3, so it writes \clvmrg.
    if (cell.row() < row)
        out.control("clvmrg");
    else if (cell.rowSpan() > 1)
        out.control("clvmgf");
    if (cell.column() < column)
        out.control("clmrg");
    else if (cell.columnSpan() > 1)
        out.control("clmgf");
    writeVerticalAlignment(out, format);
    for (const Side& side : kSides) writeBorder(out, tables, tableFormat, format, side);
    // The cell's own background wins, otherwise the table's is used, so every cell of a shaded
    // table repeats \clcbpat.
    const QBrush shading =
        format.background().style() != Qt::NoBrush ? format.background() : tableFormat.background();
    if (shading.style() != Qt::NoBrush)
        if (const int color = tables.color(shading.color()))
            out.control("clcbpat", color);
    writePadding(out, format);
    // width is in twips: the distance between this column's two edges.
    out.control("clftsWidth", 3);
    out.control("clwWidth", width);
}

}  // namespace

// total is the table's width in twips. A fixed width is converted, a percentage is taken of
// available (50% of 9000 gives 4500), and any other width uses all of available.
RtfTableGrid::RtfTableGrid(const QTextTable* table, int available) {
    const QTextTableFormat format = table->format();
    const int columns = table->columns();
    const QTextLength tableWidth = format.width();
    int total = available;
    if (tableWidth.type() == QTextLength::FixedLength)
        total = RtfFormats::Twips(tableWidth.rawValue());
    else if (tableWidth.type() == QTextLength::PercentageLength)
        total = qRound(available * tableWidth.rawValue() / 100);
    QList<QTextLength> constraints = format.columnWidthConstraints();
    // Constraints that do not match the column count are replaced by default lengths, so every
    // column then counts as variable.
    if (constraints.size() != columns)
        constraints = QList<QTextLength>(columns);
    QList<int> widths(columns, 0);
    int taken = 0;
    int variable = 0;
    for (int column = 0; column < columns; ++column) {
        const QTextLength& length = constraints[column];
        if (length.type() == QTextLength::FixedLength)
            widths[column] = RtfFormats::Twips(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            widths[column] = qRound(total * length.rawValue() / 100);
        else
            ++variable;
        taken += widths[column];
    }
    // Variable columns share what the fixed and percentage columns leave: a total of 9000 with
    // 3000 taken and 2 variable columns gives 3000 each. A negative remainder still yields
    // kMinColumn.
    const int share = variable ? qMax(kMinColumn, (total - taken) / variable) : 0;
    // The edges add up from 0, so the last edge is the written table width, which can exceed total
    // once the minimums apply.
    m_edges.append(0);
    for (int column = 0; column < columns; ++column)
        m_edges.append(m_edges.last() + qMax(kMinColumn, widths[column] ? widths[column] : share));
}

// edges must hold columns + 1 entries, as RtfTableGrid::edges() gives.
void RtfTableGrid::WriteRow(RtfOutput& out, RtfTables& tables, const QTextTable* table, int row,
                            const QList<int>& edges) {
    const QTextTableFormat format = table->format();
    // The table's cell padding serves both as the gap \trgaph and as each side of the row's
    // default padding, \trpadd with unit 3 (twips).
    const int padding = RtfFormats::Twips(format.cellPadding());
    out.control("trowd");
    out.control("trgaph", padding);
    out.control("trleft", 0);
    if (format.alignment() & Qt::AlignHCenter)
        out.control("trqc");
    else if (format.alignment() & Qt::AlignRight)
        out.control("trqr");
    for (const auto& [pad, unit] : {std::pair{"trpaddl", "trpaddfl"},
                                    {"trpaddt", "trpaddft"},
                                    {"trpaddr", "trpaddfr"},
                                    {"trpaddb", "trpaddfb"}}) {
        out.control(pad, padding);
        out.control(unit, 3);
    }
    // Rows below headerRowCount are marked as header rows.
    if (row < format.headerRowCount())
        out.control("trhdr");
    if (format.background().style() != Qt::NoBrush)
        if (const int color = tables.color(format.background().color()))
            out.control("trcbpat", color);
    // Each \cellx follows its cell's definition words and gives that cell's right edge, in twips
    // from the table's left.
    for (int column = 0; column < table->columns(); ++column) {
        writeCell(out, tables, table, row, column, edges[column + 1] - edges[column]);
        out.control("cellx", edges[column + 1]);
    }
}
