/*
 * Draws a page scale above a QTextEdit with the caret paragraph's indents and tab stops, and lets
 * the user drag them to change the selected paragraphs. followCaret rebuilds the cached
 * m_paragraph from the caret's block whenever the caret, the content, the layout, the viewport or
 * the page layout changes, and paintEvent draws from that cache. A left press picks a part, each
 * move clamps the drag position, and release hands it to finishDrag, which merges a block format
 * into each block EditorFormatter::forEachSelectedBlock visits. Positions are document units
 * measured from the paragraph's text area; unitsPerCm stretches the page's text width in
 * centimetres onto that area.
 */
#include "editor/Ruler.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "config/Translation.h"
#include "config/ui/PlainTextGuard.h"
#include "editor/EditorFormatter.h"

namespace {

// Fixed height in pixels, reported by both size hints; the marker bands below all fit inside it.
constexpr int kHeight = 26;
constexpr int kHalfMarker = 4;  // half the width of a marker, and its grab distance
// Margins on each side, in millimetres, of the page the ruler assumes until setPageLayout gives
// another.
constexpr double kMarginMm = 25.4;
// followCaret sets the editor's tab distance to this many centimetres, and paintMarkers draws
// these default stops when the paragraph has none of its own.
constexpr double kDefaultTabCm = 1.27;
constexpr double kNarrowestLineCm = 0.5;  // the least room indents leave for the text
// In document units, like tab positions: tabNear treats stops less than half a unit apart as the
// same stop.
constexpr double kSamePosition = 0.5;     // tab stops closer than this are one
// Measured in pixels above or below the widget's rectangle, so only leaving the ruler vertically
// drops a tab.
constexpr int kDropDistance = 10;         // a tab dragged this far off the ruler goes away

// Vertical bands of the markers: the first-line marker hangs from the top, the hanging and
// right markers stand on the box band, the left box sits at the bottom.
constexpr int kFirstLineTop = 0, kFirstLineBottom = 7;
// The hanging band ends where the box band begins, so partAt splits them at kBoxTop and the
// hanging triangle sits on the box.
constexpr int kHangingTop = 11, kHangingBottom = 18;
constexpr int kBoxTop = 18, kBoxBottom = 25;
constexpr int kTabTop = 14, kTabBottom = 22;

// The distance from a frame's outer edge to its content on one side, margin plus border plus
// padding; a margin of 4, border of 1 and padding of 2 give 7.
double frameEdge(const QTextFrameFormat& format, bool left) {
    return (left ? format.leftMargin() : format.rightMargin()) + format.border() + format.padding();
}

// The tip is at y tip and the base is at y base, 2 * kHalfMarker wide; a tip below its base makes
// the triangle point down, as the first-line marker does.
QPolygonF triangle(double x, int tip, int base) {
    return QPolygonF(
        {QPointF(x, tip), QPointF(x - kHalfMarker, base), QPointF(x + kHalfMarker, base)});
}

// Keeps stops in ascending position, so an index into m_paragraph.tabs also indexes its copy in
// paintMarkers.
void sortTabs(QList<QTextOption::Tab>& tabs) {
    std::sort(tabs.begin(), tabs.end(), [](const QTextOption::Tab& a, const QTextOption::Tab& b) {
        return a.position < b.position;
    });
}

int tabNear(const QList<QTextOption::Tab>& tabs, double position) {
    for (int i = 0; i < tabs.size(); ++i)
        if (std::abs(tabs[i].position - position) < kSamePosition)
            return i;
    return -1;
}

}  // namespace

