/*
 * Runs one collection search for the command line. It rejects a blank key before opening the
 * collection, optionally opens every protected node with one password for a full-text search, and
 * then runs a CollectionScan. Each found signal prints a line as it arrives; the finished signal's
 * error text is kept and reported after run returns.
 */
#include "cli/SearchCommand.h"

#include <QSet>
#include <QTextStream>

#include "cli/CliCollection.h"
#include "cli/CliCommands.h"
#include "cli/CliNodeContent.h"
#include "cli/TerminalText.h"
#include "search/CollectionScan.h"
#include "search/TextMatch.h"
#include "store/CollectionDb.h"

int SearchCommand(CliContext& context) {
    const QString key = TrimmedSearchKey(context.arguments[0]);
    if (key.isEmpty())
        throw CliUsageError(QStringLiteral("search needs a key that is not blank"));
    const auto collection = context.openCollection();
    // The keys of the protected nodes the password given opens; the scan reads their texts.
    CliNodeContent nodes(context, *collection);
    if (context.fullText)
        nodes.openAllWithOnePassword();
    CollectionScan scan(context.paths.dataFile(), key, context.fullText,
                        nodes.content().openedNodes(), &nodes.content().keys());
    QString failure;
    // The title is escaped only when standard output is a terminal; a pipe receives the caption as
    // stored.
    QObject::connect(&scan, &CollectionScan::found, [&context](NodeId id, const QString& title) {
        const QString caption = context.outputIsTerminal
                                    ? TerminalText::Escaped(title, TerminalText::LineBreaks::Escape)
                                    : title;
        context.out << id << '\t' << caption << '\n';
    });
    QObject::connect(&scan, &CollectionScan::finished,
                     [&failure](const QString& error) { failure = error; });
    scan.run();
    // An empty error text from finished means the scan succeeded.
    if (!failure.isEmpty())
        throw CliFailure(QStringLiteral("the collection could not be searched: %1").arg(failure));
    return CliExitOk;
}
