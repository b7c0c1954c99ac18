/*
 * A grid widget for picking a new table's size. Pointer moves and arrow keys both go through
 * highlight, which clamps the chosen size, grows the visible grid to keep one spare row and column
 * in view, and repaints. Growing changes the fixed size, so a menu holding the widget is told to
 * resize too. A release with a size chosen, or Return or Enter, emits sizeChosen; leaving the
 * widget clears the choice.
 */
#include "editor/TableSizeChooser.h"

#include <QActionEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

#include "config/Translation.h"

namespace {

// Space around the grid and below its caption, in pixels.
constexpr int kMargin = 4;
// Rows and columns shown before the grid starts growing.
constexpr int kInitialCells = 5;

}  // namespace

TableSizeChooser::TableSizeChooser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tableSizeChooser"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

int TableSizeChooser::captionHeight() const {
    // One line of the widget's font plus a margin, under the grid.
    return fontMetrics().height() + kMargin;
}

QSize TableSizeChooser::sizeHint() const {
    return {2 * kMargin + m_shownColumns * kCellSize,
            2 * kMargin + m_shownRows * kCellSize + captionHeight()};
}

QPoint TableSizeChooser::cellCenter(int row, int column) const {
    // Example: row 1, column 2 with 18-pixel cells lies at (4 + 36 + 9, 4 + 18 + 9) = (49, 31).
    return {kMargin + column * kCellSize + kCellSize / 2,
            kMargin + row * kCellSize + kCellSize / 2};
}

void TableSizeChooser::highlight(int rows, int columns) {
    m_rows = qBound(0, rows, kMaxRows);
    m_columns = qBound(0, columns, kMaxColumns);
    // A size with zero rows or zero columns is no table, so both are cleared together.
    if (m_rows == 0 || m_columns == 0)
        m_rows = m_columns = 0;
    // One row and column more than chosen stay in view, so the grid grows with the pointer.
    const int shownRows = qBound(kInitialCells, m_rows + 1, kMaxRows);
    const int shownColumns = qBound(kInitialCells, m_columns + 1, kMaxColumns);
    if (shownRows != m_shownRows || shownColumns != m_shownColumns) {
        // The grid only grows: moving the pointer back keeps the larger grid, so the widget does
        // not shrink under it.
        m_shownRows = qMax(m_shownRows, shownRows);
        m_shownColumns = qMax(m_shownColumns, shownColumns);
        setFixedSize(sizeHint());
        updateGeometry();
        resizeMenu();
    }
    update();
}

void TableSizeChooser::resizeMenu() {
    // A menu sizes itself to its items when told one of them changed.
    auto* menu = qobject_cast<QMenu*>(parentWidget());
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        auto* holder = qobject_cast<QWidgetAction*>(action);
        // Only the action holding this chooser is reported as changed.
        if (holder && holder->defaultWidget() == this) {
            QActionEvent changed(QEvent::ActionChanged, holder);
            QCoreApplication::sendEvent(menu, &changed);
        }
    }
}

void TableSizeChooser::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.base());
    for (int r = 0; r < m_shownRows; ++r)
        for (int c = 0; c < m_shownColumns; ++c) {
            // Each cell is inset one pixel on every side, leaving a two-pixel gap between
            // neighbours.
            const QRect cell(kMargin + c * kCellSize + 1, kMargin + r * kCellSize + 1,
                             kCellSize - 2, kCellSize - 2);
            const bool chosen = r < m_rows && c < m_columns;
            painter.fillRect(cell, chosen ? colors.highlight() : colors.base());
            painter.setPen(colors.color(QPalette::Mid));
            // Shrunk by one because a one-pixel outline drawn on the rectangle reaches a pixel
            // past its right and bottom edges.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    painter.setPen(colors.color(QPalette::Text));
    const QRect caption(kMargin, kMargin + m_shownRows * kCellSize, width() - 2 * kMargin,
                        captionHeight());
    // Without a size chosen, letting go closes the grid: the caption says so.
    const QString size = m_rows > 0 ? QStringLiteral("%1 x %2").arg(m_rows).arg(m_columns)
                                    : ReadTranslation(QStringLiteral("btn_Cancel"));
    painter.drawText(caption, Qt::AlignCenter, size);
}

void TableSizeChooser::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint() - QPoint(kMargin, kMargin);
    // The pointer in the top or left margin chooses nothing.
    if (at.x() < 0 || at.y() < 0)
        return highlight(0, 0);
    // Integer division gives the 0-based cell and adding one makes it a count: x 40 gives 40 / 18
    // + 1 = 3 columns. Positions past the grid are bounded by highlight.
    highlight(at.y() / kCellSize + 1, at.x() / kCellSize + 1);
}

void TableSizeChooser::mouseReleaseEvent(QMouseEvent* event) {
    // The release position decides, so a release without an earlier move still counts.
    mouseMoveEvent(event);
    if (m_rows > 0 && m_columns > 0)
        emit sizeChosen(m_rows, m_columns);
}

void TableSizeChooser::keyPressEvent(QKeyEvent* event) {
    // Keys start from one cell when nothing is lit, so the first arrow press lights at least one.
    const int rows = qMax(1, m_rows);
    const int columns = qMax(1, m_columns);
    switch (event->key()) {
        case Qt::Key_Left:
            return highlight(rows, qMax(1, columns - 1));
        case Qt::Key_Right:
            return highlight(rows, columns + 1);
        case Qt::Key_Up:
            return highlight(qMax(1, rows - 1), columns);
        case Qt::Key_Down:
            return highlight(rows + 1, columns);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // m_rows alone is checked because highlight clears rows and columns together.
            if (m_rows > 0)
                emit sizeChosen(m_rows, m_columns);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void TableSizeChooser::leaveEvent(QEvent* event) {
    // Clearing the choice makes the caption offer cancelling again.
    highlight(0, 0);
    QWidget::leaveEvent(event);
}
