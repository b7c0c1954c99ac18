/*
 * Collects, for every table in the editor's document, the cell sides that show no border, and
 * paints them as grey dotted lines over the viewport. The constructor ties document edits and
 * layout updates to layoutChanged, which only marks the cached lines stale and schedules a
 * repaint. The next paintEvent asks gridLines, which rebuilds the cache by walking every frame
 * from the root, nested tables included, and measuring each cell from the layout of its
 * paragraphs. Lines are kept in document coordinates and shifted by the scroll bars when painted,
 * so scrolling never invalidates them.
 */
#include "editor/TableGridOverlay.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>

#include "editor/TableEditor.h"

namespace {

// The cell's own padding on that side when it sets one, else the table's cell padding passed in.
double paddingOf(const QTextTableCellFormat& cell, QTextFormat::Property side, double table) {
    return cell.hasProperty(side) ? cell.doubleProperty(side) : table;
}

// Where a cell's content lies: from the layouts of its first and last paragraphs (Qt keeps the
// cell rectangles themselves to itself).
QRectF contentRect(const QTextTableCell& cell, QAbstractTextDocumentLayout& layout) {
    QTextDocument* doc = layout.document();
    const QTextBlock first = doc->findBlock(cell.firstPosition());
    const QTextBlock last = doc->findBlock(cell.lastPosition());
    const QRectF firstRect = layout.blockBoundingRect(first);
    const QTextLayout* lines = first.layout();
    // A paragraph not laid out yet has no lines to measure, so its block rectangle is all there
    // is.
    if (!lines || lines->lineCount() == 0)
        return firstRect;
    // The origin of the cell's content: the block's place less its lines' place within it.
    const QPointF origin = firstRect.topLeft() - lines->boundingRect().topLeft() -
                           QPointF(lines->position().x(), lines->position().y());
    const QTextLine line = lines->lineAt(0);
    // Width runs from the content's left edge to the end of the first line, plus the paragraph's
    // right margin: line x 0, width 80 and margin 2 give 82.
    const double width = line.x() + line.width() + first.blockFormat().rightMargin();
    const double bottom =
        layout.blockBoundingRect(last).bottom() + last.blockFormat().bottomMargin();
    // Height reaches down to the last paragraph's bottom margin, and is never negative.
    return QRectF(origin.x(), origin.y(), width, qMax(0.0, bottom - origin.y()));
}

}  // namespace

// contentsChanged covers edits; the layout's update signal covers re-layouts that change no text.
TableGridOverlay::TableGridOverlay(QTextEdit& editor)
    : EditorOverlay(editor, QStringLiteral("tableGridOverlay")) {
    connect(editor.document(), &QTextDocument::contentsChanged, this,
            &TableGridOverlay::layoutChanged);
    connect(editor.document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            &TableGridOverlay::layoutChanged);
}

void TableGridOverlay::layoutChanged() {
    // Only marks the lines stale; the rebuild waits for the next paint, however many changes
    // arrive before it.
    m_linesValid = false;
    update();
}

QList<QLineF> TableGridOverlay::gridLines() const {
    // m_lines and m_linesValid are mutable so this const getter can fill its cache.
    if (!m_linesValid) {
        m_lines.clear();
        addFrame(m_editor.document()->rootFrame(), m_lines);
        m_linesValid = true;
    }
    return m_lines;
}

void TableGridOverlay::addFrame(QTextFrame* frame, QList<QLineF>& lines) const {
    // Tables are frames, and so are tables inside their cells: recursion goes into every child,
    // table or not, so nested tables are found too.
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            addTable(table, lines);
        addFrame(child, lines);
    }
}

