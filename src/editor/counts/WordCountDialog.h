#pragma once

#include "editor/counts/DocumentCounts.h"
#include "editor/dialogs/EditorDialog.h"

class QDialogButtonBox;
class QLabel;

// The counts of a document: pages, words, characters with and without blanks, paragraphs. The
// box is at least as wide as its title needs, so no language shows the title cut short.
class WordCountDialog final : public EditorDialog {
    Q_OBJECT
public:
    // Room the window's frame takes from its title bar beside the title itself: the icon and
    // the buttons.
    static constexpr int kTitleBarRoom = 160;

    WordCountDialog(QWidget* parent, int pages, const DocumentCounts& counts);

protected:
    void localize() override;

private:
    QDialogButtonBox* m_buttons;
    QList<std::pair<QLabel*, const char*>> m_labels;  // each with its text's key
};
