#pragma once

#include "editor/EditorOverlay.h"

class QTextEdit;

// The bookmarks shown where they are: a small lime-green mark at the top left of each marked
// character. Only on screen: a transparent layer over the editor's viewport that takes no
// mouse input and never touches the document.
class BookmarkMarks final : public EditorOverlay {
    Q_OBJECT
public:
    explicit BookmarkMarks(QTextEdit& editor);

protected:
    void paintEvent(QPaintEvent* event) override;
};
