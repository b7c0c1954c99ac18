/*
 * Edits the table under a text cursor. Construction finds the rectangle of grid cells that the
 * selection covers, widened until no merged cell sticks out of it, and keeps it in m_cells. Each
 * operation then reads that rectangle to insert, delete, select, merge or split cells, or to
 * change cell formats and borders. Every change runs inside an EditStep, so it is one undo step
 * and IsChanging() holds while it lasts. Operations that remove cells or build a new table clear
 * m_cells and move the caret, so later calls on the same editor do nothing.
 */
#include "editor/TableEditor.h"

#include <QSet>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

namespace {

// QTextCursor::currentTable gives the innermost table around the position, or null outside any
// table.
QTextTable* innermostTableAt(QTextDocument* doc, int position) {
    QTextCursor cursor(doc);
    cursor.setPosition(position);
    return cursor.currentTable();
}

// An empty cell holds only its one empty paragraph, so its first and last positions coincide.
bool isEmpty(const QTextTableCell& cell) {
    return cell.firstPosition() == cell.lastPosition();
}

// Sizes of count groups sharing total as evenly as possible, the larger ones first.
QList<int> shares(int total, int count) {
    QList<int> sizes;
    // Example: total 7 over count 3 gives 7/3 = 2 each, and the first 7%3 = 1 group one more: [3,
    // 2, 2].
    for (int i = 0; i < count; ++i) sizes.append(total / count + (i < total % count ? 1 : 0));
    return sizes;
}

struct SideProperties {
    QTextFormat::Property width;
    QTextFormat::Property style;
    QTextFormat::Property brush;
};

// BottomSide and any value not listed fall to the default branch.
SideProperties propertiesOf(TableEditor::Side side) {
    switch (side) {
        case TableEditor::LeftSide:
            return {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                    QTextFormat::TableCellLeftBorderBrush};
        case TableEditor::RightSide:
            return {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
                    QTextFormat::TableCellRightBorderBrush};
        case TableEditor::TopSide:
            return {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                    QTextFormat::TableCellTopBorderBrush};
        default:
            return {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                    QTextFormat::TableCellBottomBorderBrush};
    }
}

// Counts the EditStep objects alive. Steps nested inside another (as in mergeAndSplit) keep it
// above zero until the outermost one ends.
int changing = 0;

// One undo step. While it lasts, TableEditor::IsChanging() holds: Qt tells of the first undo
// step in the middle of a table change, when the table's cell grid must not be read yet.
class EditStep {
public:
    explicit EditStep(const QTextCursor& cursor) : m_cursor(cursor) {
        ++changing;
        m_cursor.beginEditBlock();
    }
    // The count drops before the edit block closes, so anything Qt reports when the outermost
    // block ends already sees IsChanging() false.
    ~EditStep() {
        --changing;
        m_cursor.endEditBlock();
    }
    Q_DISABLE_COPY_MOVE(EditStep)

private:
    QTextCursor m_cursor;
};

// Order in which setBorders visits the sides; each value is also tested as a bit of its sides
// mask.
constexpr TableEditor::Side kSides[] = {TableEditor::LeftSide, TableEditor::RightSide,
                                        TableEditor::TopSide, TableEditor::BottomSide};

}  // namespace

// During another change the grid may be half built, so no cells are taken and every operation
// finds m_cells.table null and does nothing.
TableEditor::TableEditor(const QTextCursor& cursor) : m_cursor(cursor) {
    if (!IsChanging())
        findCells();
}

bool TableEditor::IsChanging() {
    return changing > 0;
}

// Example: anchor in single cell (1,2) and caret in single cell (3,0) give row 1, column 0, rows
// max(2,4)-1 = 3 and columns max(3,1)-0 = 3.
void TableEditor::findCells() {
    QTextDocument* doc = m_cursor.document();
    if (!doc)
        return;
    // The raw anchor, not Qt's adjusted selection: a selection from a nested table out into
    // its outer table must not turn into a selection of outer cells.
    QTextTable* table = innermostTableAt(doc, m_cursor.position());
    // Both ends must lie in the same innermost table, otherwise no cells are chosen.
    if (!table || innermostTableAt(doc, m_cursor.anchor()) != table)
        return;
    const QTextTableCell first = table->cellAt(m_cursor.anchor());
    const QTextTableCell last = table->cellAt(m_cursor.position());
    if (!first.isValid() || !last.isValid())
        return;
    m_cells.table = table;
    m_cells.row = qMin(first.row(), last.row());
    m_cells.column = qMin(first.column(), last.column());
    // The spans make a merged end cell count with its whole area.
    m_cells.rows = qMax(first.row() + first.rowSpan(), last.row() + last.rowSpan()) - m_cells.row;
    m_cells.columns = qMax(first.column() + first.columnSpan(), last.column() + last.columnSpan()) -
                      m_cells.column;
    widenOverMergedCells();
}

