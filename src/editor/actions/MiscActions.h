#pragma once

#include "editor/actions/EditorActionGroup.h"

// Word wrap, the document background and the properties of the item at the caret.
class MiscActions final : public EditorActionGroup {
    Q_OBJECT
public:
    MiscActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void toggleWordWrap();
    void editBackground();
    void chooseBackgroundColor();
    void editItemProperties();
};
