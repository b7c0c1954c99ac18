#include "documents/ui/NodeProtection.h"

#include <QAction>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/PasswordHash.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/TFrmPass.h"
#include "store/CollectionDb.h"

namespace {

QString t(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

}  // namespace

NodeProtection::NodeProtection(CollectionDb& db, Prompter& prompter, PasswordGate& gate,
                               QWidget* owner)
    : m_db(db), m_prompter(prompter), m_gate(gate), m_owner(owner) {}

void NodeProtection::pm1Popup(int contextId, QAction* Lock1, QAction* RemovePassWord1,
                              QAction* Lock2) {
    if (contextId == 0)
        return;
    const std::optional<NodeRow> row = m_db.readNode(contextId);
    if (!row)
        return;
    const bool hasPassword = !row->password.isEmpty();
    Lock1->setEnabled(!hasPassword);
    RemovePassWord1->setEnabled(hasPassword);
    Lock2->setChecked(row->locked);
}

void NodeProtection::Lock1Click(int contextId) {
    if (contextId == 0)
        return;
    TFrmPass dialog(m_prompter, m_owner);
    m_prompter.runDialog(dialog);
    if (dialog.accepted())
        m_db.setPassword(contextId, HashPassword(dialog.password()));
}

void NodeProtection::RemovePassWord1Click(int contextId) {
    if (contextId == 0 || !m_gate.Allows(contextId))
        return;
    m_db.setPassword(contextId, QString());
    m_prompter.message(m_owner, t("Hint"), t("ClearPwd"), Prompter::Icon::Information);
}

void NodeProtection::Lock2Click(int contextId, bool checked) {
    if (contextId == 0)
        return;
    m_db.setLocked(contextId, checked);
}