// Repeats whole passes until one adds nothing, because a widening can take in further merged
// cells. cellAt(r, c) on a covered position returns the merged cell with its own top-left row and
// column. Example: row 0, columns 0-1, where cell (0,1) spans two rows, grows to rows 0-1, and the
// next pass checks row 1.
void TableEditor::widenOverMergedCells() {
    for (bool widened = true; widened;) {
        widened = false;
        for (int r = m_cells.row; r < m_cells.row + m_cells.rows; ++r) {
            for (int c = m_cells.column; c < m_cells.column + m_cells.columns; ++c) {
                const QTextTableCell cell = m_cells.table->cellAt(r, c);
                const int top = qMin(m_cells.row, cell.row());
                const int left = qMin(m_cells.column, cell.column());
                const int bottom = qMax(m_cells.row + m_cells.rows, cell.row() + cell.rowSpan());
                const int right =
                    qMax(m_cells.column + m_cells.columns, cell.column() + cell.columnSpan());
                if (top != m_cells.row || left != m_cells.column ||
                    bottom != m_cells.row + m_cells.rows ||
                    right != m_cells.column + m_cells.columns) {
                    // The rectangle only grows, so the running loops read the new bounds and go
                    // on.
                    m_cells = {m_cells.table, top, left, bottom - top, right - left};
                    widened = true;
                }
            }
        }
    }
}

QTextTableCell TableEditor::caretCell() const {
    return m_cells.table ? m_cells.table->cellAt(m_cursor.position()) : QTextTableCell();
}

// Needs two distinct cells; a merged cell counts once.
bool TableEditor::canMerge() const {
    return m_cells.table && selectedCells().size() > 1;
}

bool TableEditor::canSplit() const {
    return m_cells.table && selectedCells().size() == 1;
}

// A single selected cell spanning more than one grid position; after widening the rectangle is
// exactly that cell's area.
bool TableEditor::isMergedCell() const {
    return canSplit() && (m_cells.rows > 1 || m_cells.columns > 1);
}

// Each cell is listed once, at its own top-left position, row by row; positions covered by a
// merged cell return a cell whose row or column differ and are skipped.
QList<QTextTableCell> TableEditor::selectedCells() const {
    QList<QTextTableCell> cells;
    if (!m_cells.table)
        return cells;
    for (int r = m_cells.row; r < m_cells.row + m_cells.rows; ++r)
        for (int c = m_cells.column; c < m_cells.column + m_cells.columns; ++c) {
            const QTextTableCell cell = m_cells.table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                cells.append(cell);
        }
    return cells;
}

// Drops any selection; an invalid cell leaves the cursor where it is.
void TableEditor::placeCaret(const QTextTableCell& cell) {
    if (cell.isValid())
        m_cursor = cell.firstCursorPosition();
}

// A collapsed one-pixel solid dark grey border with padding 4. With fit the table takes the full
// width, and a positive columnWidth fixes each of the columns to it; zero or less leaves widths to
// the layout.
QTextTableFormat TableEditor::NewTableFormat(int columns, bool fit, int columnWidth) {
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(Qt::darkGray));
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    if (fit)
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    if (columnWidth > 0)
        format.setColumnWidthConstraints(
            QList<QTextLength>(columns, QTextLength(QTextLength::FixedLength, columnWidth)));
    return format;
}

// Inserts at the end of the selection, so selected text is kept, not replaced. Fewer than one row
// or column makes no edit and returns null.
QTextTable* TableEditor::insertTable(int rows, int columns, const QTextTableFormat& format) {
    if (rows < 1 || columns < 1)
        return nullptr;
    QTextCursor edit(m_cursor);
    edit.setPosition(edit.selectionEnd());
    QTextTable* table = nullptr;
    {
        const EditStep step(edit);
        table = edit.insertTable(rows, columns, format);
    }
    // The found rectangle belongs to no table the new one relates to, so it is dropped.
    m_cells = {};
    placeCaret(table->cellAt(0, 0));
    return table;
}

