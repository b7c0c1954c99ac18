#pragma once

#include <QObject>
#include <QPoint>

#include "editor/actions/EditorActionContext.h"

class QMenu;
class QTextCursor;
class SpellHighlighter;

// The editor's right-click menu: the clipboard, the font, paragraph, list and link dialogs,
// the table commands when the caret is in a table, and the properties of the object. Over a
// word marked as misspelt it first offers the dictionary's suggestions, Ignore All and Add to
// Dictionary. Also starts the editor's spell checking as config.ini asks.
class EditorContextMenu final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorContextMenu)
public:
    EditorContextMenu(const EditorActionContext& context, QObject* parent);

    // The menu for a right click at a point of the editor's viewport: the caret moves there
    // first unless the point lies in the selection. The caller owns the menu.
    QMenu* menuAt(const QPoint& viewportPoint);

private:
    void popup(const QPoint& viewportPoint);
    void placeCaret(const QPoint& viewportPoint);
    void addSpellingEntries(QMenu& menu, const QTextCursor& word);
    void addTableMenu(QMenu& menu);
    void replaceWord(int start, int end, const QString& replacement);

    EditorActionContext m_context;
    SpellHighlighter* m_spelling;
};
