#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <functional>

class QTextBlock;
class QTextCursor;
class QTextEdit;

// The one way a command changes formatting: on the selection, or at the caret (character
// formats: the word under it and the format typed next), always as one undo step.
class EditorFormatter {
public:
    explicit EditorFormatter(QTextEdit& editor) : m_editor(editor) {}

    void mergeCharFormat(const QTextCharFormat& format) const;
    // Replaces the character format of the selection or word (and the typed-next format).
    void setCharFormat(const QTextCharFormat& format) const;
    // Merges into every paragraph the selection touches, or the caret's paragraph.
    void mergeBlockFormat(const QTextBlockFormat& format) const;
    // Calls change for each paragraph the selection touches, with a cursor inside one edit
    // block; the paragraph's own format may be read from the block.
    void forEachSelectedBlock(
        const std::function<void(QTextCursor&, const QTextBlock&)>& change) const;
    // Runs change on the editor's cursor inside one edit block (one undo step).
    void edit(const std::function<void(QTextCursor&)>& change) const;

private:
    QTextCursor wordOrSelection() const;

    QTextEdit& m_editor;
};