// The page defaults to A4 portrait with kMarginMm on every side.
Ruler::Ruler(QTextEdit& editor, QWidget* parent)
    : QWidget(parent),
      m_editor(editor),
      m_viewport(editor.viewport()),
      m_page(QPageSize(QPageSize::A4), QPageLayout::Portrait,
             QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter) {
    setObjectName(QStringLiteral("Ruler1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    connect(&m_editor, &QTextEdit::cursorPositionChanged, this, &Ruler::followCaret);
    connect(m_editor.document(), &QTextDocument::contentsChanged, this, &Ruler::followCaret);
    connect(m_editor.document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, &Ruler::followCaret);
    // Horizontal scrolling changes only viewportLeft, not the paragraph, so a repaint is enough.
    connect(m_editor.horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    // A resized viewport rewraps the text and a moved one shifts the scale, so eventFilter
    // refreshes on both.
    m_editor.viewport()->installEventFilter(this);
    followCaret();
}

void Ruler::setPageLayout(const QPageLayout& layout) {
    m_page = layout;
    followCaret();
}

double Ruler::pageTextWidthCm() const {
    const QRectF paper = m_page.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = m_page.margins(QPageLayout::Millimeter);
    // A page 200 mm wide with 20 mm margins gives 16 cm; at least 1 mm, so unitsPerCm never
    // divides by zero.
    return std::max(1.0, paper.width() - margins.left() - margins.right()) / 10.0;
}

double Ruler::rootAreaWidth() const {
    const QTextDocument* doc = m_editor.document();
    // A text width of zero or less means the document wraps to the viewport, so the viewport's
    // width stands in.
    const double width = doc->textWidth() > 0 ? doc->textWidth() : m_editor.viewport()->width();
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    return std::max(1.0, width - frameEdge(root, true) - frameEdge(root, false));
}

double Ruler::unitsPerCm() const {
    // The scale fits the editor rather than the real paper: a text area of 800 units on a 16 cm
    // page gives 50 units per centimetre.
    return rootAreaWidth() / pageTextWidthCm();
}

double Ruler::viewportLeft() const {
    // Where document x 0 falls on the ruler, in ruler coordinates, moved left by the horizontal
    // scroll.
    return mapFromGlobal(m_editor.viewport()->mapToGlobal(QPoint(0, 0))).x() -
           m_editor.horizontalScrollBar()->value();
}

double Ruler::xOfIndent(double indent) const {
    // Maps an indent to a ruler x; indentAtX is its inverse.
    return viewportLeft() + m_paragraph.areaLeft + indent;
}

double Ruler::indentAtX(double x) const {
    return x - viewportLeft() - m_paragraph.areaLeft;
}

// The paragraph's text area is found from its laid-out lines, so paragraphs in table cells
// get their cell's edges.
Ruler::Paragraph Ruler::paragraphAt(const QTextBlock& block) const {
    Paragraph paragraph;
    const QTextBlockFormat format = block.blockFormat();
    paragraph.left = format.leftMargin();
    paragraph.firstLine = format.textIndent();
    paragraph.right = format.rightMargin();
    paragraph.tabs = format.tabPositions();
    sortTabs(paragraph.tabs);
    const QTextLayout* layout = block.layout();
    if (layout && layout->lineCount() > 0) {
        // The block's bounding rectangle starts at its text area, margins not included; a list
        // item's text starts further in by its list's indent, which the area then leaves out.
        const QTextLine line = layout->lineAt(0);
        // With a left margin of 20, an indent of 10 and a first line starting at x 70, the list
        // indent is 40; a line starting further left counts as none.
        const double listIndent = std::max(0.0, line.x() - (paragraph.left + paragraph.firstLine));
        paragraph.areaLeft =
            m_editor.document()->documentLayout()->blockBoundingRect(block).x() + listIndent;
        // Without wrapping the lines have no right edge to measure, so the root frame's width
        // stands in; otherwise, with line x 70, list indent 40, width 500 and right margin 30, the
        // area is 560 wide.
        paragraph.areaWidth = m_editor.lineWrapMode() == QTextEdit::NoWrap
                                  ? rootAreaWidth() - listIndent
                                  : line.x() - listIndent + line.width() + paragraph.right;
    } else {
        // A block not laid out yet has no lines, so the root frame's content area stands in.
        paragraph.areaLeft = frameEdge(m_editor.document()->rootFrame()->frameFormat(), true);
        paragraph.areaWidth = rootAreaWidth();
    }
    return paragraph;
}

void Ruler::followCaret() {
    // During a drag m_paragraph stays as it was at the press, because the drag's origin and
    // m_dragTab refer to it; mouseReleaseEvent refreshes once the drag is over.
    if (m_dragPart != Part::None)
        return;
    // Tabs without stops of their own fall on the ruler's default stops.
    m_editor.setTabStopDistance(kDefaultTabCm * unitsPerCm());
    m_paragraph = paragraphAt(m_editor.textCursor().block());
    update();
}

bool Ruler::editable() const {
    // A read-only editor, or one without TextEditable interaction, shows its markers greyed and
    // ignores presses.
    return !m_editor.isReadOnly() && (m_editor.textInteractionFlags() & Qt::TextEditable);
}

int Ruler::tabAt(double x) const {
    for (int i = 0; i < m_paragraph.tabs.size(); ++i)
        if (std::abs(xOfIndent(tabOrigin() + m_paragraph.tabs[i].position) - x) <= kHalfMarker)
            return i;
    return -1;
}

Ruler::Part Ruler::partAt(const QPoint& point) const {
    const auto near = [&](double indent) {
        return std::abs(xOfIndent(indent) - point.x()) <= kHalfMarker;
    };
    const int y = point.y();
    const Paragraph& p = m_paragraph;
    // Earlier tests win where markers overlap, so the left markers beat the right one; the
    // first-line band reaches 2 pixels below its triangle to make it easier to grab.
    if (y >= kFirstLineTop && y < kFirstLineBottom + 2 && near(p.left + p.firstLine))
        return Part::FirstLine;
    if (y >= kHangingTop && y < kBoxTop && near(p.left))
        return Part::Hanging;
    if (y >= kBoxTop && y <= kBoxBottom && near(p.left))
        return Part::LeftBox;
    if (y >= kHangingTop && y <= kBoxBottom && near(p.areaWidth - p.right))
        return Part::Right;
    if (y >= kFirstLineBottom && tabAt(point.x()) >= 0)
        return Part::Tab;
    return Part::None;
}

// Hanging and LeftBox both sit at the left margin; mousePressEvent takes a tab's origin from the
// tab itself.
double Ruler::markerPosition(Part part) const {
    const Paragraph& p = m_paragraph;
    switch (part) {
        case Part::FirstLine:
            return p.left + p.firstLine;
        case Part::Right:
            return p.areaWidth - p.right;
        default:
            return p.left;
    }
}

double Ruler::tabOrigin() const {
    return m_paragraph.left + m_paragraph.firstLine;
}

int Ruler::markerY(Part part) const {
    switch (part) {
        case Part::FirstLine:
            return (kFirstLineTop + kFirstLineBottom) / 2;
        case Part::Hanging:
        case Part::Right:
            return (kHangingTop + kHangingBottom) / 2;
        case Part::LeftBox:
            return (kBoxTop + kBoxBottom) / 2;
        default:
            return (kTabTop + kTabBottom) / 2;
    }
}

QString Ruler::hintAt(const QPoint& point) const {
    switch (partAt(point)) {
        case Part::FirstLine:
            return ReadTranslation(QStringLiteral("HintIndentFirst"));
        case Part::Hanging:
            return ReadTranslation(QStringLiteral("HintIndentHanging"));
        case Part::LeftBox:
            return ReadTranslation(QStringLiteral("HintIndentLeft"));
        case Part::Right:
            return ReadTranslation(QStringLiteral("HintIndentRight"));
        case Part::Tab: {
            // partAt found a tab at this x by the same test, so tabAt is not -1 here.
            const bool right = m_paragraph.tabs[tabAt(point.x())].type == QTextOption::RightTab;
            return ReadTranslation(right ? QStringLiteral("HintTabRight")
                                         : QStringLiteral("HintTabLeft"));
        }
        default:
            return {};
    }
}

QSize Ruler::sizeHint() const {
    return {400, kHeight};
}

QSize Ruler::minimumSizeHint() const {
    return {50, kHeight};
}

bool Ruler::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = hintAt(help->pos());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainTextGuard::PlainToolTip(hint), this);
        // Handled here so no default tooltip appears; an empty hint hides a tooltip still showing.
        return true;
    }
    return QWidget::event(event);
}

