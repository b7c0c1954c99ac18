#pragma once

#include "editor/actions/EditorActionGroup.h"

// Paragraph formatting: alignment, indents, line spacing, the paragraph dialog, borders and
// colours.
class ParagraphActions final : public EditorActionGroup {
    Q_OBJECT
public:
    ParagraphActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void alignLeft();
    void alignCenter();
    void alignRight();
    void alignJustify();
    void increaseIndent();
    void decreaseIndent();
    void singleSpacing();
    void oneAndHalfSpacing();
    void doubleSpacing();
    void editParagraph();
    void editBorders();
    void chooseParagraphColor();
    void chooseFillColor();
};
