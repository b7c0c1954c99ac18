#pragma once

#include <QTextImageFormat>

#include "editor/actions/EditorActionGroup.h"

class QTextCursor;

// Word wrap, the document background and the properties of the item at the caret.
class MiscActions final : public EditorActionGroup {
    Q_OBJECT
public:
    MiscActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void toggleWordWrap(bool wrapped);
    void editBackground();
    void chooseBackgroundColor();
    void editItemProperties();
    void editPicture(QTextCursor picture);
    void editHorizontalLine();
    // A cursor selecting the picture at the caret (the selected one, or the one after or
    // before the caret); a null cursor when there is none.
    QTextCursor pictureAtCaret() const;
    bool caretOnHorizontalLine() const;
};
