/*
 * Places the password check between the command line and a collection's node content. The
 * constructor builds a NodeContent over the collection with config.ini's scramble key, allowing
 * writes only for a writing command. open unlocks one node with the password from
 * CliContext::passwordFor; openAllWithOnePassword tries a single password on every protected node.
 */
#include "cli/CliNodeContent.h"

#include <vector>

#include "cli/CliCollection.h"
#include "cli/CliCommands.h"
#include "cli/NodeLookup.h"
#include "cli/PasswordReader.h"
#include "store/CollectionDb.h"
#include "store/Statement.h"

CliNodeContent::CliNodeContent(const CliContext& context, CollectionDb& collection)
    : m_context(context),
      m_content(collection, m_keys, context.settings.scrambleKey,
                context.writes ? NodeContent::Writing::Allowed : NodeContent::Writing::Refused) {}

NodeRow CliNodeContent::open(NodeId id) {
    const NodeRow row = NodeLookup::Require(m_content.collection(), id);
    // An unprotected node is returned at once and no password is asked for.
    if (!NodeContent::IsProtected(row))
        return row;
    const std::optional<QString> given = m_context.passwordFor(row);
    if (!given)
        throw CliFailure(
            QStringLiteral("node %1 is protected by a password; give it by --password-fd N or "
                           "FOLIONEST_PASSWORD")
                .arg(id));
    switch (m_content.open(id, *given)) {
        case PasswordCheck::Match:
            return row;
        case PasswordCheck::Mismatch:
            throw CliFailure(QStringLiteral("wrong password for node %1").arg(id));
        // A stored password that cannot even be compared is reported apart from a wrong one; both
        // end the command with status 1.
        case PasswordCheck::Malformed:
            break;
    }
    throw CliFailure(
        QStringLiteral("the stored password of node %1 is damaged; it cannot be checked").arg(id));
}

QHash<NodeId, PasswordCheck> CliNodeContent::openAllWithOnePassword() {
    QHash<NodeId, PasswordCheck> outcome;
    std::vector<NodeId> protectedNodes;
    {
        // A node counts as protected when its PassWord is neither NULL nor empty.
        Statement rows = m_content.collection().db().prepare(
            "SELECT ID FROM Node WHERE coalesce(PassWord, '') <> '' ORDER BY ID");
        while (rows.step()) protectedNodes.push_back(rows.columnInt64(0));
    }
    if (protectedNodes.empty())
        return outcome;
    std::optional<QString> password = m_context.password;
    if (!password && m_context.in && m_context.inputIsTerminal)
        password = PasswordReader(*m_context.in, true, m_context.err).readForProtectedNodes();
    // An empty typed password means none; then no node is tried and the hash stays empty.
    if (!password || password->isEmpty())
        return outcome;
    for (const NodeId id : protectedNodes) outcome.insert(id, m_content.open(id, *password));
    return outcome;
}
