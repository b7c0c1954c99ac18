#include "tree/TreeCommands.h"

#include <QMenu>
#include <utility>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "config/ui/ReportErrors.h"
#include "documents/ui/CurrentDocument.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/StoreFailureText.h"
#include "store/CollectionModel.h"
#include "store/NodeTable.h"
#include "tree/NewNodeDialog.h"
#include "tree/ui/CollectionTree.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

int levelOf(const TreeNode* node) {
    int level = 0;
    for (const TreeNode* up = node->parent; up && up->parent; up = up->parent) ++level;
    return level;
}

}  // namespace

TreeCommands::TreeCommands(const CollectionTree& tree, CurrentDocument& document,
                           PasswordGate& gate, Prompter& prompter, QWidget* owner, QObject* parent)
    : QObject(parent),
      m_tree(tree),
      m_document(document),
      m_gate(gate),
      m_prompter(prompter),
      m_owner(owner),
      m_view(&tree.view()) {
    CollectionTreeView* view = &m_tree.view();
    view->editingAllowed = [this](const QModelIndex& index, bool byClick) {
        const TreeNode* node = m_tree.model().nodeAt(index);
        // A click renames only the node whose document is open; any other node it opens.
        if (!node || (byClick && node->id != m_document.currentId()))
            return false;
        return mayRename(node->id);
    };
    view->dropAllowed = [this](const QPoint& pos) { return mayDropAt(pos); };
    view->expandAllowed = [this](const QModelIndex& index) { return mayExpand(index); };
    connect(view, &CollectionTreeView::branchExpansionRequested, this, &TreeCommands::expandBranch);
    connect(view, &CollectionTreeView::popupRequested, this, &TreeCommands::showPopupMenu);
    connect(view, &CollectionTreeView::dropped, this, [this](const QPoint& pos) {
        RunReportingErrors(
            m_prompter, m_owner, [&] { dropAt(pos); }, StoreFailureText);
    });
    connect(view, &QTreeView::expanded, this, &TreeCommands::onExpanded);
    connect(view, &QTreeView::collapsed, this, &TreeCommands::onCollapsed);
    connect(&m_tree.model(), &CollectionModel::captionEdited, this,
            [this](NodeId id, const QString& caption) {
                RunReportingErrors(
                    m_prompter, m_owner, [&] { storeCaption(id, caption); }, StoreFailureText);
            });
}

TreeCommands::~TreeCommands() {
    if (!m_view)
        return;
    m_view->editingAllowed = [](const QModelIndex&, bool) { return false; };
    m_view->dropAllowed = [](const QPoint&) { return false; };
}

void TreeCommands::setPopupMenu(QMenu* popupMenu) {
    m_popupMenu = popupMenu;
    emit pasteAvailableChanged(false);
}

TreeNode* TreeCommands::target() const {
    return m_inPopup ? m_tree.model().find(m_contextId) : m_tree.selectedNode();
}

bool TreeCommands::isInBranch(const TreeNode* node, const TreeNode* branchTop) const {
    for (const TreeNode* up = node; up; up = up->parent)
        if (up == branchTop)
            return true;
    return false;
}

void TreeCommands::openSelectedNode() {
    const TreeNode* selected = m_tree.selectedNode();
    if (!selected || m_document.openNode(selected->id))
        return;
    // The current node stays: so does the selection, where its edits are.
    if (TreeNode* current = m_tree.model().find(m_document.currentId())) {
        m_tree.select(current);
        m_tree.view().scrollTo(m_tree.model().indexOf(current));
    }
}

void TreeCommands::openNodeInTree(NodeId id) {
    TreeNode* node = m_tree.model().find(id);
    if (!node)
        return;
    std::vector<TreeNode*> branch;
    for (TreeNode* above = node->parent; above && above != m_tree.model().root();
         above = above->parent)
        branch.push_back(above);
    // Opened from the top down: each closed node asks its password as it opens (onExpanded).
    for (auto above = branch.rbegin(); above != branch.rend(); ++above) {
        const QModelIndex index = m_tree.model().indexOf(*above);
        m_tree.view().expand(index);
        if (!m_tree.view().isExpanded(index))
            return;
    }
    m_tree.select(node);
    m_tree.view().scrollTo(m_tree.model().indexOf(node));
    openSelectedNode();
}

void TreeCommands::newNode() {
    if (!m_document.offerToSaveChanges())
        return;
    NewNodeDialog dialog(m_prompter, m_owner);
    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const NodeId baseId = m_inPopup ? m_contextId : m_document.currentId();
    TreeNode* node = dialog.placement() == NewNodeDialog::ChildNode
                         ? m_tree.rows().addChild(baseId, dialog.caption())
                         : m_tree.rows().addSibling(baseId, dialog.caption());
    m_tree.select(node);
    m_document.startNew(node->id);
    m_tree.rows().refreshLeafIcons();
    showBranchIcon(node->parent);
    emit nodeCountChanged();
}

