#include "app/AttachmentPanel.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/Translation.h"

AttachmentPanel::AttachmentPanel(QWidget* parent)
    : CollapsibleSizePanel(Edge::Top, kHeight, parent) {
    setObjectName(QStringLiteral("szpnlaccess"));
    auto* group = new QGroupBox(tr("Accessories"), this);
    group->setObjectName(QStringLiteral("gbaccess"));
    m_list = new QTreeWidget(group);
    m_list->setObjectName(QStringLiteral("lv1"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({tr("File Name"), tr("Path"), tr("Size")});
    QHeaderView* header = m_list->header();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(2, 100);
    header->setStretchLastSection(false);
    (new QVBoxLayout(group))->addWidget(m_list);
    setContent(group);
}

void AttachmentPanel::applyTexts() {
    m_list->setHeaderLabels({ReadTranslation(QStringLiteral("FileName")),
                             ReadTranslation(QStringLiteral("FilePath")),
                             ReadTranslation(QStringLiteral("FileSize"))});
}