void TableEditor::insertRows(bool below) {
    if (!m_cells.table)
        return;
    const EditStep step(m_cursor);
    // Inserts as many rows as are selected, before the first or after the last. Example: rows 2-3
    // with below give insertRows(4, 2).
    m_cells.table->insertRows(m_cells.row + (below ? m_cells.rows : 0), m_cells.rows);
}

void TableEditor::insertColumns(bool right) {
    if (!m_cells.table)
        return;
    const EditStep step(m_cursor);
    m_cells.table->insertColumns(m_cells.column + (right ? m_cells.columns : 0), m_cells.columns);
}

// Removing all rows removes the whole table instead.
void TableEditor::deleteRows() {
    QTextTable* table = m_cells.table;
    if (!table)
        return;
    if (m_cells.rows >= table->rows())
        return deleteTable();
    {
        const EditStep step(m_cursor);
        table->removeRows(m_cells.row, m_cells.rows);
    }
    // The caret goes to the row that took the first removed row's place, or to the last row.
    // Example: 5 rows, rows 3-4 removed, leaves 3 rows and the caret in row min(3, 2) = 2.
    placeCaret(table->cellAt(qMin(m_cells.row, table->rows() - 1), m_cells.column));
    m_cells = {};
}

void TableEditor::deleteColumns() {
    QTextTable* table = m_cells.table;
    if (!table)
        return;
    if (m_cells.columns >= table->columns())
        return deleteTable();
    {
        const EditStep step(m_cursor);
        table->removeColumns(m_cells.column, m_cells.columns);
    }
    placeCaret(table->cellAt(m_cells.row, qMin(m_cells.column, table->columns() - 1)));
    m_cells = {};
}

// Removes the table's whole frame; the cursor is left where the table was.
void TableEditor::deleteTable() {
    if (!m_cells.table)
        return;
    // The table's frame reaches from the marker before its first cell to the one after its
    // last cell.
    QTextCursor edit(m_cursor.document());
    edit.setPosition(m_cells.table->firstPosition() - 1);
    edit.setPosition(m_cells.table->lastPosition() + 1, QTextCursor::KeepAnchor);
    {
        const EditStep step(edit);
        edit.removeSelectedText();
    }
    m_cursor = edit;
    m_cells = {};
}

// Cursor ends in two cells of one table make Qt select the rectangle of cells between them. A
// rectangle that is one, possibly merged, cell is selected as its text instead.
void TableEditor::selectCells() {
    if (!m_cells.table)
        return;
    const QTextTableCell first = m_cells.table->cellAt(m_cells.row, m_cells.column);
    const QTextTableCell last =
        m_cells.table->cellAt(m_cells.row + m_cells.rows - 1, m_cells.column + m_cells.columns - 1);
    if (first == last) {
        m_cursor.setPosition(first.firstPosition());
        m_cursor.setPosition(first.lastPosition(), QTextCursor::KeepAnchor);
        return;
    }
    m_cursor.setPosition(first.firstPosition());
    m_cursor.setPosition(last.firstPosition(), QTextCursor::KeepAnchor);
}

void TableEditor::selectRows() {
    if (!m_cells.table)
        return;
    // Widening a full-width row band can pull in more rows, where merged cells reach past it.
    m_cells.column = 0;
    m_cells.columns = m_cells.table->columns();
    widenOverMergedCells();
    selectCells();
}

void TableEditor::selectColumns() {
    if (!m_cells.table)
        return;
    m_cells.row = 0;
    m_cells.rows = m_cells.table->rows();
    widenOverMergedCells();
    selectCells();
}

void TableEditor::selectTable() {
    if (!m_cells.table)
        return;
    m_cells = {m_cells.table, 0, 0, m_cells.table->rows(), m_cells.table->columns()};
    selectCells();
}

