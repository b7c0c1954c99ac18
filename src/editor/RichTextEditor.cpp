#include "editor/RichTextEditor.h"

#include <QEvent>

#include "editor/EditorStyleTable.h"

RichTextEditor::RichTextEditor(QWidget* parent) : QTextEdit(parent) {
    document()->setDefaultFont(EditorStyleTable::defaultFont());
    setCurrentCharFormat(EditorStyleTable::textStyle(EditorStyleTable::Normal));
}

void RichTextEditor::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        emit readOnlyChanged(isReadOnly());
}
