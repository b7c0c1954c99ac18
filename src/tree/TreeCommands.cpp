/*
 * Carries out the collection tree's editing commands on the model, the database, the database tree
 * and the view bundled in m_parts. It also answers the view's questions about renaming, dropping
 * and expanding through predicates installed in the constructor. Most commands act on target():
 * the popup's context node between beginPopup and endPopup, and the selected node otherwise. Moves
 * write the new parent to the database before moving the node in the model. mayExpand,
 * expandBranch's m_gateChecked and openNodeInTree's top-down order keep onExpanded from asking a
 * password twice; an expansion that bypassed them is asked about in onExpanded and collapsed when
 * refused.
 */
#include "tree/TreeCommands.h"

#include <QMenu>
#include <QTextEdit>
#include <utility>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "config/ui/ReportErrors.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/StoreFailureText.h"
#include "editor/EditorNewAction.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "tree/NewNodeDialog.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// Counts the ancestors between node and the invisible root, because the loop stops at the ancestor
// whose own parent is null. A top-level node is level 0 and its child is level 1.
int levelOf(const TreeNode* node) {
    int level = 0;
    for (const TreeNode* up = node->parent; up && up->parent; up = up->parent) ++level;
    return level;
}

}  // namespace

TreeCommands::TreeCommands(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_view(parts.view) {
    CollectionTreeView* view = m_parts.view;
    // These predicates capture this, so the destructor replaces them while the view still exists.
    view->editingAllowed = [this](const QModelIndex& index, bool byClick) {
        const TreeNode* node = m_parts.model->nodeAt(index);
        // A click renames only the node whose document is open; any other node it opens.
        if (!node || (byClick && node->id != m_parts.documents->currentId()))
            return false;
        return mayRename(node->id);
    };
    view->dropAllowed = [this](const QPoint& pos) { return mayDropAt(pos); };
    view->expandAllowed = [this](const QModelIndex& index) { return mayExpand(index); };
    connect(view, &CollectionTreeView::branchExpansionRequested, this, &TreeCommands::expandBranch);
    connect(view, &CollectionTreeView::popupRequested, this, &TreeCommands::showPopupMenu);
    // Drops and in-place caption edits report store failures through the prompter instead of
    // letting them escape the signal.
    connect(view, &CollectionTreeView::dropped, this, [this](const QPoint& pos) {
        RunReportingErrors(
            *m_parts.prompter, m_parts.owner, [&] { dropAt(pos); }, StoreFailureText);
    });
    connect(view, &QTreeView::expanded, this, &TreeCommands::onExpanded);
    connect(view, &QTreeView::collapsed, this, &TreeCommands::onCollapsed);
    connect(m_parts.model, &CollectionModel::captionEdited, this,
            [this](NodeId id, const QString& caption) {
                RunReportingErrors(
                    *m_parts.prompter, m_parts.owner, [&] { storeCaption(id, caption); },
                    StoreFailureText);
            });
}

TreeCommands::~TreeCommands() {
    if (!m_view)
        return;
    // The view may outlive this object; these refusers keep renaming and dropping from calling
    // into destroyed commands.
    m_view->editingAllowed = [](const QModelIndex&, bool) { return false; };
    m_view->dropAllowed = [](const QPoint&) { return false; };
}

void TreeCommands::setPopupMenu(QMenu* popupMenu) {
    m_popupMenu = popupMenu;
    // A new menu starts with Paste disabled.
    emit pasteAvailableChanged(false);
}

TreeNode* TreeCommands::target() const {
    // In the popup, a context id of 0, or one no longer in the model, yields null, and the
    // commands treat that as no node.
    return m_inPopup ? m_parts.model->find(m_contextId) : m_parts.dbTree->selectedNode();
}

bool TreeCommands::isInBranch(const TreeNode* node, const TreeNode* branchTop) const {
    // A node counts as part of its own branch, so a node can never be pasted or dropped onto
    // itself.
    for (const TreeNode* up = node; up; up = up->parent)
        if (up == branchTop)
            return true;
    return false;
}

void TreeCommands::openSelectedNode() {
    const TreeNode* selected = m_parts.dbTree->selectedNode();
    // When openNode returns false, the current document stays open, and the selection is moved
    // back to it so the tree matches the editor.
    if (!selected || m_parts.documents->openNode(selected->id))
        return;
    // The current node stays: so does the selection, where its edits are.
    if (TreeNode* current = m_parts.model->find(m_parts.documents->currentId())) {
        m_parts.dbTree->select(current);
        m_parts.view->scrollTo(m_parts.model->indexOf(current));
    }
}

void TreeCommands::openNodeInTree(NodeId id) {
    TreeNode* node = m_parts.model->find(id);
    if (!node)
        return;
    std::vector<TreeNode*> branch;
    // Ancestors are gathered from the parent upward, stopping below the invisible root.
    for (TreeNode* above = node->parent; above && above != m_parts.model->root();
         above = above->parent)
        branch.push_back(above);
    // Opened from the top down: each closed node asks its password as it opens (onExpanded).
    for (auto above = branch.rbegin(); above != branch.rend(); ++above) {
        const QModelIndex index = m_parts.model->indexOf(*above);
        m_parts.view->expand(index);
        // A refused password leaves the node closed, and the walk stops before anything is
        // selected or opened.
        if (!m_parts.view->isExpanded(index))
            return;
    }
    m_parts.dbTree->select(node);
    m_parts.view->scrollTo(m_parts.model->indexOf(node));
    openSelectedNode();
}

void TreeCommands::newNode() {
    if (!m_parts.documents->offerToSaveChanges())
        return;
    NewNodeDialog dialog(*m_parts.prompter, m_parts.owner);
    if (m_parts.prompter->runDialog(dialog) != QDialog::Accepted)
        return;
    // From the popup, the new node is placed relative to the context node; otherwise it is placed
    // relative to the node whose document is open.
    const NodeId baseId = m_inPopup ? m_contextId : m_parts.documents->currentId();
    TreeNode* node = dialog.placement() == NewNodeDialog::ChildNode
                         ? m_parts.dbTree->AddChildNode(baseId, dialog.caption())
                         : m_parts.dbTree->AddSiblingNode(baseId, dialog.caption());
    // The editor is made writable so the new empty document can be started in it.
    if (m_parts.editor->isReadOnly())
        m_parts.editor->setReadOnly(false);
    EditorNewAction(*m_parts.editor, *m_parts.prompter, m_parts.owner).execute();
    m_parts.documents->makeCurrent(node->id);
    m_parts.dbTree->RefreshLeafIcons();
    // The parent may just have gained its first child, so it may need the branch icon.
    showBranchIcon(node->parent);
    m_parts.editor->setFocus();
    emit nodeCountChanged();
}

void TreeCommands::newNodeFromClipboard() {
    // Checked before the dialog, so nothing is created when there is nothing to paste.
    if (!m_parts.editor->canPaste())
        return;
    newNode();
    m_parts.editor->paste();
}

void TreeCommands::deleteNode() {
    TreeNode* node = target();
    // A protected node must pass the gate before it can be deleted.
    if (!node || !m_parts.gate->allows(node->id))
        return;
    // The question names the node, so the user sees which one goes; a pack without the named
    // form asks the plain question.
    const QString named = ReadTranslation("DelNodeNamed");
    const QString question =
        named.isEmpty() ? ReadTranslation("DelNode") : FormatTranslation(named, {node->caption});
    if (m_parts.prompter->ask(m_parts.owner, ReadTranslation("DelNode.Title"), question,
                              Prompter::Icon::Question)) {
        if (m_inPopup) {
            // DeleteSelectedSubtree removes the selection, so the context node is selected first;
            // the context id is cleared because that node is about to vanish.
            m_parts.dbTree->select(node);
            m_contextId = 0;
        }
        // A pending cut of a node about to vanish can never be pasted.
        if (const TreeNode* cut = m_parts.model->find(m_cutId); cut && isInBranch(cut, node)) {
            m_cutId = 0;
            emit pasteAvailableChanged(false);
        }
        // When the open document belongs to the deleted branch, the manager forgets it before its
        // node goes.
        const TreeNode* current = m_parts.model->find(m_parts.documents->currentId());
        if (current && isInBranch(current, node))
            m_parts.documents->forgetCurrentNode();
        m_parts.dbTree->DeleteSelectedSubtree();
        // Opens whichever node the selection lands on after the deletion.
        openSelectedNode();
        // The node that takes the deleted one's place stays in sight.
        m_parts.view->scrollTo(m_parts.view->currentIndex());
    }
    emit nodeCountChanged();
}

void TreeCommands::renameNode() {
    if (const TreeNode* node = target())
        m_parts.view->startEditing(m_parts.model->indexOf(node));
}

bool TreeCommands::mayRename(NodeId id) {
    return m_parts.gate->allows(id);
}

void TreeCommands::storeCaption(NodeId id, const QString& caption) {
    // Only a caption of nothing but whitespace is refused. Any other caption is stored as typed,
    // spaces included.
    if (caption.trimmed().isEmpty()) {
        refuseBlankCaption();
        return;
    }
    m_parts.dbTree->RenameCurrentRow(id, caption);
}

// A blank label would leave a row nobody can tell apart: it is refused as the new-node dialog
// refuses it, and the node keeps its caption. The warning waits until the label's edit field
// has closed, since the box taking the focus from it would end the edit a second time.
void TreeCommands::refuseBlankCaption() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_parts.prompter->message(m_parts.owner, ReadTranslation("Hint"),
                                      ReadTranslation("NoNULL"), Prompter::Icon::Warning);
        },
        Qt::QueuedConnection);
}

