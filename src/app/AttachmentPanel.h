#pragma once

#include "widgets/CollapsibleSizePanel.h"

class AttachmentListView;

// The panel below the editor with the "Accessories" group and the attachment list.
class AttachmentPanel final : public CollapsibleSizePanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentPanel)
public:
    static constexpr int kHeight = 104;

    explicit AttachmentPanel(QWidget* parent = nullptr);

    AttachmentListView* list() const { return m_list; }

private:
    AttachmentListView* m_list;
};
