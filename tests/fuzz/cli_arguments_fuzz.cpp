// folionest-cli's command line: any arguments (one per line of the input) are understood or
// refused with a usage error, and a node ID is a number or a usage error.
#include "FuzzApplication.h"
#include "cli/CliCommands.h"
#include "cli/CliOptions.h"
#include "cli/NodeLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList arguments =
        QString::fromUtf8(FuzzApplication::bytes(data, size)).split(QLatin1Char('\n'));
    const CliOptions options = CliOptions::Parse(arguments);
    // After "--" a command may start with '-'; a lone "-" is no option anywhere.
    const bool optionsEnded = arguments.contains(QStringLiteral("--"));
    if (options.usageError.isEmpty() && options.command.startsWith(QLatin1Char('-')) &&
        options.command.size() > 1 && !optionsEnded)
        FuzzApplication::fail("an unknown option was taken for the command");
    if (options.passwordFd && *options.passwordFd < 0)
        FuzzApplication::fail("a descriptor number is negative");
    for (const QString& argument : options.arguments) {
        try {
            if (NodeLookup::ParseId(argument, true) < 0)
                FuzzApplication::fail("a node ID is negative");
        } catch (const CliUsageError&) {
        }
    }
    return 0;
}
