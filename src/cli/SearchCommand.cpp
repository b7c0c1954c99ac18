#include "cli/SearchCommand.h"

#include <QSet>
#include <QTextStream>

#include "cli/CliCollection.h"
#include "cli/CliCommands.h"
#include "cli/TerminalText.h"
#include "documents/PasswordHash.h"
#include "search/CollectionScan.h"
#include "search/TextMatch.h"
#include "store/CollectionDb.h"
#include "store/Statement.h"

namespace {

// The protected nodes the given password opens.
QSet<NodeId> nodesOpenedBy(CollectionDb& collection, const QString& password,
                           const QString& scrambleKey) {
    QSet<NodeId> opened;
    Statement rows =
        collection.db().prepare("SELECT ID, PassWord FROM Node WHERE coalesce(PassWord, '') <> ''");
    while (rows.step())
        if (VerifyPassword(rows.columnText(1), password, scrambleKey).check == PasswordCheck::Match)
            opened.insert(rows.columnInt64(0));
    return opened;
}

}  // namespace

int SearchCommand(CliContext& context) {
    const QString key = TrimmedSearchKey(context.arguments[0]);
    if (key.isEmpty())
        throw CliUsageError(QStringLiteral("search needs a key that is not blank"));
    QSet<NodeId> readable;
    {
        const auto collection = context.openCollection();
        if (context.fullText && context.password)
            readable = nodesOpenedBy(*collection, *context.password, context.settings.scrambleKey);
    }
    CollectionScan scan(context.paths.dataFile(), key, context.fullText, readable);
    QString failure;
    QObject::connect(&scan, &CollectionScan::found, [&context](NodeId id, const QString& title) {
        const QString caption = context.outputIsTerminal
                                    ? TerminalText::Escaped(title, TerminalText::LineBreaks::Escape)
                                    : title;
        context.out << id << '\t' << caption << '\n';
    });
    QObject::connect(&scan, &CollectionScan::finished,
                     [&failure](const QString& error) { failure = error; });
    scan.run();
    if (!failure.isEmpty())
        throw CliFailure(QStringLiteral("the collection could not be searched: %1").arg(failure));
    return CliExitOk;
}