bool Ruler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followCaret();
    return QWidget::eventFilter(watched, event);
}

void Ruler::mousePressEvent(QMouseEvent* event) {
    // A refused press leaves m_dragPart at None, so later moves and the release do nothing.
    if (event->button() != Qt::LeftButton || !editable())
        return;
    const QPoint point = event->position().toPoint();
    const Paragraph& p = m_paragraph;
    m_dragPart = partAt(point);
    m_dragTab = m_dragPart == Part::Tab ? tabAt(point.x()) : -1;
    switch (m_dragPart) {
        case Part::FirstLine:
        case Part::Hanging:
        case Part::LeftBox:
        case Part::Right:
            m_dragOrigin = markerPosition(m_dragPart);
            break;
        case Part::Tab:
            m_dragOrigin = p.tabs[m_dragTab].position;
            break;
        case Part::None: {
            // A press on the text area's scale starts a new left tab stop there.
            const double at = indentAtX(point.x()) - tabOrigin();
            if (point.y() < kFirstLineBottom || at < 0 || at > p.areaWidth - tabOrigin())
                return;
            m_dragPart = Part::NewTab;
            m_dragOrigin = at;
            break;
        }
        case Part::NewTab:
            break;
    }
    // Every drag starts at its origin with no movement and no drop.
    m_dragPosition = m_dragOrigin;
    m_pressX = point.x();
    m_dragMoved = m_dragOff = false;
    update();
}

