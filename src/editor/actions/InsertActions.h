#pragma once

#include "editor/actions/EditorActionGroup.h"

// Inserting pictures, hyperlinks, page breaks, lines and symbols; showing nonprinting characters.
class InsertActions final : public EditorActionGroup {
    Q_OBJECT
public:
    InsertActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void insertPicture();
    void insertHyperlink();
    void insertPageBreak();
    void removePageBreak();
    void insertHorizontalLine();
    void insertSymbol();
    void showSpecialCharacters();
};
