/*
 * Builds the sample document in whichever editor and action registry a subclass supplies, and
 * offers ways to point into it. Those ways are finding text, placing the caret in it or in a table
 * cell, and saving the whole document as a stream. fill must run first, or the finders have
 * nothing to find. The picture's bytes are registered with the document under a name before an
 * image referring to that name is inserted.
 */
#include "support/SampleDocument.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>

#include "actions/ActionRegistry.h"
#include "documents/DocumentStream.h"

// Looks the id up in the registry that the subclass provides.
QAction* SampleDocument::action(Action id) const {
    return registry().get(id);
}

QByteArray SampleDocument::PictureBytes() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void SampleDocument::fill() const {
    QTextEdit& edit = editor();
    QTextDocument* doc = edit.document();
    // Clearing first makes fill a full replacement, whatever the editor held before.
    doc->clear();
    QTextCursor cursor(doc);
    cursor.insertText(QStringLiteral("The first paragraph holds several words of plain text."));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("A second paragraph follows with more words."));
    cursor.insertBlock();
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.insertList(bullets);
    cursor.insertText(QStringLiteral("Apples"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Pears"));
    // The new block gets blank formats, which takes it out of the bullet list that the previous
    // block belongs to.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTable* table = cursor.insertTable(3, 3);
    // Every cell gets the text "cell RC", for example "cell 12" for row 1, column 2;
    // placeCaretInCell finds cells by it.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            table->cellAt(row, column)
                .firstCursorPosition()
                .insertText(QStringLiteral("cell %1%2").arg(row).arg(column));
    // insertTable leaves the cursor in the table's first cell; moving to End puts the following
    // blocks after the table.
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    // The bytes are stored under the name before any image format refers to it.
    DocumentStream::AddPicture(*doc, QStringLiteral("sample.png"), PictureBytes());
    QTextImageFormat picture;
    picture.setName(QStringLiteral("sample.png"));
    cursor.insertImage(picture);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("The last paragraph ends the sample."));
    // Clearing the undo stacks and the modified flag makes the filled sample the unmodified
    // starting state.
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    edit.moveCursor(QTextCursor::Start);
}

QByteArray SampleDocument::stream() const {
    return DocumentStream::Save(*editor().document());
}

bool SampleDocument::select(const QString& text) const {
    // find searches from the start of the document, so the first occurrence wins.
    const QTextCursor found = editor().document()->find(text);
    if (found.isNull())
        return false;
    editor().setTextCursor(found);
    return true;
}

bool SampleDocument::placeCaretAt(const QString& text) const {
    QTextCursor found = editor().document()->find(text);
    if (found.isNull())
        return false;
    // Collapsing to the selection's start leaves the caret just before the text, with nothing
    // selected.
    found.setPosition(found.selectionStart());
    editor().setTextCursor(found);
    return true;
}

// Relies on the "cell RC" text that fill writes, so row and column must each be 0 to 2 and the
// cell must still hold its text.
void SampleDocument::placeCaretInCell(int row, int column) const {
    QTextCursor cursor =
        editor().document()->find(QStringLiteral("cell %1%2").arg(row).arg(column));
    cursor.setPosition(cursor.selectionStart());
    editor().setTextCursor(cursor);
}
