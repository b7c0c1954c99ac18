#pragma once

#include <QByteArray>
#include <QString>

#include "actions/Action.h"

class ActionRegistry;
class QAction;
class QTextEdit;

// The sample document in an editor: paragraphs of text, a bulleted list, a 3 x 3 table with
// text in every cell and a PNG picture, and the ways tests point into it. The document starts
// unmodified with an empty undo history.
class SampleDocument {
public:
    SampleDocument() = default;
    virtual ~SampleDocument() = default;
    SampleDocument(const SampleDocument&) = delete;
    SampleDocument& operator=(const SampleDocument&) = delete;

    virtual QTextEdit& editor() const = 0;
    virtual ActionRegistry& registry() const = 0;
    QAction* action(Action id) const;

    // The whole document in the program's own stream format: equal streams, equal documents.
    QByteArray stream() const;
    // Selects the first occurrence of text; false when absent.
    bool select(const QString& text) const;
    // Puts the caret at the start of the first occurrence of text.
    bool placeCaretAt(const QString& text) const;
    // Puts the caret into the sample table's cell.
    void placeCaretInCell(int row, int column) const;
    // The picture's bytes, as inserted.
    static QByteArray PictureBytes();

protected:
    // Replaces the editor's document with the sample.
    void fill() const;
};
