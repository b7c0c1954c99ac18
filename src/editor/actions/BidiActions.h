#pragma once

#include "editor/actions/EditorActionGroup.h"

// Text and paragraph direction: selected text gets its own direction through embedding marks,
// paragraphs through their layout direction.
class BidiActions final : public EditorActionGroup {
    Q_OBJECT
public:
    BidiActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void textRightToLeft();
    void textLeftToRight();
    void paragraphRightToLeft();
    void paragraphLeftToRight();
    void setTextDirection(Qt::LayoutDirection direction);
    void setParagraphDirection(Qt::LayoutDirection direction);
    // The direction the embedding at the caret gives its text; Auto outside any.
    Qt::LayoutDirection textDirectionAtCaret() const;
};
