/*
 * Carries out the tree context menu's password and lock commands on one node, working through
 * NodeContent and its collection. Each password change runs under a busy cursor. Success emits
 * protectionChanged; any std::exception is shown through Prompter with StoreFailureText, and then
 * nothing is emitted. A node id of 0 makes every command do nothing.
 */
#include "documents/ui/NodeProtection.h"

#include <QAction>

#include "config/Translation.h"
#include "config/ui/BusyCursor.h"
#include "config/ui/Prompter.h"
#include "documents/NodeContent.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/SetPasswordDialog.h"
#include "documents/ui/StoreFailureText.h"
#include "store/CollectionDb.h"

NodeProtection::NodeProtection(NodeContent& content, Prompter& prompter, PasswordGate& gate,
                               QWidget* owner, QObject* parent)
    : QObject(parent), m_content(content), m_prompter(prompter), m_gate(gate), m_owner(owner) {}

void NodeProtection::updateMenuItems(NodeId contextId, QAction* addPassword,
                                     QAction* removePassword, QAction* lock) {
    // With no context node, or a node no longer in the collection, the three actions keep whatever
    // state they already had.
    if (contextId == 0)
        return;
    const std::optional<NodeRow> row = m_content.collection().readNode(contextId);
    if (!row)
        return;
    const bool hasPassword = NodeContent::IsProtected(*row);
    addPassword->setEnabled(!hasPassword);
    removePassword->setEnabled(hasPassword);
    lock->setChecked(row->locked);
}

void NodeProtection::setPassword(NodeId contextId) {
    if (contextId == 0)
        return;
    SetPasswordDialog dialog(m_prompter, m_owner);
    // OK ends the dialog even when the password is refused, so only accepted() tells whether a
    // usable password was typed.
    m_prompter.runDialog(dialog);
    if (!dialog.accepted())
        return;
    try {
        // The cursor is scoped inside the try, so it is restored before a failure message or the
        // signal's handlers run.
        const BusyCursor busy;
        m_content.setPassword(contextId, dialog.password());
    } catch (const std::exception& error) {
        showFailure("PwdSetFail", error);
        return;
    }
    emit protectionChanged(contextId);
}

void NodeProtection::removePassword(NodeId contextId) {
    // The gate asks for the current password. A cancelled prompt or a wrong password ends the
    // command here with no further message, because the gate has already shown its own.
    if (contextId == 0 || !m_gate.allows(contextId))
        return;
    try {
        const BusyCursor busy;
        m_content.removePassword(contextId);
    } catch (const std::exception& error) {
        showFailure("PwdRemoveFail", error);
        return;
    }
    emit protectionChanged(contextId);
    m_prompter.message(m_owner, ReadTranslation("Hint"), ReadTranslation("ClearPwd"),
                       Prompter::Icon::Information);
}

void NodeProtection::setLocked(NodeId contextId, bool checked) {
    if (contextId == 0)
        return;
    m_content.collection().setLocked(contextId, checked);
}

void NodeProtection::showFailure(const char* key, const std::exception& error) {
    m_prompter.message(m_owner, ReadTranslation("TitleError"),
                       FormatTranslation(ReadTranslation(key), {StoreFailureText(error)}),
                       Prompter::Icon::Error);
}
