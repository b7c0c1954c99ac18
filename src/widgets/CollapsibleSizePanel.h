#pragma once

#include <QWidget>

class QBoxLayout;

// A panel with a grooved size bar along one edge: dragging the bar resizes the panel, a click
// on the arrow in the bar's middle collapses the panel to just its bar, and another click
// restores the size it had.
class CollapsibleSizePanel : public QWidget {
    Q_OBJECT
public:
    // The edge of the panel the bar runs along: Right for a panel on the window's left,
    // Top for one at the bottom.
    enum class Edge { Right, Top };
    static constexpr int kBarThickness = 7;

    // extent: the panel's width (Right) or height (Top), bar included.
    CollapsibleSizePanel(Edge edge, int extent, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // The extent the panel has, or will get back when restored.
    int openExtent() const { return m_openExtent; }
    void setOpenExtent(int extent);

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

    QRect sizeBarRect() const;
    QRect hotSpotRect() const;

signals:
    void collapsedChanged(bool collapsed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyExtent();
    void handOverToNeighbour(int extent);
    int along(const QPoint& point) const;  // the coordinate that grows the panel
    int largestExtent() const;

    Edge m_edge;
    QBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    int m_openExtent;
    bool m_collapsed = false;
    bool m_resizing = false;
    int m_pressAlong = 0;
    int m_pressExtent = 0;
};