void Ruler::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragPart == Part::None)
        return;
    const QPoint point = event->position().toPoint();
    const Paragraph& p = m_paragraph;
    // The least room indents must leave for text, in document units.
    const double narrowest = kNarrowestLineCm * unitsPerCm();
    const double textEnd = p.areaWidth - p.right - narrowest;
    double low = 0, high = p.areaWidth;
    switch (m_dragPart) {
        case Part::FirstLine:
        case Part::Hanging:
            high = textEnd;
            break;
        case Part::LeftBox:
            // With a hanging first line (firstLine -30) the left margin stays at least 30, so the
            // first line never starts before 0.
            low = std::max(0.0, -p.firstLine);
            high = textEnd - std::max(0.0, p.firstLine);
            break;
        case Part::Right:
            // The right marker stays the narrowest line's width past both the left margin and the
            // first line's start.
            low = std::max(p.left, p.left + p.firstLine) + narrowest;
            break;
        default:
            high = p.areaWidth - tabOrigin();
            break;
    }
    m_dragMoved = m_dragMoved || point.x() != m_pressX;
    // The clamp's upper bound is raised to low when the limits cross, since std::clamp needs low
    // at most high; from an origin of 100, a move of 25 pixels gives 125 before clamping.
    m_dragPosition = std::clamp(m_dragOrigin + (point.x() - m_pressX), low, std::max(low, high));
    const bool isTab = m_dragPart == Part::Tab || m_dragPart == Part::NewTab;
    // Only tabs can be dropped, by leaving the ruler grown by kDropDistance above and below.
    m_dragOff = isTab && !rect().adjusted(0, -kDropDistance, 0, kDropDistance).contains(point);
    update();
}

void Ruler::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragPart == Part::None || event->button() != Qt::LeftButton)
        return;
    // finishDrag reads m_dragPart, so the part is reset only afterwards; followCaret then rereads
    // the changed paragraph.
    finishDrag(m_dragPosition, m_dragOff);
    m_dragPart = Part::None;
    m_dragTab = -1;
    followCaret();
}

