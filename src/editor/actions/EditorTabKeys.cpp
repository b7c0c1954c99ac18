/*
 * Makes Tab and Shift+Tab in the rich text editor into editing commands. The constructor installs
 * the object as an event filter on the editor. eventFilter picks out the two keys and passes the
 * direction to press, which chooses by where the caret is: a list paragraph triggers the indent
 * actions from the registry, a table moves the caret between cells through moveToCell, and other
 * text gets a tab character on Tab. The filter returns true for both keys, so the editor never
 * receives them.
 */
#include "editor/actions/EditorTabKeys.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextTable>

#include "actions/ActionRegistry.h"
#include "editor/RichTextEditor.h"
#include "editor/TableEditor.h"

EditorTabKeys::EditorTabKeys(ActionRegistry& actions, RichTextEditor& editor, QObject* parent)
    : QObject(parent), m_actions(actions), m_editor(editor) {
    // Seen before the widget's own handling, which would pass the focus on.
    editor.installEventFilter(this);
}

bool EditorTabKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_editor || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad and group-switch bits are masked off so that Tab still counts as unmodified when they
    // are set, while Ctrl+Tab or Alt+Tab fall through to the editor.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        press(true);
    else if (key->key() == Qt::Key_Backtab ||
             (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        press(false);
    else
        return false;
    return true;
}

void EditorTabKeys::press(bool forward) {
    // In a read-only editor the key is still consumed by the filter, so nothing happens at all.
    if (m_editor.isReadOnly())
        return;
    const QTextCursor caret = m_editor.textCursor();
    if (caret.block().textList()) {
        // The paragraph commands change a list item's level, one undo step each.
        m_actions.get(forward ? Action::IndentIncrease : Action::IndentDecrease)->trigger();
        return;
    }
    if (caret.currentTable()) {
        moveToCell(forward);
        return;
    }
    if (forward)
        m_editor.insertPlainText(QStringLiteral("\t"));
}

// The cells in reading order, a merged cell once (at its top left position).
void EditorTabKeys::moveToCell(bool forward) {
    QTextCursor caret = m_editor.textCursor();
    QTextTable* table = caret.currentTable();
    const QTextTableCell cell = table->cellAt(caret);
    const int columns = table->columns();
    const int positions = table->rows() * columns;
    const int step = forward ? 1 : -1;
    // Walks the flat index row * columns + column. cellAt at a position covered by a merged cell
    // reports the merged cell's own row and column, so the check below skips that position. For
    // example, with 2 columns and the caret at (0,1), going forward tries index 2, which is row 1,
    // column 0.
    for (int at = cell.row() * columns + cell.column() + step; at >= 0 && at < positions;
         at += step) {
        const QTextTableCell next = table->cellAt(at / columns, at % columns);
        if (next.row() == at / columns && next.column() == at % columns) {
            m_editor.setTextCursor(next.firstCursorPosition());
            return;
        }
    }
    if (!forward)
        return;  // the first cell: there is none before it
    // Past the last cell a row is added, then the caret goes to the first cell of the table's last
    // row.
    TableEditor rows(caret);
    rows.insertRows(true);
    m_editor.setTextCursor(table->cellAt(table->rows() - 1, 0).firstCursorPosition());
}
