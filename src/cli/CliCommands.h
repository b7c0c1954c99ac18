#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliSettings.h"
#include "config/AppPaths.h"

class CollectionDb;
class CollectionLock;
class QTextStream;
struct NodeRow;

enum CliExit : int { CliExitOk = 0, CliExitFailure = 1, CliExitUsage = 2 };

// A command line a command cannot use: message on standard error, exit status 2.
class CliUsageError : public std::runtime_error {
public:
    explicit CliUsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// What a command works with: the program folder, its own arguments and the streams.
struct CliContext {
    AppPaths paths;
    bool folderGiven = false;
    bool writes = false;
    QStringList arguments;
    QTextStream& out;
    QTextStream& err;
    // For commands that take one: the password given by --password-fd, --password or the
    // environment.
    std::optional<QString> password;
    QTextStream* in = nullptr;  // standard input; none when the caller gave none
    bool inputIsTerminal = false;
    // Standard output is a terminal: stored text is shown with its control characters escaped.
    bool outputIsTerminal = false;
    // The same for standard error, where file names are reported.
    bool errorIsTerminal = false;
    // config.ini's settings, read once for the command.
    CliSettings settings;
    bool fullText = false;          // --full
    bool link = false;              // --link (attach)
    std::optional<QString> types;   // --types (import)
    std::optional<QString> under;   // --under (import)
    std::optional<QString> format;  // --format (export)

    // The collection of the program folder; throws CliFailure when there is none to use.
    std::unique_ptr<CollectionDb> openCollection() const;
    // The password to check against a protected node: the one given, else, when a person types
    // at standard input, one asked for there without showing it. nullopt: none to check with.
    std::optional<QString> passwordFor(const NodeRow& row) const;
};

struct CliCommand {
    QString name;
    QString synopsis;  // the command's own arguments, as the usage shows them
    QString summary;   // one line for the usage
    bool writes = false;
    int minArguments = 0;
    int maxArguments = 0;
    std::function<int(CliContext&)> run;
    // The options of its own it takes; --password and --password-fd also mean that it reads
    // the password from the environment.
    std::vector<CliOption> options = {};
    // It puts a collection file in place, also where there is none yet: the lock is taken even
    // then (the data folder is made for it).
    bool placesCollection = false;

    bool takes(CliOption option) const {
        return std::find(options.begin(), options.end(), option) != options.end();
    }
};

// The command table and its dispatch: option parsing, usage, the collection's lock for writing
// commands, and turning every failure into a message and an exit status.
class CliCommands {
public:
    static constexpr const char* kProgramName = "folionest-cli";
    // The environment variable a script can hand the password of a protected node in.
    static constexpr const char* kPasswordVariable = "FOLIONEST_PASSWORD";

    static std::vector<CliCommand> StandardCommands();

    CliCommands(QTextStream& out, QTextStream& err,
                std::vector<CliCommand> commands = StandardCommands());
    CliCommands(const CliCommands&) = delete;
    CliCommands& operator=(const CliCommands&) = delete;

    // Where commands read their input from; terminal: a person types it.
    void setInput(QTextStream& in, bool terminal);
    // terminal: standard output is a terminal, not a pipe or a file.
    void setOutputTerminal(bool terminal) { m_outputIsTerminal = terminal; }
    // terminal: standard error is a terminal.
    void setErrorTerminal(bool terminal) { m_errorIsTerminal = terminal; }
    // How long a writing command waits for another writer to release the collection.
    void setLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }

    // arguments: without the program name; executableFolder: the program's own folder, whose
    // files are used unless --folder names a folder for them.
    int run(const QStringList& arguments, const QString& executableFolder);
    void printUsage(QTextStream& out) const;

private:
    static std::optional<QString> GivenPassword(const CliOptions& options);
    // Why the command line does not fit the command (arguments, options); empty: it fits.
    static QString MisuseOf(const CliCommand& command, const CliOptions& options);
    // Takes the collection's lock for a writing command; the exit status when it cannot.
    std::optional<int> lockForWriting(CollectionLock& lock, const CliCommand& command,
                                      const AppPaths& paths);
    // Runs the command, every failure turned into its message and exit status.
    int runCommand(const CliCommand& command, const CliOptions& options, CliContext& context);
    // Why a writing command cannot go on: who holds the collection's lock.
    static QString LockRefusal(const CollectionLock& lock);
    int usageError(const QString& message);
    // A line on the error output that stops nothing.
    void warn(const QString& message);
    int failure(const QString& message);
    const CliCommand* find(const QString& name) const;

    QTextStream& m_out;
    QTextStream& m_err;
    QTextStream* m_in = nullptr;
    bool m_inputIsTerminal = false;
    bool m_outputIsTerminal = false;
    bool m_errorIsTerminal = false;
    std::vector<CliCommand> m_commands;
    std::chrono::milliseconds m_lockWait;
};