void TreeCommands::newNodeFromClipboard() {
    if (!m_document.canPaste())
        return;
    newNode();
    m_document.paste();
}

void TreeCommands::deleteNode() {
    TreeNode* node = target();
    if (!node || !m_gate.allows(node->id))
        return;
    // The question names the node, so the user sees which one goes; a pack without the named
    // form asks the plain question.
    const QString named = ReadTranslation("DelNodeNamed");
    const QString question =
        named.isEmpty() ? ReadTranslation("DelNode") : FormatTranslation(named, {node->caption});
    if (m_prompter.ask(m_owner, ReadTranslation("DelNode.Title"), question,
                       Prompter::Icon::Question)) {
        if (m_inPopup) {
            m_tree.select(node);
            m_contextId = 0;
        }
        // A pending cut of a node about to vanish can never be pasted.
        if (const TreeNode* cut = m_tree.model().find(m_cutId); cut && isInBranch(cut, node)) {
            m_cutId = 0;
            emit pasteAvailableChanged(false);
        }
        const TreeNode* current = m_tree.model().find(m_document.currentId());
        if (current && isInBranch(current, node))
            m_document.forgetCurrentNode();
        m_tree.rows().deleteSubtree(m_tree.selectedNode());
        openSelectedNode();
        // The node that takes the deleted one's place stays in sight.
        m_tree.view().scrollTo(m_tree.view().currentIndex());
    }
    emit nodeCountChanged();
}

void TreeCommands::renameNode() {
    if (const TreeNode* node = target())
        m_tree.view().startEditing(m_tree.model().indexOf(node));
}

bool TreeCommands::mayRename(NodeId id) {
    return m_gate.allows(id);
}

void TreeCommands::storeCaption(NodeId id, const QString& caption) {
    if (caption.trimmed().isEmpty()) {
        refuseBlankCaption();
        return;
    }
    m_tree.rows().renameRow(id, caption);
}

// A blank label would leave a row nobody can tell apart: it is refused as the new-node dialog
// refuses it, and the node keeps its caption. The warning waits until the label's edit field
// has closed, since the box taking the focus from it would end the edit a second time.
void TreeCommands::refuseBlankCaption() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_prompter.message(m_owner, ReadTranslation("Hint"), ReadTranslation("NoNULL"),
                               Prompter::Icon::Warning);
        },
        Qt::QueuedConnection);
}

void TreeCommands::cutNode() {
    const TreeNode* node = target();
    if (!node) {
        m_prompter.message(m_owner, ReadTranslation("CutNode"), ReadTranslation("NoNode"),
                           Prompter::Icon::None);
        return;
    }
    m_cutId = node->id;
    emit pasteAvailableChanged(true);
}

void TreeCommands::pasteNode() {
    TreeNode* cut = m_tree.model().find(m_cutId);
    TreeNode* node = target();
    if (cut && node && !isInBranch(node, cut)) {
        moveBefore(cut, node);
        m_cutId = 0;
        m_tree.rows().refreshLeafIcons();
    }
    emit pasteAvailableChanged(false);
}

void TreeCommands::moveBefore(TreeNode* node, TreeNode* target) {
    TreeNode* parent = target->parent == m_tree.model().root() ? nullptr : target->parent;
    m_tree.rows().moveNode(node, parent, target->row);
}

void TreeCommands::moveIntoFirst(TreeNode* node, TreeNode* target) {
    m_tree.rows().moveNode(node, target, 0);
    showBranchIcon(target);
}

bool TreeCommands::mayDropAt(const QPoint& pos) {
    const TreeNode* dragged = m_tree.selectedNode();
    const TreeNode* over = m_tree.model().nodeAt(m_tree.view().indexAt(pos));
    return dragged && over && !isInBranch(over, dragged);
}

void TreeCommands::dropAt(const QPoint& pos) {
    if (!mayDropAt(pos))
        return;
    TreeNode* dragged = m_tree.selectedNode();
    TreeNode* over = m_tree.model().nodeAt(m_tree.view().indexAt(pos));
    if (pos.x() < levelOf(over) * CollectionTreeView::kIndent + 30)
        moveBefore(dragged, over);
    else
        moveIntoFirst(dragged, over);
    m_tree.rows().refreshLeafIcons();
}

void TreeCommands::showBranchIcon(TreeNode* node) {
    // A node that just got its first child stops showing the leaf icon.
    if (!node || node == m_tree.model().root() || node->children.empty())
        return;
    const quint8 image = m_tree.view().isExpanded(m_tree.model().indexOf(node))
                             ? CollectionModel::ImageExpanded
                             : CollectionModel::ImageCollapsed;
    m_tree.model().setImages(node, image, image);
}

