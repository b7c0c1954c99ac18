#include "cli/CliOptions.h"

#include <QRegularExpression>

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when word is not the
// option. A missing value sets missing.
bool takeValue(const QStringList& arguments, qsizetype& i, const QString& name, QString& value,
               bool& missing) {
    const QString& word = arguments[i];
    if (word == name) {
        missing = i + 1 >= arguments.size();
        if (!missing)
            value = arguments[++i];
        return true;
    }
    if (word.startsWith(name + QLatin1Char('='))) {
        value = word.mid(name.size() + 1);
        return true;
    }
    return false;
}

// --types, --under and --format: each names a value for import or export.
bool takeTransferOption(const QStringList& arguments, qsizetype& i, CliOptions& options,
                        bool& missing) {
    const std::pair<const char*, std::optional<QString> CliOptions::*> kOptions[] = {
        {"--types", &CliOptions::types},
        {"--under", &CliOptions::under},
        {"--format", &CliOptions::format},
    };
    QString value;
    for (const auto& [name, field] : kOptions)
        if (takeValue(arguments, i, QLatin1String(name), value, missing)) {
            if (!missing)
                options.*field = value;
            return true;
        }
    return false;
}

}  // namespace

CliOptions CliOptions::parse(const QStringList& arguments) {
    CliOptions options;
    bool optionsEnded = false;
    bool folderGiven = false;
    bool commandSeen = false;
    bool missing = false;
    QString value;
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
        } else if (word == QLatin1String("--full")) {
            options.fullText = true;
        } else if (word == QLatin1String("--link")) {
            options.link = true;
        } else if (takeTransferOption(arguments, i, options, missing)) {
            if (missing) {
                options.usageError = QStringLiteral("%1 needs a value").arg(word);
                return options;
            }
        } else if (takeValue(arguments, i, QStringLiteral("--folder"), value, missing)) {
            if (missing) {
                options.usageError = QStringLiteral("--folder needs a folder");
                return options;
            }
            options.folder = value;
            folderGiven = true;
        } else if (takeValue(arguments, i, QStringLiteral("--password"), value, missing)) {
            if (missing) {
                options.usageError = QStringLiteral("--password needs a password");
                return options;
            }
            options.password = value;
        } else if (takeValue(arguments, i, QStringLiteral("--password-fd"), value, missing)) {
            static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
            if (missing || !number.match(value).hasMatch()) {
                options.usageError = QStringLiteral("--password-fd needs a descriptor number");
                return options;
            }
            options.passwordFd = value.toInt();
        } else {
            options.usageError = QStringLiteral("unknown option %1").arg(word);
            return options;
        }
    }
    if (folderGiven && options.folder.isEmpty())
        options.usageError = QStringLiteral("--folder needs a folder");
    return options;
}
