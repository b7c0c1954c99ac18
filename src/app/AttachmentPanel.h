#pragma once

#include "app/CollapsibleSizePanel.h"

class QTreeWidget;

// The panel below the editor with the "Accessories" group and the attachment list, three
// columns: file name and path sharing the width, size 100 pixels.
class AttachmentPanel final : public CollapsibleSizePanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentPanel)
public:
    static constexpr int kHeight = 104;

    explicit AttachmentPanel(QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    // The column titles in the pack's language.
    void applyTexts();

private:
    QTreeWidget* m_list;
};