// Cuts the text of from and appends it to into, after a new paragraph when into already has text.
// An empty source moves nothing.
void TableEditor::moveContentInto(const QTextTableCell& from, const QTextTableCell& into) {
    if (isEmpty(from))
        return;
    QTextCursor source(m_cursor.document());
    source.setPosition(from.firstPosition());
    source.setPosition(from.lastPosition(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment content = source.selection();
    source.removeSelectedText();
    QTextCursor target(m_cursor.document());
    target.setPosition(into.lastPosition());
    if (!isEmpty(into))
        target.insertBlock();
    target.insertFragment(content);
}

// Returns false for fewer than two cells. Afterwards m_cells is the merged cell itself, which
// splitCell relies on in mergeAndSplit.
bool TableEditor::mergeCells() {
    if (!canMerge())
        return false;
    const QList<QTextTableCell> cells = selectedCells();
    {
        const EditStep step(m_cursor);
        // Qt would join the texts of a row into one paragraph: each cell's paragraphs move into the
        // first cell first, so every one stays a paragraph of its own.
        for (qsizetype i = 1; i < cells.size(); ++i) moveContentInto(cells.at(i), cells.first());
        m_cells.table->mergeCells(m_cells.row, m_cells.column, m_cells.rows, m_cells.columns);
    }
    placeCaret(m_cells.table->cellAt(m_cells.row, m_cells.column));
    return true;
}

// Splitting to 1 x 1 turns every grid position of the merged cell back into its own cell.
bool TableEditor::splitToOriginal() {
    if (!isMergedCell())
        return false;
    {
        const EditStep step(m_cursor);
        m_cells.table->splitCell(m_cells.row, m_cells.column, 1, 1);
    }
    placeCaret(m_cells.table->cellAt(m_cells.row, m_cells.column));
    return true;
}

// In rows outside the selection, the cell ending just before the new columns is merged over them,
// so those rows keep their look. The done set, keyed by firstPosition, stops a cell spanning
// several rows from being widened twice. Example: after 3, added 2, and a cell over columns 1-2
// becomes columnSpan 4.
void TableEditor::growColumns(int after, int added) {
    QTextTable* table = m_cells.table;
    table->insertColumns(after, added);
    // Cells of the other rows ending where the new columns start reach over them; those
    // crossing that place were widened by Qt already.
    QSet<int> done;
    for (int r = 0; r < table->rows(); ++r) {
        // Selected rows are skipped: their area is split anyway.
        if (r >= m_cells.row && r < m_cells.row + m_cells.rows)
            continue;
        const QTextTableCell cell = table->cellAt(r, after - 1);
        if (done.contains(cell.firstPosition()) || cell.column() + cell.columnSpan() != after)
            continue;
        done.insert(cell.firstPosition());
        table->mergeCells(cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan() + added);
    }
}

// The row counterpart of growColumns: cells of other columns ending at after are merged down over
// the new rows.
void TableEditor::growRows(int after, int added) {
    QTextTable* table = m_cells.table;
    table->insertRows(after, added);
    QSet<int> done;
    for (int c = 0; c < table->columns(); ++c) {
        if (c >= m_cells.column && c < m_cells.column + m_cells.columns)
            continue;
        const QTextTableCell cell = table->cellAt(after - 1, c);
        if (done.contains(cell.firstPosition()) || cell.row() + cell.rowSpan() != after)
            continue;
        done.insert(cell.firstPosition());
        table->mergeCells(cell.row(), cell.column(), cell.rowSpan() + added, cell.columnSpan());
    }
}

// Splits the one selected cell into rows x columns pieces. Grid lines are added only when more
// pieces are wanted than the cell spans. Example: a cell over 3 columns split into 2 columns gets
// shares(3, 2) = [2, 1], so the first piece is merged over 2 positions.
bool TableEditor::splitCell(int rows, int columns) {
    if (!canSplit() || rows < 1 || columns < 1)
        return false;
    QTextTable* table = m_cells.table;
    const int row = m_cells.row;
    const int column = m_cells.column;
    {
        const EditStep step(m_cursor);
        if (columns > m_cells.columns) {
            growColumns(column + m_cells.columns, columns - m_cells.columns);
            m_cells.columns = columns;
        }
        if (rows > m_cells.rows) {
            growRows(row + m_cells.rows, rows - m_cells.rows);
            m_cells.rows = rows;
        }
        // The cell's area is now a grid of single cells at least rows x columns big: each new cell
        // takes an even share of it.
        table->splitCell(row, column, 1, 1);
        const QList<int> heights = shares(m_cells.rows, rows);
        const QList<int> widths = shares(m_cells.columns, columns);
        // r and c advance by each share, so each piece starts where the last ended; only pieces
        // over more than one position are merged.
        for (int r = row, i = 0; i < rows; r += heights.at(i++))
            for (int c = column, j = 0; j < columns; c += widths.at(j++))
                if (heights.at(i) > 1 || widths.at(j) > 1)
                    table->mergeCells(r, c, heights.at(i), widths.at(j));
    }
    placeCaret(table->cellAt(row, column));
    return true;
}

// Both changes form one undo step. When mergeCells fails, splitCell is not called.
bool TableEditor::mergeAndSplit(int rows, int columns) {
    if (!canMerge() || rows < 1 || columns < 1)
        return false;
    const EditStep step(m_cursor);
    return mergeCells() && splitCell(rows, columns);
}

// Applies change to each selected cell's format, all in one undo step.
void TableEditor::changeCells(const std::function<void(QTextTableCellFormat&)>& change) {
    if (!m_cells.table)
        return;
    const EditStep step(m_cursor);
    for (QTextTableCell& cell : selectedCells()) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        change(format);
        cell.setFormat(format);
    }
}

void TableEditor::setVerticalAlignment(QTextCharFormat::VerticalAlignment alignment) {
    changeCells([alignment](QTextTableCellFormat& format) {
        // The default leaves no trace, as in a cell never aligned.
        if (alignment == QTextCharFormat::AlignNormal)
            format.clearProperty(QTextFormat::TextVerticalAlignment);
        else
            format.setVerticalAlignment(alignment);
    });
}

// Width 1 and solid style show the side, width 0 and no style hide it. Showing adds a brush only
// when the cell has none: the table's border brush, or dark grey when the table has no brush.
// Hiding keeps any brush.
void TableEditor::setSide(const QTextTableCell& cell, Side side, bool visible) const {
    QTextTableCell target = cell;
    QTextTableCellFormat format = target.format().toTableCellFormat();
    const SideProperties property = propertiesOf(side);
    format.setProperty(property.width, visible ? 1.0 : 0.0);
    format.setProperty(property.style, int(visible ? QTextFrameFormat::BorderStyle_Solid
                                                   : QTextFrameFormat::BorderStyle_None));
    if (visible && !format.hasProperty(property.brush)) {
        const QBrush tableBrush = m_cells.table->format().borderBrush();
        format.setProperty(property.brush,
                           tableBrush.style() == Qt::NoBrush ? QBrush(Qt::darkGray) : tableBrush);
    }
    target.setFormat(format);
}

// sides is a mask of Side values. Each chosen side is also set on the facing side of every
// neighbour along it, so the two cells agree on the shared edge.
void TableEditor::setBorders(int sides, bool visible) {
    QTextTable* table = m_cells.table;
    if (!table)
        return;
    const EditStep step(m_cursor);
    for (const QTextTableCell& cell : selectedCells()) {
        for (Side side : kSides) {
            if (!(sides & side))
                continue;
            setSide(cell, side, visible);
            // The neighbour across this edge, along the cell's whole side.
            const bool vertical = side == LeftSide || side == RightSide;
            const int span = vertical ? cell.rowSpan() : cell.columnSpan();
            for (int i = 0; i < span; ++i) {
                // Example: LeftSide of cell (1,1) with rowSpan 2 reaches neighbours (1,0) and
                // (2,0), which get RightSide.
                const int r = side == TopSide      ? cell.row() - 1
                              : side == BottomSide ? cell.row() + cell.rowSpan()
                                                   : cell.row() + i;
                const int c = side == LeftSide    ? cell.column() - 1
                              : side == RightSide ? cell.column() + cell.columnSpan()
                                                  : cell.column() + i;
                const QTextTableCell neighbour = table->cellAt(r, c);
                // Positions outside the table give an invalid cell and are skipped.
                if (!neighbour.isValid())
                    continue;
                const Side opposite = side == LeftSide    ? RightSide
                                      : side == RightSide ? LeftSide
                                      : side == TopSide   ? BottomSide
                                                          : TopSide;
                setSide(neighbour, opposite, visible);
            }
        }
    }
}

// A side's own cell properties win; without them the table's border width and style apply.
// Example: a table border of 1 solid shows an unset side, and setSide with false makes it hidden
// through width 0.
bool TableEditor::BorderVisible(const QTextTable* table, const QTextTableCell& cell, Side side) {
    const QTextFormat format = cell.format();
    const QTextTableFormat tableFormat = table->format();
    const SideProperties property = propertiesOf(side);
    const double width = format.hasProperty(property.width) ? format.doubleProperty(property.width)
                                                            : tableFormat.border();
    const int style = format.hasProperty(property.style) ? format.intProperty(property.style)
                                                         : int(tableFormat.borderStyle());
    return width > 0 && style != QTextFrameFormat::BorderStyle_None;
}
