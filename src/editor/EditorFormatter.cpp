/*
 * Applies format changes at a QTextEdit's caret or selection, each inside its own edit block so
 * that it undoes as one step. The character-format methods act on the selection or, without one,
 * on the word under the caret, and then also set the format for the next typed text.
 */
#include "editor/EditorFormatter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

QTextCursor EditorFormatter::wordOrSelection() const {
    QTextCursor cursor = m_editor.textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    return cursor;
}

void EditorFormatter::mergeCharFormat(const QTextCharFormat& format) const {
    QTextCursor cursor = wordOrSelection();
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    cursor.endEditBlock();
    // With a selection the editor's own merge would change the text a second time: a second
    // undo step. Without one it only sets the format typed next.
    if (!m_editor.textCursor().hasSelection())
        m_editor.mergeCurrentCharFormat(format);
}

void EditorFormatter::setCharFormat(const QTextCharFormat& format) const {
    QTextCursor cursor = wordOrSelection();
    cursor.beginEditBlock();
    // Replaces the whole format of the word or selection, unlike mergeCharFormat, under the same
    // selection rule.
    if (cursor.hasSelection())
        cursor.setCharFormat(format);
    cursor.endEditBlock();
    if (!m_editor.textCursor().hasSelection())
        m_editor.setCurrentCharFormat(format);
}

void EditorFormatter::mergeBlockFormat(const QTextBlockFormat& format) const {
    QTextCursor cursor = m_editor.textCursor();
    cursor.beginEditBlock();
    // The merge covers every block the editor's selection touches, not only the caret's block.
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

void EditorFormatter::forEachSelectedBlock(
    const std::function<void(QTextCursor&, const QTextBlock&)>& change) const {
    const QTextCursor selection = m_editor.textCursor();
    QTextDocument* doc = m_editor.document();
    const QTextBlock first = doc->findBlock(selection.selectionStart());
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // Runs from the first to the last touched block, both included, and visits only the caret's
    // block without a selection. One shared cursor is set to each block's start before change is
    // called.
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        change(cursor, block);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}

void EditorFormatter::edit(const std::function<void(QTextCursor&)>& change) const {
    QTextCursor cursor = m_editor.textCursor();
    cursor.beginEditBlock();
    change(cursor);
    cursor.endEditBlock();
    // The cursor, as change left it, becomes the editor's caret, so change decides where the caret
    // or selection ends.
    m_editor.setTextCursor(cursor);
}
