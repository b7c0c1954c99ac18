/*
 * Decides whether a node's password blocks a command, and throws CliFailure when no password is
 * given, it is wrong, or the stored one is damaged.
 */
#include "cli/NodePasswordCheck.h"

#include "cli/CliCollection.h"
#include "documents/PasswordHash.h"

// Returns false for an unprotected node. It returns true only when the given password matches and
// the stored form needs rehashing.
bool NodePasswordCheck::require(const NodeRow& row, const std::optional<QString>& given) const {
    if (row.password.isEmpty())
        return false;
    if (!given)
        throw CliFailure(
            QStringLiteral("node %1 is protected by a password; give it by --password-fd N, "
                           "FOLIONEST_PASSWORD or --password")
                .arg(row.id));
    const PasswordVerdict verdict = VerifyPassword(row.password, *given, m_scrambleKey);
    switch (verdict.check) {
        case PasswordCheck::Match:
            return verdict.needsRehash;
        case PasswordCheck::Mismatch:
            throw CliFailure(QStringLiteral("wrong password for node %1").arg(row.id));
        case PasswordCheck::Malformed:
            break;
    }
    // Reached only for Malformed: the stored value cannot be checked against any password.
    throw CliFailure(
        QStringLiteral("the stored password of node %1 is damaged; it cannot be checked")
            .arg(row.id));
}