void Ruler::finishDrag(double position, bool dropped) {
    const Part part = m_dragPart;
    const double origin = m_dragOrigin;
    // A drag that never moved, or moved less than 0.01 units, counts as unchanged.
    const bool unchanged = !m_dragMoved || std::abs(position - origin) < 0.01;
    // A new tab dropped off the ruler adds nothing; an existing marker left unchanged does
    // nothing, but an existing tab dropped is removed even when unmoved.
    if (part == Part::NewTab ? dropped : (unchanged && !dropped))
        return;
    // Taken from the caret's paragraph and used for every selected block's right margin.
    const double areaWidth = m_paragraph.areaWidth;
    EditorFormatter(m_editor).forEachSelectedBlock(
        [&](QTextCursor& cursor, const QTextBlock& block) {
            const QTextBlockFormat now = block.blockFormat();
            QTextBlockFormat change;
            switch (part) {
                case Part::FirstLine:
                    // The indent is relative to each block's own left margin, so every block's
                    // first line starts at position.
                    change.setTextIndent(position - now.leftMargin());
                    break;
                case Part::Hanging:
                    // The first line stays where it is; the other lines follow the marker.
                    change.setLeftMargin(position);
                    // With a left margin of 20 and an indent of 30 (first line at 50), a drag to
                    // 40 gives margin 40 and indent 10, the first line still at 50.
                    change.setTextIndent(now.leftMargin() + now.textIndent() - position);
                    break;
                case Part::LeftBox:
                    change.setLeftMargin(position);
                    break;
                case Part::Right:
                    change.setRightMargin(areaWidth - position);
                    break;
                case Part::Tab:
                case Part::NewTab: {
                    QList<QTextOption::Tab> tabs = now.tabPositions();
                    QTextOption::Tab tab(position, QTextOption::LeftTab);
                    if (part == Part::Tab) {
                        // Each block's stop is found by the drag's origin; a block with no stop
                        // there is left unchanged.
                        const int index = tabNear(tabs, origin);
                        if (index < 0)
                            return;  // this paragraph has no such stop
                        tab = tabs.takeAt(index);
                        tab.position = position;
                    }
                    // A dropped stop was taken out and is not put back; a stop already near the
                    // new position absorbs the moved one.
                    if (!dropped && tabNear(tabs, position) < 0)
                        tabs.append(tab);
                    sortTabs(tabs);
                    change.setTabPositions(tabs);
                    break;
                }
                case Part::None:
                    return;
            }
            // Merging sets only the properties change holds, so each block keeps its other
            // formatting.
            cursor.mergeBlockFormat(change);
        });
}

void Ruler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    paintScale(painter);
    paintMarkers(painter);
}

// The page strip: grey margins, the white text area and a tick every quarter centimetre,
// numbered each centimetre from the left margin.
void Ruler::paintScale(QPainter& painter) const {
    const double perCm = unitsPerCm();
    const QMarginsF margins = m_page.margins(QPageLayout::Millimeter);
    const double origin =
        viewportLeft() + frameEdge(m_editor.document()->rootFrame()->frameFormat(), true);
    const double textEnd = origin + rootAreaWidth();
    const QRectF strip(0, 2, 0, height() - 4);
    // The strip starts zero wide, so each adjustment sets its left and right edges: here from the
    // left margin's width before origin up to origin.
    painter.fillRect(strip.adjusted(origin - margins.left() / 10.0 * perCm, 0, origin, 0),
                     palette().mid());
    painter.fillRect(strip.adjusted(textEnd, 0, textEnd + margins.right() / 10.0 * perCm, 0),
                     palette().mid());
    painter.fillRect(strip.adjusted(origin, 0, textEnd, 0), palette().base());

    QFont small = font();
    small.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.75));
    painter.setFont(small);
    painter.setPen(palette().color(QPalette::Text));
    const double middle = height() / 2.0;
    // Quarters count from the text area's left edge; 20 mm margins give quarters -8 to the text
    // width plus 2 cm, times 4.
    const int first = -int(std::floor(margins.left() / 10.0 * 4));
    const int last = int(std::ceil((pageTextWidthCm() + margins.right() / 10.0) * 4));
    for (int quarter = first; quarter <= last; ++quarter) {
        const double x = origin + quarter * perCm / 4;
        // Whole centimetres other than 0 get a number, counting up in both directions from the
        // margin; half centimetres get a 3-pixel tick, other quarters 1.5.
        if (quarter % 4 == 0 && quarter != 0) {
            painter.drawText(QRectF(x - 12, 0, 24, height()), Qt::AlignCenter,
                             QString::number(std::abs(quarter / 4)));
        } else {
            const double tick = quarter % 2 == 0 ? 3 : 1.5;
            painter.drawLine(QPointF(x, middle - tick), QPointF(x, middle + tick));
        }
    }
}

