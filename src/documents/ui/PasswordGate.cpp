/*
 * Decides whether a node may be used, asking for a password only when the node is protected.
 * allows reads the node's row, runs PasswordPromptDialog through Prompter and hands the typed text
 * to checkTyped. checkTyped opens the content through NodeContent::open and turns the result, or a
 * thrown error, into a message. openedNodes and setScrambleKey pass straight through to
 * NodeContent.
 */
#include "documents/ui/PasswordGate.h"

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/PasswordHash.h"
#include "documents/ui/PasswordPromptDialog.h"
#include "documents/ui/StoreFailureText.h"
#include "store/CollectionDb.h"

PasswordGate::PasswordGate(NodeContent& content, Prompter& prompter, QWidget* owner)
    : m_content(content), m_prompter(prompter), m_owner(owner) {}

bool PasswordGate::allows(NodeId nodeId) {
    const std::optional<NodeRow> row = m_content.collection().readNode(nodeId);
    // A node that is gone cannot be opened.
    if (!row)
        return false;
    if (!NodeContent::IsProtected(*row))
        return true;
    PasswordPromptDialog prompt(m_owner);
    // Cancel or Esc refuses without any message.
    if (m_prompter.runDialog(prompt) != QDialog::Accepted)
        return false;
    // olderForm is true when the stored password value is not in key form, and it changes only how
    // a thrown failure is worded.
    return checkTyped(nodeId, prompt.password(), !NodeKeyWrap::IsKeyForm(row->password));
}

QSet<NodeId> PasswordGate::openedNodes() const {
    return m_content.openedNodes();
}

void PasswordGate::setScrambleKey(const QString& scrambleKey) {
    m_content.setScrambleKey(scrambleKey);
}

bool PasswordGate::checkTyped(NodeId nodeId, const QString& typed, bool olderForm) {
    PasswordCheck check = PasswordCheck::Mismatch;
    try {
        // An older form is sealed here, in one transaction: a failure leaves the node as it was.
        check = m_content.open(nodeId, typed);
    } catch (const std::exception& error) {
        // For the older form the failure text is set into the PwdSealFail translation; otherwise
        // it is shown alone, and both cases use the error icon.
        showError(olderForm
                      ? FormatTranslation(ReadTranslation("PwdSealFail"), {StoreFailureText(error)})
                      : StoreFailureText(error),
                  false);
        return false;
    }
    switch (check) {
        case PasswordCheck::Match:
            return true;
        case PasswordCheck::Mismatch:
            showError(ReadTranslation("PwdEr"), true);
            return false;
        case PasswordCheck::Malformed:
            showError(ReadTranslation("PwdDamaged"), false);
            return false;
    }
    // Reached only by a PasswordCheck value outside the three cases, which refuses.
    return false;
}

void PasswordGate::showError(const QString& text, bool warning) {
    m_prompter.message(m_owner, ReadTranslation("TitleError"), text,
                       warning ? Prompter::Icon::Warning : Prompter::Icon::Error);
}