void TreeCommands::cutNode() {
    const TreeNode* node = target();
    if (!node) {
        m_parts.prompter->message(m_parts.owner, ReadTranslation("CutNode"),
                                  ReadTranslation("NoNode"), Prompter::Icon::None);
        return;
    }
    // Cutting only remembers the id; nothing moves until pasteNode runs.
    m_cutId = node->id;
    emit pasteAvailableChanged(true);
}

void TreeCommands::pasteNode() {
    TreeNode* cut = m_parts.model->find(m_cutId);
    TreeNode* node = target();
    // A target inside the cut branch, the cut node included, would make the node its own ancestor,
    // so it is refused.
    if (cut && node && !isInBranch(node, cut)) {
        moveBefore(cut, node);
        m_cutId = 0;
        m_parts.dbTree->RefreshLeafIcons();
    }
    // Paste is disabled after every attempt, whether or not the node moved.
    emit pasteAvailableChanged(false);
}

void TreeCommands::moveBefore(TreeNode* node, TreeNode* target) {
    // A top-level target has no parent row, which is stored as 0. The node takes the target's row,
    // so it lands just before the target.
    TreeNode* parent = target->parent == m_parts.model->root() ? nullptr : target->parent;
    // The row first: when the engine fails, the tree still shows what the table holds.
    m_parts.db->setParent(node->id, parent ? parent->id : 0);
    m_parts.model->moveNode(node, parent, target->row);
}

