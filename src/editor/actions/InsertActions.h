#pragma once

#include "editor/actions/EditorActionGroup.h"

class QTextCursor;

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
    void showSpecialCharacters(bool shown);
    // Puts the nonprinting characters on the document's default text option when they are to
    // be shown; a document loaded into the editor starts without them.
    void applySpecialCharacters();
    // The widest a picture is shown: the width of the text on a printed page.
    double pageTextWidth() const;
    bool caretParagraphBreaksPage() const;
};
