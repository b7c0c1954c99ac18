#pragma once

#include "editor/actions/EditorActionGroup.h"

class QTextListFormat;

// Bulleted and numbered lists.
class ListActions final : public EditorActionGroup {
    Q_OBJECT
public:
    ListActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void toggleBullets();
    void toggleNumbering();
    // Takes the selected paragraphs out of their lists when the caret's paragraph is in a list
    // of style's kind, else puts them into one list of that kind.
    void toggle(int style);
    void editList();
    void applyList(const QTextListFormat& format, bool restart);
};
