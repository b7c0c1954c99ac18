#pragma once

#include <QByteArray>
#include <QString>

#include "actions/Action.h"
#include "support/MainWindowFixture.h"

class QAction;
class QTextEdit;

// The main window with one node open in the editor, holding the sample document: paragraphs of
// text, a bulleted list, a 3 x 3 table with text in every cell and a PNG picture. The document
// starts unmodified with an empty undo history.
class EditorSample {
public:
    EditorSample();

    bool started() const { return m_started; }
    MainWindowFixture& fixture() { return m_fixture; }
    QTextEdit& editor() const;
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
    static QByteArray pictureBytes();

private:
    void fill() const;

    MainWindowFixture m_fixture{{QStringLiteral("1:0:Sample")}};
    bool m_started = false;
};
