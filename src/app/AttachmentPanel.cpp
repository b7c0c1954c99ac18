#include "app/AttachmentPanel.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "attachments/ui/AttachmentListView.h"

// Makes a collapsible panel kHeight tall on the top edge, holding a titled group whose layout
// carries the attachment list; the group becomes the panel's content.
AttachmentPanel::AttachmentPanel(QWidget* parent)
    : CollapsibleSizePanel(Edge::Top, kHeight, parent) {
    setObjectName(QStringLiteral("szpnlaccess"));
    auto* group = new QGroupBox(tr("Accessories"), this);
    group->setObjectName(QStringLiteral("gbaccess"));
    m_list = new AttachmentListView(group);
    (new QVBoxLayout(group))->addWidget(m_list);
    setContent(group);
}
