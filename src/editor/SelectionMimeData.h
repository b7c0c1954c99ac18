#pragma once

class QMimeData;
class QTextCursor;

// What copying a selection puts on the clipboard (or into a drag): the selection as a complete
// document in the program's own format with its pictures' original bytes, as HTML, as text; a
// selection of one picture also as that picture.
class SelectionMimeData {
public:
    // A new QMimeData for the selection of cursor; null when nothing is selected.
    static QMimeData* create(const QTextCursor& selection);
};
