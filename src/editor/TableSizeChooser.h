#pragma once

#include <QWidget>

// A grid of cells to choose the size of a new table with the mouse (or the arrow keys): the
// cells up to the pointer light up, the grid grows as the pointer nears its edge, and a click
// chooses that many rows and columns.
class TableSizeChooser final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellSize = 18;
    static constexpr int kMaxRows = 15;
    static constexpr int kMaxColumns = 10;

    explicit TableSizeChooser(QWidget* parent = nullptr);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // The grid's cells shown now.
    int shownRows() const { return m_shownRows; }
    int shownColumns() const { return m_shownColumns; }
    // The middle of a grid cell (0-based), in widget coordinates.
    QPoint cellCenter(int row, int column) const;
    QSize sizeHint() const override;

signals:
    void sizeChosen(int rows, int columns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void highlight(int rows, int columns);
    int captionHeight() const;
    void resizeMenu();

    int m_rows = 0;
    int m_columns = 0;
    int m_shownRows = 5;
    int m_shownColumns = 5;
};
