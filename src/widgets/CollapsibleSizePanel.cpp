/*
 * Sizes a panel that holds one content widget beside a size bar, using a box layout whose margin
 * on the bar's edge is as thick as the bar, so content never covers it. The panel fixes its own
 * width or height: m_openExtent while open, the bar's thickness alone while collapsed. A press on
 * the bar's central hot spot toggles collapse, and a press elsewhere on an open bar starts a drag
 * that rewrites m_openExtent from the pointer's travel. Every size change goes through
 * applyExtent, which also moves the difference to the neighbour when the parent is a QSplitter.
 * Painting draws the groove and an arrow whose direction follows the collapsed state.
 */
#include "widgets/CollapsibleSizePanel.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <algorithm>

namespace {

// Length of the clickable hot spot along the bar; across the bar it is as thick as the bar,
// centred on it.
constexpr int kHotSpotLength = 40;
constexpr int kSmallestContent = 20;  // a resized panel keeps this much room for its content
// The arrow is 6 px across its base and reaches 1.5 px on each side of the hot spot's centre along
// its pointing axis.
constexpr int kArrowHalf = 3;

}  // namespace

CollapsibleSizePanel::CollapsibleSizePanel(Edge edge, int extent, QWidget* parent)
    : QWidget(parent), m_edge(edge), m_openExtent(extent) {
    // A Right bar sits beside the content, so items run left to right; a Top bar sits above it, so
    // they run top to bottom.
    m_layout = new QBoxLayout(
        edge == Edge::Right ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    if (edge == Edge::Right)
        m_layout->setContentsMargins(0, 0, kBarThickness, 0);
    else
        m_layout->setContentsMargins(0, kBarThickness, 0, 0);
    m_layout->setSpacing(0);
    setMouseTracking(true);
    applyExtent();
}

void CollapsibleSizePanel::setContent(QWidget* content) {
    if (m_content)
        m_layout->removeWidget(m_content);
    m_content = content;
    m_layout->addWidget(content);
    // Content set while the panel is collapsed stays hidden until the panel is restored.
    content->setVisible(!m_collapsed);
}

void CollapsibleSizePanel::setOpenExtent(int extent) {
    // The lower bound keeps the bar plus the smallest content: with a bar of 7 and content of 20,
    // asking for 10 gives 27.
    m_openExtent = std::max(extent, kBarThickness + kSmallestContent);
    applyExtent();
}

void CollapsibleSizePanel::setCollapsed(bool collapsed) {
    // Returning early keeps collapsedChanged from firing when nothing changed.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    if (m_content)
        m_content->setVisible(!collapsed);
    applyExtent();
    emit collapsedChanged(collapsed);
}

// The panel sizes itself; the layout around it gives the rest to its neighbours.
void CollapsibleSizePanel::applyExtent() {
    const int extent = m_collapsed ? kBarThickness : m_openExtent;
    if (m_edge == Edge::Right)
        setFixedWidth(extent);
    else
        setFixedHeight(extent);
    handOverToNeighbour(extent);
    update();
}

// A splitter keeps the sizes it gave out when one widget shrinks, leaving the room empty: the
// widget beyond the bar takes what the panel gives up, or gives what it takes.
void CollapsibleSizePanel::handOverToNeighbour(int extent) {
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (!splitter)
        return;
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(this);
    const int neighbour = m_edge == Edge::Right ? index + 1 : index - 1;
    if (index < 0 || neighbour < 0 || neighbour >= sizes.size() || sizes[index] == 0)
        return;  // not laid out yet: the splitter divides the room when it first shows
    // Example: sizes {200, 500} with a Right panel at index 0 collapsing to 7: the neighbour gets
    // 500 + 200 - 7 = 693 and the panel 7; the neighbour never goes below 0.
    sizes[neighbour] = std::max(sizes[neighbour] + sizes[index] - extent, 0);
    sizes[index] = extent;
    splitter->setSizes(sizes);
}

QRect CollapsibleSizePanel::sizeBarRect() const {
    return m_edge == Edge::Right ? QRect(width() - kBarThickness, 0, kBarThickness, height())
                                 : QRect(0, 0, width(), kBarThickness);
}

QRect CollapsibleSizePanel::hotSpotRect() const {
    const QRect bar = sizeBarRect();
    QRect spot = m_edge == Edge::Right ? QRect(0, 0, kBarThickness, kHotSpotLength)
                                       : QRect(0, 0, kHotSpotLength, kBarThickness);
    // Centred on the bar, so the hot spot follows the bar wherever the panel's size puts it.
    spot.moveCenter(bar.center());
    return spot;
}

int CollapsibleSizePanel::along(const QPoint& point) const {
    const QPoint global = mapToGlobal(point);
    // A Top panel grows as the pointer moves up, hence the negated y; global coordinates keep the
    // value steady while the panel itself moves or resizes under the pointer.
    return m_edge == Edge::Right ? global.x() : -global.y();
}

int CollapsibleSizePanel::largestExtent() const {
    const QWidget* parent = parentWidget();
    if (!parent)
        return QWIDGETSIZE_MAX;
    // The parent's room minus the smallest content for the rest, never below the smallest open
    // panel; without a parent there is no upper bound.
    const int room = m_edge == Edge::Right ? parent->width() : parent->height();
    return std::max(room - kSmallestContent, kBarThickness + kSmallestContent);
}

void CollapsibleSizePanel::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !sizeBarRect().contains(point))
        return;
    // The hot spot lies inside the bar and is tested first, so a click there toggles in either
    // state, while a collapsed bar cannot be dragged.
    if (hotSpotRect().contains(point)) {
        setCollapsed(!m_collapsed);
        return;
    }
    if (m_collapsed)
        return;
    m_resizing = true;
    m_pressAlong = along(point);
    // Each move measures from this press point and extent, so the size follows the pointer's total
    // travel rather than adding up per event.
    m_pressExtent = m_openExtent;
}

void CollapsibleSizePanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_resizing) {
        // Example: pressed at x 300 with an extent of 200, the pointer at x 340 asks for 240,
        // which is then clamped between 27 and largestExtent.
        const int wanted = m_pressExtent + along(point) - m_pressAlong;
        m_openExtent = std::clamp(wanted, kBarThickness + kSmallestContent,
                                  std::max(largestExtent(), kBarThickness + kSmallestContent));
        applyExtent();
        return;
    }
    // Over the hot spot the cursor is a pointing hand even when collapsed; the split cursor shows
    // only where an open bar can be dragged.
    const bool onBar = sizeBarRect().contains(point) && !m_collapsed;
    if (hotSpotRect().contains(point))
        setCursor(Qt::PointingHandCursor);
    else if (onBar)
        setCursor(m_edge == Edge::Right ? Qt::SplitHCursor : Qt::SplitVCursor);
    else
        unsetCursor();
}

void CollapsibleSizePanel::mouseReleaseEvent(QMouseEvent*) {
    // Any button's release ends a resize.
    m_resizing = false;
}

// A grooved bar with an arrow in its middle pointing the way a click moves the edge.
void CollapsibleSizePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bar = sizeBarRect();
    painter.fillRect(bar, palette().button());
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QPoint mid = bar.center();
    if (m_edge == Edge::Right) {
        painter.setPen(dark);
        painter.drawLine(mid.x() - 1, bar.top() + 2, mid.x() - 1, bar.bottom() - 2);
        painter.setPen(light);
        painter.drawLine(mid.x(), bar.top() + 2, mid.x(), bar.bottom() - 2);
    } else {
        painter.setPen(dark);
        painter.drawLine(bar.left() + 2, mid.y() - 1, bar.right() - 2, mid.y() - 1);
        painter.setPen(light);
        painter.drawLine(bar.left() + 2, mid.y(), bar.right() - 2, mid.y());
    }
    const QRect spot = hotSpotRect();
    painter.fillRect(spot, palette().button());
    painter.setPen(dark);
    painter.drawRect(spot.adjusted(0, 0, -1, -1));
    // Open: the arrow points to collapse; collapsed: to restore.
    const bool shrinkWay = !m_collapsed;
    const QPointF c = QRectF(spot).center();
    QPolygonF arrow;
    if (m_edge == Edge::Right) {
        // For Right, dir -1 puts the tip left of centre while open, the way the edge moves when
        // collapsing; collapsed, it points right.
        const double dir = shrinkWay ? -1 : 1;
        arrow << QPointF(c.x() + dir * kArrowHalf / 2.0, c.y())
              << QPointF(c.x() - dir * kArrowHalf / 2.0, c.y() - kArrowHalf)
              << QPointF(c.x() - dir * kArrowHalf / 2.0, c.y() + kArrowHalf);
    } else {
        // For Top, y grows downward, so dir 1 puts the tip below centre while open, the way a top
        // edge moves when the panel collapses.
        const double dir = shrinkWay ? 1 : -1;
        arrow << QPointF(c.x(), c.y() + dir * kArrowHalf / 2.0)
              << QPointF(c.x() - kArrowHalf, c.y() - dir * kArrowHalf / 2.0)
              << QPointF(c.x() + kArrowHalf, c.y() - dir * kArrowHalf / 2.0);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette().color(QPalette::ButtonText));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(arrow);
}
