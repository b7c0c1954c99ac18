/*
 * Creates the collection tree's actions in the registry, places them on the tree toolbar and in
 * the tree's popup menu, and later connects their triggers to a given set of tree subsystems. The
 * constructor must run first, because it adds the actions that wire() looks up by id. unwire()
 * drops the connections recorded in m_wiring, so the actions fall silent before the subsystems are
 * destroyed. Each triggered command runs through RunReportingErrors with the prompter, so a
 * failure is reported with StoreFailureText instead of escaping the slot.
 */
#include "tree/TreeActions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "actions/ActionRegistry.h"
#include "config/ui/ReportErrors.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/NodeProtection.h"
#include "documents/ui/StoreFailureText.h"
#include "tree/TreeCommands.h"
#include "tree/ui/CollectionPage.h"
#include "tree/ui/CollectionTreeView.h"

namespace {

// Prefers the desktop theme's icon by name and falls back to the style's standard pixmap when the
// theme has none.
QIcon themeIcon(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

// A toolbar button that carries its fixed object name, so its caption and hint are localized. It
// is not bound to the action as its default action, which would overwrite those texts with the
// action's own whenever the action changes.
void addNamedButton(QToolBar* bar, QAction* action, const char* name) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(action->icon());
    button->setText(action->text());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // As the bar's other buttons: Tab passes it by, so Enter never sorts the tree unawares.
    button->setFocusPolicy(Qt::NoFocus);
    // A click only triggers the action; the icon and text are copied once above and do not follow
    // later changes to the action.
    QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
    bar->addWidget(button);
}

}  // namespace

TreeActions::TreeActions(ActionRegistry& actions, QWidget* window, CollectionPage& page)
    : QObject(window), m_actions(actions), m_window(window) {
    // The actions must exist before the toolbar and the popup menu look them up by id.
    addActions();
    buildToolBar(page.toolBar());
    // WidgetShortcut, together with adding the action to the tree view, makes the Delete key fire
    // only while the tree has the focus, so Delete pressed elsewhere never removes a node.
    QAction* deleteNode = m_actions.get(Action::DeleteNode);
    deleteNode->setShortcut(QKeySequence::Delete);
    deleteNode->setShortcutContext(Qt::WidgetShortcut);
    page.treeView()->addAction(deleteNode);
    buildPopupMenu();
}

void TreeActions::addActions() {
    QAction* newNode = m_actions.add(Action::NewNode, tr("&New"), QKeySequence::New);
    newNode->setIcon(themeIcon("document-new", QStyle::SP_FileIcon));
    QAction* deleteNode = m_actions.add(Action::DeleteNode, tr("&Delete.."));
    deleteNode->setIcon(themeIcon("edit-delete", QStyle::SP_TrashIcon));
    // Their texts come from the action list step, not from the menus they appear in.
    for (QAction* bound : {newNode, deleteNode}) bound->setProperty("boundAction", true);
    // Adding New to the window makes its shortcut work anywhere in the window, unlike Delete.
    m_window->addAction(newNode);
    m_actions.add(Action::NewNodeFromClipboard, tr("From Clipboard"))
        ->setIcon(themeIcon("edit-paste", QStyle::SP_FileLinkIcon));
    m_actions.add(Action::SortAscending, tr("&Ascending"))
        ->setIcon(themeIcon("view-sort-ascending", QStyle::SP_ToolBarVerticalExtensionButton));
    m_actions.add(Action::RenameNode, tr("&Rename"));
    m_actions.add(Action::CutNode, tr("&Cut Node"));
    // Paste starts disabled and is enabled only through TreeCommands::pasteAvailableChanged, after
    // wiring and once a node has been cut.
    m_actions.add(Action::PasteNode, tr("&Paste Node"))->setEnabled(false);
    m_actions.add(Action::FullExpand, tr("Full &Expand"));
    m_actions.add(Action::FullCollapse, tr("Full Coll&apse"));
    m_actions.add(Action::SortTree, tr("&Sort"));
    m_actions.add(Action::AddPassword, tr("Add Pass&Word..."));
    m_actions.add(Action::RemovePassword, tr("Re&move PassWord..."));
    // Checkable, because wire() reads its checked state to decide whether to lock or unlock the
    // context node.
    m_actions.add(Action::ToggleLock, tr("L&ock"))->setCheckable(true);
}