void TreeCommands::moveIntoFirst(TreeNode* node, TreeNode* target) {
    // The target becomes the parent and the node its first child, so the target may now need the
    // branch icon.
    m_parts.db->setParent(node->id, target->id);
    m_parts.model->moveNode(node, target, 0);
    showBranchIcon(target);
}

bool TreeCommands::mayDropAt(const QPoint& pos) {
    // The dragged node is always the selected one.
    const TreeNode* dragged = m_parts.dbTree->selectedNode();
    const TreeNode* over = m_parts.model->nodeAt(m_parts.view->indexAt(pos));
    return dragged && over && !isInBranch(over, dragged);
}

void TreeCommands::dropAt(const QPoint& pos) {
    if (!mayDropAt(pos))
        return;
    TreeNode* dragged = m_parts.dbTree->selectedNode();
    TreeNode* over = m_parts.model->nodeAt(m_parts.view->indexAt(pos));
    // Left of the target's indent plus 30 pixels, the node goes before the target; further right,
    // it becomes the target's first child. For a target at level 2, the split lies at 2 * kIndent
    // + 30.
    if (pos.x() < levelOf(over) * CollectionTreeView::kIndent + 30)
        moveBefore(dragged, over);
    else
        moveIntoFirst(dragged, over);
    m_parts.dbTree->RefreshLeafIcons();
}

