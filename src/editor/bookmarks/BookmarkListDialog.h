#pragma once

#include "editor/dialogs/EditorDialog.h"

class QListWidget;
class QPushButton;

// The document's bookmarks, one line each; Go to is open only while a line is chosen.
class BookmarkListDialog final : public EditorDialog {
    Q_OBJECT
public:
    BookmarkListDialog(QWidget* parent, const QStringList& lines);

    // The chosen line's index; -1 when none.
    int chosen() const;

protected:
    void localize() override;

private:
    void enableGoTo();

    QListWidget* m_list;
    QPushButton* m_goTo;
};
