#include "actions/ActionRegistry.h"

#include <QAction>

namespace {

struct NamedAction {
    Action id;
    const char* objectName;
};

// The object names are the language packs' keys: "ActNew.caption", "Cut1.caption", ...
constexpr NamedAction kObjectNames[] = {
    {Action::NewNode, "ActNew"},
    {Action::Save, "ActSave"},
    {Action::DeleteNode, "ActDeleteFile"},
    {Action::NewNodeFromClipboard, "btn3Action"},
    {Action::SortAscending, "btnSortAAction"},
    {Action::RenameNode, "Rename1"},
    {Action::CutNode, "Cut1"},
    {Action::PasteNode, "Paste1"},
    {Action::FullExpand, "Exp1"},
    {Action::FullCollapse, "s1"},
    {Action::SortTree, "Stroe1"},
    {Action::AddPassword, "Lock1"},
    {Action::RemovePassword, "RemovePassWord1"},
    {Action::ToggleLock, "Lock2"},
    {Action::Exit, "X1"},
    {Action::ShowGeneralToolbar, "N26"},
    {Action::ShowFormatToolbar, "N53"},
    {Action::ShowTableToolbar, "N49"},
    {Action::ShowCollection, "N27"},
    {Action::ShowStatusBar, "N29"},
    {Action::ShowAttachments, "N56"},
    {Action::ShowDropWindow, "N57"},
    {Action::Backup, "Backup1"},
    {Action::Help, "H1"},
    {Action::TrayShowWindow, "Show1"},
    {Action::TrayAbout, "About1"},
    {Action::TrayExit, "Exit1"},
};

}  // namespace

ActionRegistry::ActionRegistry(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("actionRegistry"));
}

QLatin1String ActionRegistry::objectNameOf(Action id) {
    for (const NamedAction& named : kObjectNames)
        if (named.id == id)
            return QLatin1String(named.objectName);
    Q_UNREACHABLE();
    return QLatin1String();
}

QAction* ActionRegistry::add(Action id, const QString& caption, const QKeySequence& shortcut) {
    Q_ASSERT(!m_actions.contains(id));
    auto* action = new QAction(caption, this);
    action->setObjectName(objectNameOf(id));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    m_actions.insert(id, action);
    return action;
}

QAction* ActionRegistry::get(Action id) const {
    QAction* action = m_actions.value(id);
    Q_ASSERT_X(action, "ActionRegistry::get", "action not added");
    return action;
}

QList<QAction*> ActionRegistry::all() const {
    return m_actions.values();
}
