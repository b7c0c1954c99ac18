#pragma once

#include "editor/actions/EditorActionGroup.h"

// Undo and redo, the clipboard, selecting, finding and replacing.
class EditActions final : public EditorActionGroup {
    Q_OBJECT
public:
    EditActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void pasteSpecial();
    void selectAll();
    void find();
    void findNext();
    void replace();
};
