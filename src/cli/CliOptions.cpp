#include "cli/CliOptions.h"

CliOptions CliOptions::parse(const QStringList& arguments) {
    CliOptions options;
    bool optionsEnded = false;
    bool folderGiven = false;
    bool commandSeen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const bool isOption = !optionsEnded && word.startsWith(QLatin1Char('-')) && word.size() > 1;
        if (!isOption) {
            if (commandSeen) {
                options.arguments << word;
            } else if (word.isEmpty()) {
                options.usageError = QStringLiteral("the command is empty");
                return options;
            } else {
                options.command = word;
            }
            commandSeen = true;
        } else if (word == QLatin1String("--")) {
            optionsEnded = true;
        } else if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            options.help = true;
        } else if (word == QLatin1String("--folder")) {
            if (i + 1 >= arguments.size()) {
                options.usageError = QStringLiteral("--folder needs a folder");
                return options;
            }
            options.folder = arguments[++i];
            folderGiven = true;
        } else if (word.startsWith(QLatin1String("--folder="))) {
            options.folder = word.section(QLatin1Char('='), 1);
            folderGiven = true;
        } else {
            options.usageError = QStringLiteral("unknown option %1").arg(word);
            return options;
        }
    }
    if (folderGiven && options.folder.isEmpty())
        options.usageError = QStringLiteral("--folder needs a folder");
    return options;
}