bool TreeCommands::mayExpand(const QModelIndex& index) {
    const TreeNode* node = m_tree.model().nodeAt(index);
    if (!node || !m_gateOnExpand || !m_gateOnExpand())
        return true;
    if (!m_gate.allows(node->id))
        return false;
    m_expansionLetIn = node->id;
    return true;
}

void TreeCommands::onExpanded(const QModelIndex& index) {
    TreeNode* node = m_tree.model().nodeAt(index);
    if (!node)
        return;
    const bool letIn = std::exchange(m_expansionLetIn, 0) == node->id;
    // Opened some other way (to show a node found or imported): asked now.
    if (!letIn && !m_gateChecked && m_gateOnExpand && m_gateOnExpand() &&
        !m_gate.allows(node->id)) {
        m_tree.view().collapse(index);
        return;
    }
    m_tree.model().setImages(node, CollectionModel::ImageExpanded, CollectionModel::ImageExpanded);
}

void TreeCommands::onCollapsed(const QModelIndex& index) {
    if (TreeNode* node = m_tree.model().nodeAt(index))
        m_tree.model().setImages(node, CollectionModel::ImageCollapsed,
                                 CollectionModel::ImageCollapsed);
}

void TreeCommands::expandAll() {
    expandBranch(QModelIndex());
}

void TreeCommands::expandBranch(const QModelIndex& top) {
    // Passwords are asked first, in tree order; a refused branch stays closed as a whole.
    QModelIndexList allowed;
    const bool tooDeep = collectExpandable(top, &allowed);
    m_tree.view().setUpdatesEnabled(false);
    m_gateChecked = true;
    m_tree.view().expandMany(allowed);
    m_gateChecked = false;
    m_tree.view().setUpdatesEnabled(true);
    m_tree.rows().refreshLeafIcons();
    if (tooDeep)
        m_prompter.message(
            m_owner, ReadTranslation("Hint"),
            FormatTranslation(ReadTranslation("ExpandDepth"), {QString::number(kMaxExpandDepth)}),
            Prompter::Icon::Information);
}

bool TreeCommands::collectExpandable(const QModelIndex& top, QModelIndexList* allowed) {
    // Depth first in tree order, with a work list: a branch may be as deep as it has nodes.
    struct Level {
        QModelIndex parent;
        int nextRow = 0;
    };
    if (top.isValid()) {
        if (m_tree.model().rowCount(top) == 0 ||
            (!m_tree.view().isExpanded(top) && !m_gate.allows(m_tree.model().nodeAt(top)->id)))
            return false;
        allowed->append(top);
    }
    std::vector<Level> levels{{top, 0}};
    bool tooDeep = false;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.nextRow >= m_tree.model().rowCount(level.parent)) {
            levels.pop_back();
            continue;
        }
        const QModelIndex child = m_tree.model().index(level.nextRow++, 0, level.parent);
        if (m_tree.model().rowCount(child) == 0)
            continue;
        if (static_cast<int>(levels.size()) > kMaxExpandDepth) {
            tooDeep = true;
            continue;
        }
        // An open node was let in already; it is not asked again.
        if (!m_tree.view().isExpanded(child) && !m_gate.allows(m_tree.model().nodeAt(child)->id))
            continue;
        allowed->append(child);
        levels.push_back({child, 0});
    }
    return tooDeep;
}

void TreeCommands::collapseAll() {
    m_tree.view().setUpdatesEnabled(false);
    m_tree.view().collapseAll();
    m_tree.model().resetBranchImages();
    m_tree.view().setUpdatesEnabled(true);
    m_tree.rows().refreshLeafIcons();
}

void TreeCommands::sortTree() {
    m_tree.model().sortByCaption();
}

void TreeCommands::expandOpenRoots() {
    QModelIndexList open;
    for (int row = 0; row < m_tree.model().rowCount(); ++row) {
        const QModelIndex top = m_tree.model().index(row, 0);
        if (m_tree.model().rowCount(top) == 0)
            continue;  // a leaf shows nothing more when expanded
        const auto node = m_tree.rows().findRow(m_tree.model().nodeAt(top)->id);
        if (node && node->password.isEmpty())
            open.append(top);
    }
    m_tree.view().expandMany(open);
}

void TreeCommands::showPopupMenu(bool byMouse, const QPoint& pos, const QPoint& globalPos) {
    const TreeNode* node = byMouse ? m_tree.model().nodeAt(m_tree.view().indexAt(pos)) : nullptr;
    if (!node)
        node = m_tree.selectedNode();
    beginPopup(node ? node->id : 0);
    if (m_popupMenu)
        m_popupMenu->exec(globalPos);
    endPopup();
}

void TreeCommands::beginPopup(NodeId contextId) {
    m_contextId = contextId;
    m_inPopup = true;
    emit popupAboutToShow(contextId);
}

void TreeCommands::endPopup() {
    m_inPopup = false;
}
