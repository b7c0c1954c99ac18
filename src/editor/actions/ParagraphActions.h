#pragma once

#include <optional>

#include "editor/actions/EditorActionGroup.h"

class QActionGroup;
class QColor;
class QTextBlock;
class QTextBlockFormat;

// Paragraph formatting: alignment, indents, line spacing, the paragraph dialog, borders and
// colours.
class ParagraphActions final : public EditorActionGroup {
    Q_OBJECT
public:
    // One indent step: 36 points (1.27 cm) of left margin; for a list item, one list level.
    static constexpr double kIndentStep = 36.0;

    ParagraphActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    QActionGroup* exclusive(std::initializer_list<Action> ids);
    void align(Qt::Alignment alignment);
    void alignLeft();
    void alignCenter();
    void alignRight();
    void alignJustify();
    void increaseIndent();
    void decreaseIndent();
    void indent(int steps);
    void setLineSpacing(double percent);
    void singleSpacing();
    void oneAndHalfSpacing();
    void doubleSpacing();
    void editParagraph();
    void editBorders();
    void chooseParagraphColor();
    void chooseFillColor();
    void mergeBlockFormat(const QTextBlockFormat& format);
    // An invalid colour removes the fill; a padding is set when given.
    void fillTableCells(const QColor& color, std::optional<double> padding);
    void fillTable(const QColor& color, std::optional<double> padding);
    bool canDecreaseIndent() const;
};