void TreeCommands::showBranchIcon(TreeNode* node) {
    // A node that just got its first child stops showing the leaf icon.
    if (!node || node == m_parts.model->root() || node->children.empty())
        return;
    // The icon follows the node's current expanded state in the view.
    const quint8 image = m_parts.view->isExpanded(m_parts.model->indexOf(node))
                             ? CollectionModel::ImageExpanded
                             : CollectionModel::ImageCollapsed;
    m_parts.model->setImages(node, image, image);
}

bool TreeCommands::mayExpand(const QModelIndex& index) {
    const TreeNode* node = m_parts.model->nodeAt(index);
    // Without a gate function, or while that function returns false, every node may open.
    if (!node || !m_gateOnExpand || !m_gateOnExpand())
        return true;
    if (!m_parts.gate->allows(node->id))
        return false;
    // Remembered so that onExpanded, which follows this expansion, does not ask the password a
    // second time.
    m_expansionLetIn = node->id;
    return true;
}

void TreeCommands::onExpanded(const QModelIndex& index) {
    TreeNode* node = m_parts.model->nodeAt(index);
    if (!node)
        return;
    // std::exchange clears the token in every case, so it covers only the next expansion.
    const bool letIn = std::exchange(m_expansionLetIn, 0) == node->id;
    // Opened some other way (to show a node found or imported): asked now.
    if (!letIn && !m_gateChecked && m_gateOnExpand && m_gateOnExpand() &&
        !m_parts.gate->allows(node->id)) {
        m_parts.view->collapse(index);
        return;
    }
    m_parts.model->setImages(node, CollectionModel::ImageExpanded, CollectionModel::ImageExpanded);
}

void TreeCommands::onCollapsed(const QModelIndex& index) {
    if (TreeNode* node = m_parts.model->nodeAt(index))
        m_parts.model->setImages(node, CollectionModel::ImageCollapsed,
                                 CollectionModel::ImageCollapsed);
}

void TreeCommands::expandAll() {
    expandBranch(QModelIndex());
}

void TreeCommands::expandBranch(const QModelIndex& top) {
    // Passwords are asked first, in tree order; a refused branch stays closed as a whole.
    QModelIndexList allowed;
    // All passwords are asked before any node opens, and the view is not repainted while the batch
    // expands.
    const bool tooDeep = collectExpandable(top, &allowed);
    m_parts.view->setUpdatesEnabled(false);
    // Set around expandMany so onExpanded does not ask again about nodes that collectExpandable
    // already allowed.
    m_gateChecked = true;
    m_parts.view->expandMany(allowed);
    m_gateChecked = false;
    m_parts.view->setUpdatesEnabled(true);
    m_parts.dbTree->RefreshLeafIcons();
    if (tooDeep)
        m_parts.prompter->message(
            m_parts.owner, ReadTranslation("Hint"),
            FormatTranslation(ReadTranslation("ExpandDepth"), {QString::number(kMaxExpandDepth)}),
            Prompter::Icon::Information);
}

