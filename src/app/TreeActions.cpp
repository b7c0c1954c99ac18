/*
 * Creates the collection tree's actions, places them on the tree toolbar and in the popup menu,
 * and later connects each one to the object that carries it out. The constructor fills the public
 * action members, and wire must come after it because it connects those members. Each command runs
 * inside RunReportingErrors with the prompter and the window. The popup menu and Paste1 are handed
 * to TreeCommands together with a callback that passes the context node and the three protection
 * items to NodeProtection's pm1Popup.
 */
#include "app/TreeActions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "config/ui/ReportErrors.h"
#include "documents/ui/CurrentDocument.h"
#include "documents/ui/NodeProtection.h"
#include "store/ui/TreeCommands.h"

namespace {

QAction* namedAction(QObject* parent, const char* name, const QString& caption) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

// A toolbar button that carries the designed name, so its caption and hint are localized. It
// is not bound to the action as its default action, which would overwrite those texts with the
// action's own whenever the action changes.
void addNamedButton(QToolBar* bar, QAction* action, const char* name) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(action->icon());
    button->setText(action->text());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
    bar->addWidget(button);
}

}  // namespace

TreeActions::TreeActions(QWidget* window, QToolBar* tb1) : QObject(window), m_window(window) {
    const QStyle* style = QApplication::style();
    ActNew = namedAction(window, "ActNew", tr("&New"));
    ActNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ActNew->setIcon(
        QIcon::fromTheme(QStringLiteral("document-new"), style->standardIcon(QStyle::SP_FileIcon)));
    ActDeleteFile = namedAction(window, "ActDeleteFile", tr("&Delete.."));
    ActDeleteFile->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-delete"), style->standardIcon(QStyle::SP_TrashIcon)));
    for (QAction* bound : {ActNew, ActDeleteFile}) bound->setProperty("boundAction", true);
    // Adding the action to the window lets its Ctrl+N shortcut work anywhere in that window, not
    // only where a menu or toolbar holding it is visible.
    window->addAction(ActNew);
    buildToolBar(tb1);
    buildPopup();
}

// Needs pm1 to exist, so it works only inside buildPopup after the menu is made; the order of
// calls sets the order of the items in the menu.
QAction* TreeActions::item(const char* name, const QString& caption) {
    QAction* action = namedAction(pm1, name, caption);
    pm1->addAction(action);
    return action;
}

void TreeActions::buildToolBar(QToolBar* tb1) {
    // This action and the sort action are parented to the toolbar but not added to it; the named
    // buttons below trigger them.
    m_btn3 = namedAction(tb1, "btn3Action", tr("From Clipboard"));
    m_btn3->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste"),
                                     QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon)));
    m_btnSortA = namedAction(tb1, "btnSortAAction", tr("&Ascending"));
    m_btnSortA->setIcon(QIcon::fromTheme(
        QStringLiteral("view-sort-ascending"),
        QApplication::style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton)));
    tb1->addAction(ActNew);
    tb1->addAction(ActDeleteFile);
    addNamedButton(tb1, m_btn3, "btn3");
    tb1->addSeparator();
    addNamedButton(tb1, m_btnSortA, "btnSortA");
}

void TreeActions::buildPopup() {
    pm1 = new QMenu(m_window);
    pm1->setObjectName(QStringLiteral("pm1"));
    pm1->addAction(ActNew);
    pm1->addAction(ActDeleteFile);
    m_rename1 = item("Rename1", tr("&Rename"));
    m_cut1 = item("Cut1", tr("&Cut Node"));
    Paste1 = item("Paste1", tr("&Paste Node"));
    // Starts disabled; it is passed to setPopupMenu together with the menu when wire runs.
    Paste1->setEnabled(false);
    pm1->addSeparator();
    m_exp1 = item("Exp1", tr("Full &Expand"));
    m_s1 = item("s1", tr("Full &Collapse"));
    m_stroe1 = item("Stroe1", tr("&Sort"));
    pm1->addSeparator();
    Lock1 = item("Lock1", tr("Add &PassWord..."));
    RemovePassWord1 = item("RemovePassWord1", tr("Re&move PassWord..."));
    Lock2 = item("Lock2", tr("L&ock"));
    Lock2->setCheckable(true);
}

void TreeActions::wire(TreeCommands& commands, NodeProtection& protection, CurrentDocument& current,
                       Prompter& prompter) {
    // run is copied into each connection, and prompter is captured by reference, so the prompter
    // must outlive this object; because this object is the connection's context, the connections
    // end when it is destroyed.
    const auto on = [&](QAction* action, std::function<void()> run) {
        connect(action, &QAction::triggered, this,
                [this, &prompter, run] { RunReportingErrors(prompter, m_window, run); });
    };
    // The lambdas keep these pointers after wire returns, so the commands, the protection and the
    // current document must outlive this object.
    TreeCommands* c = &commands;
    NodeProtection* p = &protection;
    on(ActNew, [c] { c->ActNewExecute(); });
    on(ActDeleteFile, [c] { c->ActDeleteFileExecute(); });
    on(m_btn3, [c] { c->btn3Click(); });
    // The toolbar's sort button and the popup's Sort item both run the same command.
    on(m_btnSortA, [c] { c->Stroe1Click(); });
    on(m_rename1, [c] { c->Rename1Click(); });
    on(m_cut1, [c] { c->Cut1Click(); });
    on(Paste1, [c] { c->Paste1Click(); });
    on(m_exp1, [c] { c->Exp1Click(); });
    on(m_s1, [c] { c->s1Click(); });
    on(m_stroe1, [c] { c->Stroe1Click(); });
    on(Lock1, [c, p] { p->Lock1Click(c->contextId()); });
    on(RemovePassWord1, [c, p] { p->RemovePassWord1Click(c->contextId()); });
    CurrentDocument* d = &current;
    on(Lock2, [this, c, p, d] {
        // Edits made before the lock are offered first: a locked node's changes are never
        // offered later.
        if (Lock2->isChecked() && c->contextId() == d->currentId() && !d->OfferToSaveChanges()) {
            // When the user declines the save offer, the item is set back to unchecked and
            // Lock2Click is not called at all.
            Lock2->setChecked(false);
            return;
        }
        p->Lock2Click(c->contextId(), Lock2->isChecked());
    });
    commands.setPopupMenu(pm1, Paste1, [this, p](int contextId) {
        p->pm1Popup(contextId, Lock1, RemovePassWord1, Lock2);
    });
}
