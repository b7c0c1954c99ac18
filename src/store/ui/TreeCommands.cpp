/*
 * Routes the tree view's hooks and signals into commands that change the collection through its
 * rows (db), its model and DbTree, and that keep the icons and the editor in step. A command's
 * node comes from target(): while a popup run is open (beginPopup to endPopup) it is the context
 * node, otherwise the selected node. m_cutId keeps a cut node until it is pasted. m_gateChecked
 * lets a bulk expand ask for passwords once instead of on every expanded signal. Moves write the
 * row's new parent before they move the node in the model.
 */
#include "store/ui/TreeCommands.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "config/ui/ReportErrors.h"
#include "documents/ui/CurrentDocument.h"
#include "documents/ui/PasswordGate.h"
#include "editor/EditorNewAction.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"
#include "store/DbTree.h"
#include "store/ui/CollectionTreeView.h"
#include "store/ui/TFrmNew.h"

namespace {

QString t(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

// Counts the ancestors that have a parent themselves, so the parentless top of the chain is left
// out: a node directly under it is at level 0, and that node's child is at level 1.
int levelOf(const TreeNode* node) {
    int level = 0;
    for (const TreeNode* up = node->parent; up && up->parent; up = up->parent) ++level;
    return level;
}

}  // namespace

TreeCommands::TreeCommands(const Parts& parts, QObject* parent) : QObject(parent), m_p(parts) {
    CollectionTreeView* view = m_p.tv1;
    // A model index with no node behind it refuses editing; otherwise the password gate decides.
    view->editingAllowed = [this](const QModelIndex& index) {
        const TreeNode* node = m_p.model->nodeAt(index);
        return node && tv1Editing(node->id);
    };
    view->popupRequested = [this](bool byMouse, const QPoint& pos, const QPoint& globalPos) {
        tv1MouseUp(byMouse, pos, globalPos);
    };
    view->dragOver = [this](const QPoint& pos) { return tv1DragOver(pos); };
    // Errors from a drop are reported to the user instead of leaving the drop event.
    view->dragDrop = [this](const QPoint& pos) {
        RunReportingErrors(*m_p.prompter, m_p.owner, [&] { tv1DragDrop(pos); });
    };
    connect(view, &QTreeView::expanded, this, &TreeCommands::tv1Expanded);
    connect(view, &QTreeView::collapsed, this, &TreeCommands::tv1Collapsed);
    // An edit the model has taken is written through to the row; failures are reported.
    connect(m_p.model, &CollectionModel::captionEdited, this,
            [this](int id, const QString& caption) {
                RunReportingErrors(*m_p.prompter, m_p.owner, [&] { tv1Edited(id, caption); });
            });
}

void TreeCommands::setPopupMenu(QMenu* pm1, QAction* paste1,
                                std::function<void(int contextId)> aboutToShow) {
    // Paste stays off until Cut1Click marks a node.
    m_pm1 = pm1;
    m_paste1 = paste1;
    m_aboutToShowPopup = std::move(aboutToShow);
    if (m_paste1)
        m_paste1->setEnabled(false);
}

// In a popup run, a context id of 0, or of a node that is gone, gives null, and the commands then
// do nothing.
TreeNode* TreeCommands::target() const {
    return m_inPopup ? m_p.model->find(m_contextId) : m_p.tree->selectedNode();
}

// True also when node is branchTop itself, so a node counts as inside its own branch.
bool TreeCommands::isInBranch(const TreeNode* node, const TreeNode* branchTop) const {
    for (const TreeNode* up = node; up; up = up->parent)
        if (up == branchTop)
            return true;
    return false;
}

void TreeCommands::countChanged() {
    if (m_countChanged)
        m_countChanged();
}

// When saving is cancelled or the dialog is not accepted, nothing is made. The new node goes
// beside or under the popup's context node, else the current document's node. The editor is made
// writable and the new-document action runs on it before the node becomes current. The parent
// switches to the branch icon when it has just got its first child.
void TreeCommands::ActNewExecute() {
    if (!m_p.current->OfferToSaveChanges())
        return;
    TFrmNew dialog(*m_p.prompter, m_p.owner);
    if (m_p.prompter->runDialog(dialog) != QDialog::Accepted)
        return;
    const int baseId = m_inPopup ? m_contextId : m_p.current->currentId();
    TreeNode* node = dialog.placement() == TFrmNew::ChildNode
                         ? m_p.tree->AddChildNode(baseId, dialog.caption())
                         : m_p.tree->AddSiblingNode(baseId, dialog.caption());
    if (m_p.rve->isReadOnly())
        m_p.rve->setReadOnly(false);
    EditorNewAction(*m_p.rve, *m_p.prompter, m_p.owner).execute();
    m_p.current->makeCurrent(node->id);
    m_p.tree->RefreshLeafIcons();
    showBranchIcon(node->parent);
    m_p.rve->setFocus();
    countChanged();
}

// With nothing to paste, no node is made; otherwise the paste lands in the editor after the new
// node has become current.
void TreeCommands::btn3Click() {
    if (!m_p.rve->canPaste())
        return;
    ActNewExecute();
    m_p.rve->paste();
}

// A node behind a password that the gate refuses is not deleted.
void TreeCommands::ActDeleteFileExecute() {
    TreeNode* node = target();
    if (!node || !m_p.gate->Allows(node->id))
        return;
    if (m_p.prompter->ask(m_p.owner, t("DelNode.Title"), t("DelNode"), Prompter::Icon::Question)) {
        // DeleteSelectedSubtree works on the selection, so a popup's context node is selected
        // first; the context id is cleared because that node is about to go.
        if (m_inPopup) {
            m_p.tree->select(node);
            m_contextId = 0;
        }
        // A pending cut of a node about to vanish can never be pasted.
        if (const TreeNode* cut = m_p.model->find(m_cutId); cut && isInBranch(cut, node))
            m_cutId = 0;
        // When the open document lies inside the branch being deleted, the current node is dropped
        // before the delete; tv1Click then takes up whatever node is selected afterwards.
        const TreeNode* current = m_p.model->find(m_p.current->currentId());
        if (current && isInBranch(current, node))
            m_p.current->forgetCurrentNode();
        m_p.tree->DeleteSelectedSubtree();
        m_p.current->tv1Click();
    }
    // The count listener is told even when the question was declined.
    countChanged();
}

// With no target, nothing starts; the edit still passes through the view's editingAllowed hook and
// so through the password gate.
void TreeCommands::Rename1Click() {
    if (const TreeNode* node = target())
        m_p.tv1->startEditing(m_p.model->indexOf(node));
}

bool TreeCommands::tv1Editing(int id) {
    return m_p.gate->Allows(id);
}

void TreeCommands::tv1Edited(int id, const QString& caption) {
    m_p.tree->RenameCurrentRow(id, caption);
}

// Cut only marks the node; the node stays in place until Paste1Click moves it.
void TreeCommands::Cut1Click() {
    const TreeNode* node = target();
    if (!node) {
        m_p.prompter->message(m_p.owner, t("CutNode"), t("NoNode"), Prompter::Icon::None);
        return;
    }
    m_cutId = node->id;
    if (m_paste1)
        m_paste1->setEnabled(true);
}

// The cut node goes before the target, under the target's parent. A target inside the cut branch,
// the cut node itself included, is refused. The Paste item is switched off after every attempt.
void TreeCommands::Paste1Click() {
    TreeNode* cut = m_p.model->find(m_cutId);
    TreeNode* node = target();
    if (cut && node && !isInBranch(node, cut)) {
        moveBefore(cut, node);
        m_cutId = 0;
        m_p.tree->RefreshLeafIcons();
    }
    if (m_paste1)
        m_paste1->setEnabled(false);
}

// A target directly under the model's root gives a null model parent and parent id 0 for the row.
// For a target at row 2 under node 7, the row's parent becomes 7 and the node takes row 2 of node
// 7.
void TreeCommands::moveBefore(TreeNode* node, TreeNode* target) {
    TreeNode* parent = target->parent == m_p.model->root() ? nullptr : target->parent;
    // The row first: when the engine fails, the tree still shows what the table holds.
    m_p.db->setParent(node->id, parent ? parent->id : 0);
    m_p.model->moveNode(node, parent, target->row);
}

// Makes node the first child of target and switches target to the branch icon.
void TreeCommands::moveIntoFirst(TreeNode* node, TreeNode* target) {
    m_p.db->setParent(node->id, target->id);
    m_p.model->moveNode(node, target, 0);
    showBranchIcon(target);
}

// The dragged node is the selected one, because the press selected it. A point with no node is
// refused, as is a node inside the dragged branch or the dragged node itself.
bool TreeCommands::tv1DragOver(const QPoint& pos) {
    const TreeNode* dragged = m_p.tree->selectedNode();
    const TreeNode* over = m_p.model->nodeAt(m_p.tv1->indexAt(pos));
    return dragged && over && !isInBranch(over, dragged);
}

// The drop point's x decides the move. Left of the node's indent plus 30 pixels, the node is moved
// before it; further right, it becomes the first child. With kIndent 19, a node at level 1 splits
// at 49: x 40 moves before it, x 60 moves inside.
void TreeCommands::tv1DragDrop(const QPoint& pos) {
    if (!tv1DragOver(pos))
        return;
    TreeNode* dragged = m_p.tree->selectedNode();
    TreeNode* over = m_p.model->nodeAt(m_p.tv1->indexAt(pos));
    if (pos.x() < levelOf(over) * CollectionTreeView::kIndent + 30)
        moveBefore(dragged, over);
    else
        moveIntoFirst(dragged, over);
    m_p.tree->RefreshLeafIcons();
}

// The root and childless nodes keep their icons; the image follows the node's expanded state in
// the view.
void TreeCommands::showBranchIcon(TreeNode* node) {
    // A node that just got its first child stops showing the leaf icon.
    if (!node || node == m_p.model->root() || node->children.empty())
        return;
    const quint8 image = m_p.tv1->isExpanded(m_p.model->indexOf(node))
                             ? CollectionModel::ImageExpanded
                             : CollectionModel::ImageCollapsed;
    m_p.model->setImages(node, image, image);
}

void TreeCommands::tv1Expanded(const QModelIndex& index) {
    TreeNode* node = m_p.model->nodeAt(index);
    if (!node)
        return;
    // Outside a bulk expand, once the window has been shown, an expansion into a branch the gate
    // refuses is undone at once. Before the window is shown, no password is asked.
    if (!m_gateChecked && m_shownOnce && m_shownOnce() && !m_p.gate->Allows(node->id)) {
        m_p.tv1->collapse(index);
        return;
    }
    m_p.model->setImages(node, CollectionModel::ImageExpanded, CollectionModel::ImageExpanded);
}

void TreeCommands::tv1Collapsed(const QModelIndex& index) {
    if (TreeNode* node = m_p.model->nodeAt(index))
        m_p.model->setImages(node, CollectionModel::ImageCollapsed,
                             CollectionModel::ImageCollapsed);
}

// m_gateChecked holds only during expandMany, so the expanded signals it causes skip the gate.
// Updates stay off so the tree repaints once.
void TreeCommands::Exp1Click() {
    // Passwords are asked first, in tree order; a refused branch stays closed as a whole.
    QModelIndexList allowed;
    collectExpandable(QModelIndex(), &allowed);
    m_p.tv1->setUpdatesEnabled(false);
    m_gateChecked = true;
    m_p.tv1->expandMany(allowed);
    m_gateChecked = false;
    m_p.tv1->setUpdatesEnabled(true);
    m_p.tree->RefreshLeafIcons();
}

// Walks the model depth first and leaves out leaves. A refused node's subtree is not visited, so
// nothing below it opens.
void TreeCommands::collectExpandable(const QModelIndex& parent, QModelIndexList* allowed) {
    for (int row = 0; row < m_p.model->rowCount(parent); ++row) {
        const QModelIndex child = m_p.model->index(row, 0, parent);
        if (m_p.model->rowCount(child) == 0)
            continue;
        // An open node was let in already; it is not asked again.
        if (!m_p.tv1->isExpanded(child) && !m_p.gate->Allows(m_p.model->nodeAt(child)->id))
            continue;
        allowed->append(child);
        collectExpandable(child, allowed);
    }
}

// Collapses everything with painting off and returns every branch image to its closed form.
void TreeCommands::s1Click() {
    m_p.tv1->setUpdatesEnabled(false);
    m_p.tv1->collapseAll();
    m_p.model->resetBranchImages();
    m_p.tv1->setUpdatesEnabled(true);
    m_p.tree->RefreshLeafIcons();
}

void TreeCommands::Stroe1Click() {
    m_p.model->sortByCaption();
}

// Opens, in one layout, the top-level branches whose stored row has no password; a node whose row
// cannot be read stays closed. The gate is not asked.
void TreeCommands::ExpandOpenRoots() {
    QModelIndexList open;
    for (int row = 0; row < m_p.model->rowCount(); ++row) {
        const QModelIndex top = m_p.model->index(row, 0);
        if (m_p.model->rowCount(top) == 0)
            continue;  // a leaf shows nothing more when expanded
        const auto node = m_p.db->readNode(m_p.model->nodeAt(top)->id);
        if (node && node->password.isEmpty())
            open.append(top);
    }
    m_p.tv1->expandMany(open);
}

// By mouse, the node under the pointer is the context. By keyboard, or over empty space, the
// selected node is; 0 when neither exists.
void TreeCommands::tv1MouseUp(bool byMouse, const QPoint& pos, const QPoint& globalPos) {
    const TreeNode* node = byMouse ? m_p.model->nodeAt(m_p.tv1->indexAt(pos)) : nullptr;
    if (!node)
        node = m_p.tree->selectedNode();
    beginPopup(node ? node->id : 0);
    // exec blocks until the menu closes, so every command chosen from it runs while m_inPopup is
    // set.
    if (m_pm1)
        m_pm1->exec(globalPos);
    endPopup();
}

// The callback gets the context id so that it can prepare the menu's items for that node.
void TreeCommands::beginPopup(int contextId) {
    m_contextId = contextId;
    m_inPopup = true;
    if (m_aboutToShowPopup)
        m_aboutToShowPopup(contextId);
}

void TreeCommands::endPopup() {
    m_inPopup = false;
}
