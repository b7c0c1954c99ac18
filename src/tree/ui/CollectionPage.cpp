/*
 * Builds the collection page: a compact tree toolbar above the tree view, a model owned by the
 * page and given the style's folder and file icons, and two hidden editors kept as named children.
 */
#include "tree/ui/CollectionPage.h"

#include <QApplication>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "documents/SelfContainedDocument.h"
#include "store/CollectionModel.h"
#include "tree/ui/CollectionTreeView.h"
#include "tree/ui/TreeIconDelegate.h"

CollectionPage::CollectionPage() {
    setObjectName(QStringLiteral("tstree"));
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tb1"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMinimumHeight(29);
    buildTreeView();
    // The hidden editors the full-text search and the import work in.
    for (const char* name : {"redt1", "rve1"}) {
        auto* hidden = new QTextEdit(this);
        // Each hidden editor gets its own SelfContainedDocument, parented to that editor.
        hidden->setDocument(new SelfContainedDocument(hidden));
        hidden->setObjectName(QLatin1String(name));
        hidden->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_treeView);
}

void CollectionPage::buildTreeView() {
    m_treeView = new CollectionTreeView(this);
    m_treeView->setObjectName(QStringLiteral("tv1"));
    m_treeView->setHeaderHidden(true);
    m_treeView->setUniformRowHeights(true);
    m_treeView->setItemDelegate(new TreeIconDelegate(m_treeView));
    // The model is parented to the page, not to the view.
    m_model = new CollectionModel(this);
    const QStyle* style = QApplication::style();
    m_model->setIcons({style->standardIcon(QStyle::SP_DirClosedIcon),
                       style->standardIcon(QStyle::SP_DirOpenIcon),
                       style->standardIcon(QStyle::SP_FileIcon),
                       style->standardIcon(QStyle::SP_FileDialogContentsView)});
    // The model is attached last, after the delegate and the icons are in place.
    m_treeView->setModel(m_model);
}
