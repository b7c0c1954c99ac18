/*
 * Splits the command line into CliOptions in one pass from left to right. takeValue recognises an
 * option word and its value, and moves the index past a value given as a separate word.
 * takeCommandOption matches the command options in kCliOptionNames to their fields through member
 * pointers. Parse handles the shared options itself and returns at the first word it cannot
 * understand, with usageError set. gives then reports which options the line named.
 */
#include "cli/CliOptions.h"

#include <QRegularExpression>

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when word is not the
// option. A missing value sets missing.
bool takeValue(const QStringList& arguments, qsizetype& i, const QString& name, QString& value,
               bool& missing) {
    const QString& word = arguments[i];
    if (word == name) {
        // An option given as the last word has no value, and i is left where it is.
        missing = i + 1 >= arguments.size();
        if (!missing)
            value = arguments[++i];
        return true;
    }
    // "--name=" with nothing after it gives an empty value, which does not count as missing.
    if (word.startsWith(name + QLatin1Char('='))) {
        value = word.mid(name.size() + 1);
        return true;
    }
    return false;
}

// An option only some commands take, parsed as kCliOptionNames says: a flag or one with a value.
// The password options are not among them: they have their own checks.
bool takeCommandOption(const QStringList& arguments, qsizetype& i, CliOptions& options,
                       bool& missing) {
    // Password and PasswordFd are in neither table, so their names fall through here and Parse's
    // own branches check them.
    const std::pair<CliOption, std::optional<QString> CliOptions::*> kValues[] = {
        {CliOption::Types, &CliOptions::types},
        {CliOption::Under, &CliOptions::under},
        {CliOption::Format, &CliOptions::format},
    };
    const std::pair<CliOption, bool CliOptions::*> kFlags[] = {
        {CliOption::Full, &CliOptions::fullText},
        {CliOption::Link, &CliOptions::link},
    };
    // Flags match only the exact word, so "--full=x" is not taken and is later reported as an
    // unknown option.
    for (const CliOptionName& option : kCliOptionNames) {
        const QLatin1String name(option.name);
        if (!option.takesValue) {
            for (const auto& [flag, field] : kFlags)
                if (flag == option.option && arguments[i] == name) {
                    options.*field = true;
                    return true;
                }
            continue;
        }
        for (const auto& [valued, field] : kValues) {
            // Cleared for each attempt, so a failed match leaves nothing behind.
            QString value;
            // takeValue is tried only for the entry of this option, so i moves forward at most
            // once.
            if (valued == option.option && takeValue(arguments, i, name, value, missing)) {
                // The field stays empty when the value is missing; the caller reports it.
                if (!missing)
                    options.*field = value;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

CliOptions CliOptions::Parse(const QStringList& arguments) {
    CliOptions options;
    bool optionsEnded = false;
    bool folderGiven = false;
    bool commandSeen = false;
    bool missing = false;
    QString value;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // A lone "-" is a word, not an option, and so is every word after "--".
        const bool isOption = !optionsEnded && word.startsWith(QLatin1Char('-')) && word.size() > 1;
        if (!isOption) {
            // The first word that is not an option is the command; every later one, including an
            // empty one, is an argument.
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
            // Help does not stop parsing, so a bad option after it is still reported.
            options.help = true;
        } else if (takeCommandOption(arguments, i, options, missing)) {
            if (missing) {
                // word is the option as typed, e.g. "--types needs a value".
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
            // "--password=" is accepted and gives an empty password, which still counts as given.
            options.password = value;
        } else if (takeValue(arguments, i, QStringLiteral("--password-fd"), value, missing)) {
            // At most nine digits, so toInt cannot overflow: 999999999 is below 2147483647.
            // "--password-fd=" and "-1" both fail.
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
    // An empty folder would mean the program folder, so "--folder=" is refused rather than read as
    // that.
    if (folderGiven && options.folder.isEmpty())
        options.usageError = QStringLiteral("--folder needs a folder");
    return options;
}

// Reports whether an option is present, not its value: "--types=" still counts as given.
bool CliOptions::gives(CliOption option) const {
    switch (option) {
        case CliOption::Password:
            return password.has_value();
        case CliOption::PasswordFd:
            return passwordFd.has_value();
        case CliOption::Full:
            return fullText;
        case CliOption::Link:
            return link;
        case CliOption::Types:
            return types.has_value();
        case CliOption::Under:
            return under.has_value();
        case CliOption::Format:
            return format.has_value();
    }
    // Reached only for a value outside the enum.
    return false;
}
