#include "documents/ui/PasswordGate.h"

#include <utility>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/PasswordHash.h"
#include "documents/ui/PasswordPromptDialog.h"
#include "store/CollectionDb.h"

PasswordGate::PasswordGate(CollectionDb& db, Prompter& prompter, QWidget* owner,
                           QString scrambleKey)
    : m_db(db), m_prompter(prompter), m_owner(owner), m_scrambleKey(std::move(scrambleKey)) {}

bool PasswordGate::allows(NodeId nodeId) {
    const std::optional<NodeRow> row = m_db.readNode(nodeId);
    // A node that is gone cannot be opened.
    if (!row)
        return false;
    if (row->password.isEmpty())
        return true;
    PasswordPromptDialog prompt(m_owner);
    if (m_prompter.runDialog(prompt) != QDialog::Accepted)
        return false;
    return checkTyped(nodeId, row->password, prompt.password());
}

bool PasswordGate::checkTyped(NodeId nodeId, const QString& stored, const QString& typed) {
    const PasswordVerdict verdict = VerifyPassword(stored, typed, m_scrambleKey);
    switch (verdict.check) {
        case PasswordCheck::Match:
            if (verdict.needsRehash)
                m_db.setPassword(nodeId, HashPassword(typed));
            m_opened.insert(nodeId);
            return true;
        case PasswordCheck::Mismatch:
            m_prompter.message(m_owner, ReadTranslation("TitleError"), ReadTranslation("PwdEr"),
                               Prompter::Icon::Warning);
            return false;
        case PasswordCheck::Malformed:
            m_prompter.message(m_owner, ReadTranslation("TitleError"),
                               ReadTranslation("PwdDamaged"), Prompter::Icon::Error);
            return false;
    }
    return false;
}