bool TreeCommands::collectExpandable(const QModelIndex& top, QModelIndexList* allowed) {
    // Depth first in tree order, with a work list: a branch may be as deep as it has nodes.
    struct Level {
        QModelIndex parent;
        int nextRow = 0;
    };
    // A valid top is opened itself unless it is a leaf, or unless it is closed and its password is
    // refused; in those cases nothing under it opens.
    if (top.isValid()) {
        if (m_parts.model->rowCount(top) == 0 ||
            (!m_parts.view->isExpanded(top) &&
             !m_parts.gate->allows(m_parts.model->nodeAt(top)->id)))
            return false;
        allowed->append(top);
    }
    // Each Level holds a parent and the next row to look at. The level reference is not used after
    // push_back, which may reallocate the vector.
    std::vector<Level> levels{{top, 0}};
    bool tooDeep = false;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.nextRow >= m_parts.model->rowCount(level.parent)) {
            levels.pop_back();
            continue;
        }
        const QModelIndex child = m_parts.model->index(level.nextRow++, 0, level.parent);
        // Leaves are skipped because opening them shows nothing.
        if (m_parts.model->rowCount(child) == 0)
            continue;
        // The stack holds one entry per level from top down to the child's parent, so children up
        // to kMaxExpandDepth levels below top open. A deeper child sets tooDeep, and its branch
        // stays closed.
        if (static_cast<int>(levels.size()) > kMaxExpandDepth) {
            tooDeep = true;
            continue;
        }
        // An open node was let in already; it is not asked again.
        if (!m_parts.view->isExpanded(child) &&
            !m_parts.gate->allows(m_parts.model->nodeAt(child)->id))
            continue;
        allowed->append(child);
        levels.push_back({child, 0});
    }
    return tooDeep;
}

void TreeCommands::collapseAll() {
    m_parts.view->setUpdatesEnabled(false);
    m_parts.view->collapseAll();
    // Branch images are reset in one step, with updates still off, before the leaf icons are
    // refreshed.
    m_parts.model->resetBranchImages();
    m_parts.view->setUpdatesEnabled(true);
    m_parts.dbTree->RefreshLeafIcons();
}

void TreeCommands::sortTree() {
    m_parts.model->sortByCaption();
}

void TreeCommands::expandOpenRoots() {
    QModelIndexList open;
    for (int row = 0; row < m_parts.model->rowCount(); ++row) {
        const QModelIndex top = m_parts.model->index(row, 0);
        if (m_parts.model->rowCount(top) == 0)
            continue;  // a leaf shows nothing more when expanded
        // Read from the database, so only top-level branches whose stored password is empty open
        // at the start.
        const auto node = m_parts.db->readNode(m_parts.model->nodeAt(top)->id);
        if (node && node->password.isEmpty())
            open.append(top);
    }
    m_parts.view->expandMany(open);
}

void TreeCommands::showPopupMenu(bool byMouse, const QPoint& pos, const QPoint& globalPos) {
    // A keyboard popup, or a click off any row, falls back to the selected node; with neither, the
    // context is 0.
    const TreeNode* node = byMouse ? m_parts.model->nodeAt(m_parts.view->indexAt(pos)) : nullptr;
    if (!node)
        node = m_parts.dbTree->selectedNode();
    beginPopup(node ? node->id : 0);
    // exec blocks until the menu closes, so commands triggered from the menu run while m_inPopup
    // is set.
    if (m_popupMenu)
        m_popupMenu->exec(globalPos);
    endPopup();
}

void TreeCommands::beginPopup(NodeId contextId) {
    m_contextId = contextId;
    m_inPopup = true;
    // Emitted after the context is set, so TreeActions can update the protection items before the
    // menu shows.
    emit popupAboutToShow(contextId);
}

void TreeCommands::endPopup() {
    m_inPopup = false;
}
