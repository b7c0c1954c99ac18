#pragma once

#include "editor/actions/EditorActionGroup.h"

// Bulleted and numbered lists.
class ListActions final : public EditorActionGroup {
    Q_OBJECT
public:
    ListActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void toggleBullets();
    void toggleNumbering();
    void editList();
};
