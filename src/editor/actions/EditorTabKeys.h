#pragma once

#include <QObject>

class ActionRegistry;
class RichTextEditor;

// Tab and Shift+Tab in the editor, which never move the focus away from it: in a list item they
// change the item's level, in a table cell they move to the next or the previous cell (Tab in
// the last cell adds a row), elsewhere Tab inserts a tab and Shift+Tab does nothing.
class EditorTabKeys final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorTabKeys)
public:
    EditorTabKeys(ActionRegistry& actions, RichTextEditor& editor, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(bool forward);
    void moveToCell(bool forward);

    ActionRegistry& m_actions;
    RichTextEditor& m_editor;
};
