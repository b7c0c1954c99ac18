#pragma once

#include <QModelIndexList>
#include <QObject>
#include <QPoint>
#include <functional>

class CollectionDb;
class CollectionModel;
class CollectionTreeView;
class CurrentDocument;
class DbTree;
class PasswordGate;
class Prompter;
class QAction;
class QMenu;
class QTextEdit;
class QWidget;
struct TreeNode;

// The commands that shape the collection tree: new, delete, rename, cut and paste, dragging,
// expanding and collapsing, sorting. A command chosen from the tree's popup menu acts on the
// context node; started anywhere else it acts on the selected node.
class TreeCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        CollectionDb* db = nullptr;
        CollectionModel* model = nullptr;
        DbTree* tree = nullptr;
        CurrentDocument* current = nullptr;
        PasswordGate* gate = nullptr;
        Prompter* prompter = nullptr;
        CollectionTreeView* tv1 = nullptr;
        QTextEdit* rve = nullptr;
        QWidget* owner = nullptr;
    };

    explicit TreeCommands(const Parts& parts, QObject* parent = nullptr);

    // Expansion asks for passwords only once the main window has been shown.
    void setShownOnce(std::function<bool()> shownOnce) { m_shownOnce = std::move(shownOnce); }
    void setNodeCountChanged(std::function<void()> changed) { m_countChanged = std::move(changed); }
    // The popup menu pm1, its Paste item, and what prepares the menu for its context node.
    void setPopupMenu(QMenu* pm1, QAction* paste1, std::function<void(int contextId)> aboutToShow);

    void ActNewExecute();
    void btn3Click();
    void ActDeleteFileExecute();
    void Rename1Click();
    bool tv1Editing(int id);
    void tv1Edited(int id, const QString& caption);
    void Cut1Click();
    void Paste1Click();
    bool tv1DragOver(const QPoint& pos);
    void tv1DragDrop(const QPoint& pos);
    void Exp1Click();
    void s1Click();
    void Stroe1Click();
    void tv1Expanded(const QModelIndex& index);
    void tv1Collapsed(const QModelIndex& index);
    void ExpandOpenRoots();

    // The popup menu's run for a context node (0: none); commands triggered in between act on
    // it. Tests drive the popup path through these.
    void beginPopup(int contextId);
    void endPopup();
    int contextId() const { return m_contextId; }
    int cutId() const { return m_cutId; }

private:
    void tv1MouseUp(bool byMouse, const QPoint& pos, const QPoint& globalPos);
    TreeNode* target() const;
    bool isInBranch(const TreeNode* node, const TreeNode* branchTop) const;
    void moveBefore(TreeNode* node, TreeNode* target);
    void moveIntoFirst(TreeNode* node, TreeNode* target);
    void showBranchIcon(TreeNode* node);
    void collectExpandable(const QModelIndex& parent, QModelIndexList* allowed);
    void countChanged();

    Parts m_p;
    std::function<bool()> m_shownOnce;
    std::function<void()> m_countChanged;
    std::function<void(int)> m_aboutToShowPopup;
    QMenu* m_pm1 = nullptr;
    QAction* m_paste1 = nullptr;
    bool m_inPopup = false;
    bool m_gateChecked = false;  // expansions of a bulk expand were asked about already
    int m_contextId = 0;
    int m_cutId = 0;
};
