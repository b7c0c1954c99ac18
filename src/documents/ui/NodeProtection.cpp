#include "documents/ui/NodeProtection.h"

#include <QAction>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/PasswordHash.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/SetPasswordDialog.h"
#include "store/CollectionDb.h"

NodeProtection::NodeProtection(CollectionDb& db, Prompter& prompter, PasswordGate& gate,
                               QWidget* owner)
    : m_db(db), m_prompter(prompter), m_gate(gate), m_owner(owner) {}

void NodeProtection::updateMenuItems(NodeId contextId, QAction* addPassword,
                                     QAction* removePassword, QAction* lock) {
    if (contextId == 0)
        return;
    const std::optional<NodeRow> row = m_db.readNode(contextId);
    if (!row)
        return;
    const bool hasPassword = !row->password.isEmpty();
    addPassword->setEnabled(!hasPassword);
    removePassword->setEnabled(hasPassword);
    lock->setChecked(row->locked);
}

void NodeProtection::setPassword(NodeId contextId) {
    if (contextId == 0)
        return;
    SetPasswordDialog dialog(m_prompter, m_owner);
    m_prompter.runDialog(dialog);
    if (dialog.accepted())
        m_db.setPassword(contextId, HashPassword(dialog.password()));
}

void NodeProtection::removePassword(NodeId contextId) {
    if (contextId == 0 || !m_gate.allows(contextId))
        return;
    m_db.setPassword(contextId, QString());
    m_prompter.message(m_owner, ReadTranslation("Hint"), ReadTranslation("ClearPwd"),
                       Prompter::Icon::Information);
}

void NodeProtection::setLocked(NodeId contextId, bool checked) {
    if (contextId == 0)
        return;
    m_db.setLocked(contextId, checked);
}