void TableGridOverlay::addTable(QTextTable* table, QList<QLineF>& lines) const {
    QAbstractTextDocumentLayout& layout = *m_editor.document()->documentLayout();
    const QTextTableFormat format = table->format();
    // With a visible table border, the table's outer edge already shows a line, so outer cell
    // sides there get no dotted one.
    const bool tableBorder =
        format.border() > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None;
    const int rows = table->rows();
    const int columns = table->columns();
    // Column and row edges: the outermost cell edges found along each; a cell spanning only
    // that column or row, the tallest one in its row, meets them exactly.
    QList<double> left(columns, 1e12), right(columns, -1e12), top(rows, 1e12), bottom(rows, -1e12);
    QList<QTextTableCell> cells;
    QList<QRectF> rects;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns a merged cell at every position it covers; only its top-left position
            // is handled, so each cell is measured once.
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            const double padding = format.cellPadding();
            // The content rectangle widened by the cell's padding on each side stands for the
            // cell's box.
            QRectF rect =
                contentRect(cell, layout)
                    .adjusted(-paddingOf(cellFormat, QTextFormat::TableCellLeftPadding, padding),
                              -paddingOf(cellFormat, QTextFormat::TableCellTopPadding, padding),
                              paddingOf(cellFormat, QTextFormat::TableCellRightPadding, padding),
                              paddingOf(cellFormat, QTextFormat::TableCellBottomPadding, padding));
            // left and top come from the cell's first column and row, right and bottom from its
            // last: a cell over columns 1 to 2 sets left[1] and right[2].
            const int lastColumn = c + cell.columnSpan() - 1;
            const int lastRow = r + cell.rowSpan() - 1;
            left[c] = qMin(left[c], rect.left());
            right[lastColumn] = qMax(right[lastColumn], rect.right());
            top[r] = qMin(top[r], rect.top());
            bottom[lastRow] = qMax(bottom[lastRow], rect.bottom());
            cells.append(cell);
            rects.append(rect);
        }
    // A row whose cells all sit lower (aligned to the middle or bottom) starts where the row
    // above ends.
    const double gap = format.borderCollapse() ? 0.0 : 2 * format.border() + format.cellSpacing();
    // Example: row 0 ends at 40 and gap is 4; row 1 measured at 60 because its text is
    // middle-aligned now starts at 44.
    for (int r = 1; r < rows; ++r)
        if (bottom[r - 1] > -1e12)
            top[r] = qMin(top[r], bottom[r - 1] + gap);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QTextTableCell& cell = cells.at(i);
        const int lastColumn = cell.column() + cell.columnSpan() - 1;
        const int lastRow = cell.row() + cell.rowSpan() - 1;
        const QRectF& own = rects.at(i);
        // A column or row in which no cell starts or ends (every cell spans over it) falls back to
        // this cell's own measured edge.
        const QPointF topLeft(left[cell.column()] < 1e12 ? left[cell.column()] : own.left(),
                              top[cell.row()] < 1e12 ? top[cell.row()] : own.top());
        const QPointF bottomRight(right[lastColumn] > -1e12 ? right[lastColumn] : own.right(),
                                  bottom[lastRow] > -1e12 ? bottom[lastRow] : own.bottom());
        const QRectF rect(topLeft, bottomRight);
        // A side gets a dotted line only when the cell shows no border there and, on the table's
        // outer edge, the table shows none either.
        const auto add = [&](TableEditor::Side side, bool outer, const QLineF& line) {
            if (!TableEditor::BorderVisible(table, cell, side) && !(outer && tableBorder))
                lines.append(line);
        };
        add(TableEditor::LeftSide, cell.column() == 0, {rect.topLeft(), rect.bottomLeft()});
        add(TableEditor::RightSide, lastColumn == columns - 1,
            {rect.topRight(), rect.bottomRight()});
        add(TableEditor::TopSide, cell.row() == 0, {rect.topLeft(), rect.topRight()});
        add(TableEditor::BottomSide, lastRow == rows - 1, {rect.bottomLeft(), rect.bottomRight()});
    }
}

void TableGridOverlay::paintEvent(QPaintEvent*) {
    const QList<QLineF> lines = gridLines();
    if (lines.isEmpty())
        return;
    QPainter painter(this);
    // Shifting by the scroll values turns document coordinates into viewport coordinates.
    painter.translate(-m_editor.horizontalScrollBar()->value(),
                      -m_editor.verticalScrollBar()->value());
    painter.setPen(QPen(QColor(Qt::gray), 1, Qt::DotLine));
    painter.drawLines(lines);
}
