#pragma once

#include <QModelIndexList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

#include "store/NodeId.h"
#include "tree/ui/CollectionTree.h"

class CollectionTreeView;
class CurrentDocument;
class PasswordGate;
class Prompter;
class QMenu;
class QWidget;
struct TreeNode;

// The commands that shape the collection tree: new, delete, rename, cut and paste, dragging,
// expanding and collapsing, sorting. A command chosen from the tree's popup menu acts on the
// context node; started anywhere else it acts on the selected node.
class TreeCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreeCommands)
public:
    // Full Expand opens nodes down to this level: the view lays out open levels recursively,
    // and far deeper chains would exhaust the stack.
    static constexpr int kMaxExpandDepth = 1000;

    // document: new nodes start an empty one; pasting fills it. owner parents the boxes and
    // dialogs.
    TreeCommands(const CollectionTree& tree, CurrentDocument& document, PasswordGate& gate,
                 Prompter& prompter, QWidget* owner, QObject* parent = nullptr);
    // The view outlives the commands when the collection is opened again: from then on it
    // allows no renaming and no dropping until new commands take it over.
    ~TreeCommands() override;

    // Asked whether expanding a node by hand must pass the password gate: only once the main
    // window has been shown.
    void setGateOnExpand(std::function<bool()> gateOnExpand) {
        m_gateOnExpand = std::move(gateOnExpand);
    }
    // The tree's popup menu, run for the context node.
    void setPopupMenu(QMenu* popupMenu);

    void newNode();
    void newNodeFromClipboard();
    void deleteNode();
    void renameNode();
    bool mayRename(NodeId id);
    // Stores a label edited in place; a blank one is refused with a warning.
    void storeCaption(NodeId id, const QString& caption);
    void cutNode();
    void pasteNode();
    bool mayDropAt(const QPoint& pos);
    void dropAt(const QPoint& pos);
    void expandAll();
    // Opens the whole branch under top (invalid: the whole tree), asking the passwords of its
    // closed nodes first; a refused node's branch stays closed.
    void expandBranch(const QModelIndex& top);
    void collapseAll();
    void sortTree();
    void onExpanded(const QModelIndex& index);
    void onCollapsed(const QModelIndex& index);
    void expandOpenRoots();
    // Node change: the selected node's document is opened (a click, Up or Down in the tree).
    void openSelectedNode();
    // Node change to node id from elsewhere (a search result): its branch opens, each closed
    // node asking its password, and it is selected and opened as a click on it would. A refused
    // password on the way leaves the tree and the current node as they were.
    void openNodeInTree(NodeId id);

    // The popup menu's run for a context node (0: none); commands triggered in between act on
    // it. Tests drive the popup path through these.
    void beginPopup(NodeId contextId);
    void endPopup();
    NodeId contextId() const { return m_contextId; }
    NodeId cutId() const { return m_cutId; }

signals:
    void nodeCountChanged();
    // A cut node waits to be pasted (true) or not any more (false).
    void pasteAvailableChanged(bool available);
    // The popup menu is about to open for the context node (0: none).
    void popupAboutToShow(NodeId contextId);

private:
    void showPopupMenu(bool byMouse, const QPoint& pos, const QPoint& globalPos);
    void refuseBlankCaption();
    TreeNode* target() const;
    bool isInBranch(const TreeNode* node, const TreeNode* branchTop) const;
    void moveBefore(TreeNode* node, TreeNode* target);
    void moveIntoFirst(TreeNode* node, TreeNode* target);
    void showBranchIcon(TreeNode* node);
    // Collects what expandBranch opens; true when it left nodes deeper than kMaxExpandDepth.
    bool collectExpandable(const QModelIndex& top, QModelIndexList* allowed);
    // Asked by the view before the user opens a node: the password first.
    bool mayExpand(const QModelIndex& index);

    CollectionTree m_tree;
    CurrentDocument& m_document;
    PasswordGate& m_gate;
    Prompter& m_prompter;
    QWidget* m_owner;
    QPointer<CollectionTreeView> m_view;  // null once the view is gone before the commands
    std::function<bool()> m_gateOnExpand;
    QMenu* m_popupMenu = nullptr;
    bool m_inPopup = false;
    bool m_gateChecked = false;   // expansions of a bulk expand were asked about already
    NodeId m_expansionLetIn = 0;  // the node the view is about to open, asked about already
    NodeId m_contextId = 0;
    NodeId m_cutId = 0;
};
