/*
 * Turns command-line text into node IDs and looks up their rows: malformed text is a usage error,
 * an absent node a failure.
 */
#include "cli/NodeLookup.h"

#include <QRegularExpression>

#include "cli/CliCollection.h"
#include "cli/CliCommands.h"
#include "store/CollectionDb.h"

NodeId NodeLookup::ParseId(const QString& text, bool topAllowed) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool fits = false;
    // Empty or non-digit text fails the pattern; too many digits overflow toLongLong and leave
    // fits false. "007" reads as 7.
    const NodeId id = digits.match(text).hasMatch() ? text.toLongLong(&fits) : 0;
    if (!fits || (id == 0 && !topAllowed))
        throw CliUsageError(QStringLiteral("%1 is not a node ID").arg(text));
    return id;
}

NodeRow NodeLookup::Require(CollectionDb& collection, NodeId id) {
    const auto row = collection.readNode(id);
    if (!row)
        throw CliFailure(QStringLiteral("there is no node %1").arg(id));
    return *row;
}
