#pragma once

#include "editor/actions/EditorActionGroup.h"

// Text and paragraph direction.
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
};