void TreeActions::buildToolBar(QToolBar* treeToolBar) {
    treeToolBar->addAction(m_actions.get(Action::NewNode));
    treeToolBar->addAction(m_actions.get(Action::DeleteNode));
    // These two get named buttons instead of plain action buttons so their texts can be localized
    // by object name; they still trigger the registry's actions.
    addNamedButton(treeToolBar, m_actions.get(Action::NewNodeFromClipboard), "btn3");
    treeToolBar->addSeparator();
    addNamedButton(treeToolBar, m_actions.get(Action::SortAscending), "btnSortA");
}

void TreeActions::buildPopupMenu() {
    m_popupMenu = new QMenu(m_window);
    m_popupMenu->setObjectName(QStringLiteral("pm1"));
    const auto add = [this](std::initializer_list<Action> ids) {
        for (Action id : ids) m_popupMenu->addAction(m_actions.get(id));
    };
    add({Action::NewNode, Action::DeleteNode, Action::RenameNode, Action::CutNode,
         Action::PasteNode});
    m_popupMenu->addSeparator();
    add({Action::FullExpand, Action::FullCollapse, Action::SortTree});
    m_popupMenu->addSeparator();
    add({Action::AddPassword, Action::RemovePassword, Action::ToggleLock});
}

void TreeActions::wire(TreeCommands& commands, NodeProtection& protection,
                       DocumentManager& documents, Prompter& prompter) {
    // The previous binding is dropped first, so a second call never leaves an action triggering
    // both the old and the new subsystems.
    unwire();
    // Each binding wraps its command in RunReportingErrors and is recorded in m_wiring so that
    // unwire() can remove it.
    const auto on = [&](Action id, std::function<void()> run) {
        m_wiring << connect(m_actions.get(id), &QAction::triggered, this, [this, &prompter, run] {
            RunReportingErrors(prompter, m_window, run, StoreFailureText);
        });
    };
    // The command lambdas capture raw pointers. These stay valid only while the subsystems live,
    // which is why unwire() must run before the subsystems go.
    TreeCommands* tree = &commands;
    NodeProtection* protect = &protection;
    on(Action::NewNode, [tree] { tree->newNode(); });
    on(Action::DeleteNode, [tree] { tree->deleteNode(); });
    on(Action::NewNodeFromClipboard, [tree] { tree->newNodeFromClipboard(); });
    // The toolbar's Ascending button and the menu's Sort run the same caption sort.
    on(Action::SortAscending, [tree] { tree->sortTree(); });
    on(Action::RenameNode, [tree] { tree->renameNode(); });
    on(Action::CutNode, [tree] { tree->cutNode(); });
    on(Action::PasteNode, [tree] { tree->pasteNode(); });
    on(Action::FullExpand, [tree] { tree->expandAll(); });
    on(Action::FullCollapse, [tree] { tree->collapseAll(); });
    on(Action::SortTree, [tree] { tree->sortTree(); });
    // The protection items act on the popup's context node, which is 0 when the menu opened with
    // no node.
    on(Action::AddPassword, [tree, protect] { protect->setPassword(tree->contextId()); });
    on(Action::RemovePassword, [tree, protect] { protect->removePassword(tree->contextId()); });
    QAction* lock = m_actions.get(Action::ToggleLock);
    DocumentManager* current = &documents;
    on(Action::ToggleLock, [lock, tree, protect, current] {
        // Edits made before the lock are offered first: a locked node's changes are never
        // offered later.
        if (lock->isChecked() && tree->contextId() == current->currentId() &&
            !current->offerToSaveChanges()) {
            // When the save offer returns false, the check mark is undone and nothing is locked.
            lock->setChecked(false);
            return;
        }
        protect->setLocked(tree->contextId(), lock->isChecked());
    });
    QAction* paste = m_actions.get(Action::PasteNode);
    connect(&commands, &TreeCommands::pasteAvailableChanged, paste, &QAction::setEnabled);
    // Before each popup opens, NodeProtection brings the three protection items up to date for the
    // context node.
    m_wiring << connect(&commands, &TreeCommands::popupAboutToShow, this,
                        [this, protect](NodeId contextId) {
                            protect->updateMenuItems(contextId, m_actions.get(Action::AddPassword),
                                                     m_actions.get(Action::RemovePassword),
                                                     m_actions.get(Action::ToggleLock));
                        });
    // Handing over the menu also disables Paste, because setPopupMenu emits
    // pasteAvailableChanged(false).
    commands.setPopupMenu(m_popupMenu);
}

void TreeActions::unwire() {
    // Only the recorded connections are removed; the actions and the menu stay as they are.
    for (const QMetaObject::Connection& connection : m_wiring) disconnect(connection);
    m_wiring.clear();
}
