#pragma once

#include <QList>
#include <QPageLayout>
#include <QPointer>
#include <QTextOption>
#include <QWidget>

class QTextBlock;
class QPainter;
class QTextEdit;

// The horizontal ruler above the editor: centimetres of the page, the page's margins, and the
// indents and tab stops of the caret's paragraph, which the user drags. The page's text width
// is laid over the editor's text width, so every mark lines up with the text below it.
class Ruler : public QWidget {
    Q_OBJECT
public:
    // What a press on the ruler takes hold of.
    enum class Part { None, FirstLine, Hanging, LeftBox, Right, Tab, NewTab };

    explicit Ruler(QTextEdit& editor, QWidget* parent = nullptr);

    // The page whose width and margins the ruler shows (A4 with 2.54 cm margins until set).
    void setPageLayout(const QPageLayout& layout);
    const QPageLayout& pageLayout() const { return m_page; }

    // Editor document units (viewport pixels) per page centimetre.
    double unitsPerCm() const;
    // The ruler x of a distance from the left edge of the caret paragraph's text area, and back.
    double xOfIndent(double indent) const;
    double indentAtX(double x) const;
    // Where an indent marker of the caret paragraph stands, as a distance like xOfIndent's.
    double markerPosition(Part part) const;
    // Tab stops count from where the paragraph's first line starts, as the editor lays them out.
    double tabOrigin() const;
    // The marker under x, y; Part::None over nothing.
    Part partAt(const QPoint& point) const;
    // The vertical middle of where each marker is drawn (tests press there).
    int markerY(Part part) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The caret paragraph's indents and tabs, in document units.
    struct Paragraph {
        double left = 0;
        double firstLine = 0;  // the text indent, relative to left
        double right = 0;
        QList<QTextOption::Tab> tabs;
        double areaLeft = 0;   // document x of the text area's left edge
        double areaWidth = 0;  // width of the text area the paragraph wraps in
    };

    void followCaret();
    Paragraph paragraphAt(const QTextBlock& block) const;
    double rootAreaWidth() const;
    double viewportLeft() const;
    double pageTextWidthCm() const;
    int tabAt(double x) const;
    QString hintAt(const QPoint& point) const;
    bool editable() const;
    // Applies the finished drag of m_dragPart ending at indent position to every selected
    // paragraph, as one undo step.
    void finishDrag(double position, bool dropped);
    void paintScale(QPainter& painter) const;
    void paintMarkers(QPainter& painter) const;

    QTextEdit& m_editor;
    // Compared with, never called: events still come while the editor is being destroyed.
    QWidget* m_viewport;
    QPageLayout m_page;
    Paragraph m_paragraph;
    Part m_dragPart = Part::None;
    int m_dragTab = -1;         // index of the dragged tab in m_paragraph.tabs
    double m_dragOrigin = 0;    // indent position the drag started from
    double m_dragPosition = 0;  // where the dragged marker is drawn now
    bool m_dragOff = false;     // a tab dragged off the ruler, to be removed
    bool m_dragMoved = false;
    int m_pressX = 0;
};