void Ruler::paintMarkers(QPainter& painter) const {
    // A copy, so showing the drag's landing place leaves the cached paragraph as it is.
    Paragraph p = m_paragraph;
    // The dragged marker shows where it will land.
    switch (m_dragPart) {
        case Part::FirstLine:
            p.firstLine = m_dragPosition - p.left;
            break;
        case Part::Hanging:
            // Does what finishDrag does for Hanging: the first line stays put while the left
            // margin moves.
            p.firstLine += p.left - m_dragPosition;
            p.left = m_dragPosition;
            break;
        case Part::LeftBox:
            p.left = m_dragPosition;
            break;
        case Part::Right:
            p.right = p.areaWidth - m_dragPosition;
            break;
        case Part::Tab:
            if (m_dragOff)
                p.tabs.removeAt(m_dragTab);
            else
                p.tabs[m_dragTab].position = m_dragPosition;
            break;
        case Part::NewTab:
            if (!m_dragOff)
                p.tabs.append(QTextOption::Tab(m_dragPosition, QTextOption::LeftTab));
            break;
        case Part::None:
            break;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = editable() ? palette().color(QPalette::Text)
                                  : palette().color(QPalette::Disabled, QPalette::Text);
    painter.setPen(ink);
    painter.setBrush(palette().button());
    const double left = xOfIndent(p.left);
    painter.drawPolygon(triangle(xOfIndent(p.left + p.firstLine), kFirstLineBottom, kFirstLineTop));
    painter.drawPolygon(triangle(left, kHangingTop, kHangingBottom));
    painter.drawRect(QRectF(left - kHalfMarker, kBoxTop, 2 * kHalfMarker, kBoxBottom - kBoxTop));
    painter.drawPolygon(triangle(xOfIndent(p.areaWidth - p.right), kHangingTop, kHangingBottom));

    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen tabPen(ink, 2);
    painter.setPen(tabPen);
    for (const QTextOption::Tab& tab : p.tabs) {
        // Tab positions are relative to the first-line indent.
        const double x = xOfIndent(p.left + p.firstLine + tab.position);
        // A right tab's foot points left; the other kinds' feet point right, except a centre tab,
        // which gets a foot to both sides.
        const double arm = tab.type == QTextOption::RightTab ? -5 : 5;
        painter.drawLine(QPointF(x, kTabTop), QPointF(x, kTabBottom));
        if (tab.type == QTextOption::CenterTab)
            painter.drawLine(QPointF(x - 4, kTabBottom), QPointF(x + 4, kTabBottom));
        else
            painter.drawLine(QPointF(x, kTabBottom), QPointF(x + arm, kTabBottom));
    }
    // Drawn only when the paragraph has no stops of its own, from the first line's start up to the
    // right indent.
    if (p.tabs.isEmpty()) {
        // The default stops, every 1.27 cm.
        painter.setPen(palette().color(QPalette::Mid).darker());
        const double step = kDefaultTabCm * unitsPerCm();
        for (double at = p.left + p.firstLine + step; at < p.areaWidth - p.right; at += step)
            painter.drawLine(QPointF(xOfIndent(at), kBoxBottom - 2),
                             QPointF(xOfIndent(at), kBoxBottom));
    }
}
