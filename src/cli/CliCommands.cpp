/*
 * Turns one command line into one run of a command from the table and an exit status. run parses
 * the options, answers help, finds the command by name and checks its arguments and options with
 * MisuseOf. It then builds a CliContext, takes the collection's lock when the command writes, and
 * hands over to runCommand. runCommand reads config.ini, settles the password and turns each kind
 * of exception into a line on standard error with status 1 or 2. The command functions open the
 * collection through CliContext::openCollection and reach node content through CliNodeContent, so
 * a protected node's password is checked before its body is read or written.
 */
#include "cli/CliCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

#include "cli/AttachCommands.h"
#include "cli/CliCollection.h"
#include "cli/CliNodeContent.h"
#include "cli/CliOptions.h"
#include "cli/CliSettings.h"
#include "cli/CollectionChecker.h"
#include "cli/DocumentImporter.h"
#include "cli/MaintenanceCommands.h"
#include "cli/NodeLookup.h"
#include "cli/PasswordReader.h"
#include "cli/PlainTextRecord.h"
#include "cli/SearchCommand.h"
#include "cli/TerminalText.h"
#include "cli/TransferCommands.h"
#include "cli/TreePrinter.h"
#include "documents/BodyCodec.h"
#include "documents/SealedContent.h"
#include "maintenance/UserFolders.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "store/CollectionModel.h"
#include "store/DbError.h"
#include "store/NodeTable.h"
#include "store/TreeNode.h"

namespace {

// Says what failed: a write refused by the file system reads differently from damage.
QString describeDbFailure(const DbError& error, bool writing) {
    const QString detail = QString::fromUtf8(error.what());
    // ReadOnly and DiskFull get a fixed message without the engine's detail, Busy keeps the
    // detail, and Other falls through to the wording below.
    switch (error.kind()) {
        case DbError::Kind::ReadOnly:
            return QStringLiteral(
                "the collection could not be written: the file or its folder "
                "is read-only");
        case DbError::Kind::DiskFull:
            return QStringLiteral("the collection could not be written: the disk is full");
        case DbError::Kind::Busy:
            return QStringLiteral("the collection is in use by another program: %1").arg(detail);
        case DbError::Kind::Other:
            break;
    }
    // writing comes from the command's table entry, so the same engine error reads as "could not
    // be changed" for a writing command and as "could not be read" for a reading one.
    return writing ? QStringLiteral("the collection could not be changed: %1").arg(detail)
                   : QStringLiteral("the collection could not be read: %1").arg(detail);
}

int treeCommand(CliContext& context) {
    const auto collection = context.openCollection();
    // The terminal flag goes to the printer because stored captions shown on a terminal have their
    // control characters escaped, while piped output gets them as stored.
    TreePrinter(*collection, context.outputIsTerminal).print(context.out);
    return CliExitOk;
}

int checkCommand(CliContext& context) {
    const auto collection = context.openCollection();
    CliNodeContent nodes(context, *collection);
    // The status depends only on damaged(): 1 when the checker found damage, 0 otherwise, whatever
    // the run printed.
    return CollectionChecker(nodes, context.settings.maxBodyBytes).run(context.out).damaged()
               ? CliExitFailure
               : CliExitOk;
}

int newCommand(CliContext& context) {
    // PID 0 stands for the top level, as the table's summary says, so only a nonzero PID is looked
    // up in the collection.
    const NodeId pid = NodeLookup::ParseId(context.arguments[0], true);
    const QString& caption = context.arguments[1];
    if (caption.isEmpty())
        throw CliUsageError(QStringLiteral("the caption is empty"));
    const auto collection = context.openCollection();
    if (pid != 0)
        NodeLookup::Require(*collection, pid);
    CollectionModel model;
    // The new node's ID is printed alone on a line so a script can pass it on as the PID or ID of
    // a later command.
    context.out << NodeTable(*collection, model).addChild(pid, caption)->id << '\n';
    return CliExitOk;
}

int putCommand(CliContext& context) {
    const NodeId id = NodeLookup::ParseId(context.arguments[0]);
    const auto collection = context.openCollection();
    CliNodeContent nodes(context, *collection);
    // open throws for an unknown node or a wrong password before FILE is read, so a refused put
    // never converts the file.
    nodes.open(id);
    const QByteArray stream = DocumentImporter::StreamOfFile(context.arguments[1]);
    // The file's stream is compressed at config.ini's level before it is stored as the node's
    // body.
    nodes.content().writeBody(id,
                              BodyCodec::CompressStream(stream, context.settings.compressLevel));
    return CliExitOk;
}

int catCommand(CliContext& context) {
    const NodeId id = NodeLookup::ParseId(context.arguments[0]);
    const auto collection = context.openCollection();
    CliNodeContent nodes(context, *collection);
    nodes.open(id);
    try {
        const auto body = nodes.content().readBody(id);
        // A node that has no body prints nothing and still exits 0.
        if (!body)
            return CliExitOk;
        // Only the text printed is inflated, one piece at a time; it is read through once before
        // anything is printed, so a damaged body prints nothing.
        const PlainTextRecord text(*body);
        text.check();
        // On a terminal each piece is escaped with its line breaks kept; piped or redirected
        // output gets the text as stored.
        text.forEachPiece([&context](const QString& piece) {
            if (context.outputIsTerminal)
                context.out << TerminalText::Escaped(piece, TerminalText::LineBreaks::Keep);
            else
                context.out << piece;
        });
    } catch (const BodyError& e) {
        // This message names the node, which runCommand's general catch for BodyError cannot do.
        throw CliFailure(QStringLiteral("node %1 has a damaged body: %2")
                             .arg(id)
                             .arg(QString::fromUtf8(e.what())));
    }
    return CliExitOk;
}

int passwdCommand(CliContext& context) {
    const NodeId id = NodeLookup::ParseId(context.arguments[0]);
    const auto collection = context.openCollection();
    CliNodeContent nodes(context, *collection);
    // Changing or removing a password needs the current one: it guards the node.
    const NodeRow row = nodes.open(id);
    // The new password comes from input, so a run without an input stream fails with status 1
    // instead of asking.
    if (!context.in)
        throw CliFailure(QStringLiteral("there is no input to read the password from"));
    const QString password =
        PasswordReader(*context.in, context.inputIsTerminal, context.err).readNew(id);
    try {
        // Each is one transaction: the content is sealed or unsealed with the password's change.
        if (!password.isEmpty())
            nodes.content().setPassword(id, password);
        else if (NodeContent::IsProtected(row))
            nodes.content().removePassword(id);
    } catch (const SealedContent::SealError& e) {
        // The message says the password is unchanged because setting or removing it is one
        // transaction with sealing or unsealing the content.
        throw CliFailure(QStringLiteral("node %1 is damaged; its password is unchanged: %2")
                             .arg(id)
                             .arg(QString::fromUtf8(e.what())));
    }
    return CliExitOk;
}

// The options of the command table's entries.
const std::vector<CliOption> kNoOptions;
// The two ways of giving a password: listing them in a command's entry is what makes runCommand
// fetch a password for it, and MisuseOf refuses both options for every other command.
const std::vector<CliOption> kPassword = {CliOption::Password, CliOption::PasswordFd};
const std::vector<CliOption> kImportOptions = {CliOption::Types, CliOption::Under};

// Puts a command's own options after the two password options; for example
// withPassword({CliOption::Format}) gives Password, PasswordFd, Format.
std::vector<CliOption> withPassword(std::initializer_list<CliOption> options) {
    std::vector<CliOption> all = kPassword;
    all.insert(all.end(), options);
    return all;
}

}  // namespace

// A given password is returned as it is, even for a node without one; so is nullopt when there is
// no input or it is not a terminal. Only when nothing was given, the node has a password and a
// person types at standard input does it ask, once for each call.
std::optional<QString> CliContext::passwordFor(const NodeRow& row) const {
    if (password || row.password.isEmpty() || !in || !inputIsTerminal)
        return password;
    return PasswordReader(*in, true, err).readCurrent(row.id);
}

std::unique_ptr<CollectionDb> CliContext::openCollection() const {
    // --folder must name an existing folder; checking it first makes a mistyped folder fail with
    // its own path instead of a missing collection file inside it.
    if (folderGiven && !QFileInfo(paths.programFolder()).isDir())
        throw CliFailure(QStringLiteral("no folder %1")
                             .arg(QDir::toNativeSeparators(
                                 QFileInfo(paths.programFolder()).absoluteFilePath())));
    // An installed program's first command, like its first window, lays out the user's empty
    // collection; a folder named by --folder is used as it is.
    if (!folderGiven)
        PrepareUserFolders(paths);
    // writes comes from the command's table entry, so a reading command always gets a connection
    // that cannot write.
    return OpenCollection(paths.dataFile(), writes);
}

std::vector<CliCommand> CliCommands::StandardCommands() {
    // Each entry gives the name, synopsis, summary, writes, minimum and maximum argument count,
    // the function, its own options and placesCollection, which only restore sets. The usage lists
    // the entries in this order, with help last because the constructor adds it. An entry with
    // writes false gets a read-only connection and takes no lock.
    return {
        {QStringLiteral("tree"), QString(),
         QStringLiteral(
             "Print the tree: per node its ID, a tab and its caption, indented by level"),
         false, 0, 0, treeCommand},
        {QStringLiteral("check"), QString(),
         QStringLiteral("Check the file, every body and attachment, sealed ones opened by the "
                        "password given; status 1 when damaged"),
         false, 0, 0, checkCommand, kPassword},
        {QStringLiteral("new"), QStringLiteral("PID CAPTION"),
         QStringLiteral("Add a node under node PID (0: top level); prints its ID"), true, 2, 2,
         newCommand},
        {QStringLiteral("put"), QStringLiteral("ID FILE"),
         QStringLiteral(
             "Store FILE as node ID's document: rtf, doc, docx, odt, htm(l), txt, md, fdoc"),
         true, 2, 2, putCommand, kPassword},
        {QStringLiteral("import"),
         QStringLiteral("DIR [--types all|txt|rtf|html|doc] [--under ID]"),
         QStringLiteral(
             "Import the folder tree DIR as a new branch (under node ID); prints its ID"),
         true, 1, 1, TransferCommands::Import, kImportOptions},
        {QStringLiteral("export"), QStringLiteral("ID FILE [--format rtf|txt|doc|htm]"),
         QStringLiteral(
             "Write node ID's document to FILE (- for standard output); the format defaults to "
             "FILE's extension"),
         false, 2, 2, TransferCommands::Export, withPassword({CliOption::Format})},
        {QStringLiteral("cat"), QStringLiteral("ID"),
         QStringLiteral("Print the plain text of the document of node ID"), false, 1, 1, catCommand,
         kPassword},
        {QStringLiteral("search"), QStringLiteral("KEY [--full]"),
         QStringLiteral("Print the nodes whose caption (with --full: or document) holds KEY"),
         false, 1, 1, SearchCommand, withPassword({CliOption::Full})},
        {QStringLiteral("attach"), QStringLiteral("ID FILE [--link]"),
         QStringLiteral("Attach FILE to node ID, stored up to MaxAccess MB (and MaxBodyMB), else "
                        "(or with --link) linked by its path; prints the attachment's ID"),
         true, 2, 2, AttachCommands::Attach, withPassword({CliOption::Link})},
        {QStringLiteral("attachments"), QStringLiteral("ID"),
         QStringLiteral("Print node ID's attachments: ID, stored or linked, size in bytes, path"),
         false, 1, 1, AttachCommands::List, kPassword},
        {QStringLiteral("detach"), QStringLiteral("AID"),
         QStringLiteral("Remove the attachment AID"), true, 1, 1, AttachCommands::Detach,
         kPassword},
        {QStringLiteral("passwd"), QStringLiteral("ID"),
         QStringLiteral("Set node ID's password from a line of input; an empty line removes it"),
         true, 1, 1, passwdCommand, kPassword},
        {QStringLiteral("backup"), QStringLiteral("DIR"),
         QStringLiteral("Write the backup archive FLN_BkFile.zip into DIR, made when missing"),
         false, 1, 1, MaintenanceCommands::Backup},
        {QStringLiteral("compact"), QString(),
         QStringLiteral("Compact the collection file; prints its size before and after"), true, 0,
         0, MaintenanceCommands::Compact},
        {QStringLiteral("restore"), QStringLiteral("ARCHIVE"),
         QStringLiteral("Replace the collection by the one in ARCHIVE once it is checked; the "
                        "current one is kept as data.fnd.before-restore"),
         true, 1, 1, MaintenanceCommands::Restore, kNoOptions, true},
    };
}

CliCommands::CliCommands(QTextStream& out, QTextStream& err, std::vector<CliCommand> commands)
    : m_out(out), m_err(err), m_commands(std::move(commands)), m_lockWait(CollectionLock::kWait) {
    // help is added here because it prints this object's table. The header deletes copying, which
    // keeps the captured this pointing at the object that holds the entry.
    m_commands.push_back({QStringLiteral("help"), QString(), QStringLiteral("Show this help"),
                          false, 0, 0, [this](CliContext& context) {
                              printUsage(context.out);
                              return int(CliExitOk);
                          }});
}

void CliCommands::setInput(QTextStream& in, bool terminal) {
    // Only a pointer is kept, so the stream must outlive every later run; without this call
    // commands see no input, and passwordFor and passwd never read from one.
    m_in = &in;
    m_inputIsTerminal = terminal;
}

const CliCommand* CliCommands::find(const QString& name) const {
    // A linear search by exact name; with two entries of one name the first wins. The pointer
    // stays valid only while m_commands is left unchanged.
    const auto it = std::find_if(m_commands.begin(), m_commands.end(),
                                 [&name](const CliCommand& c) { return c.name == name; });
    return it == m_commands.end() ? nullptr : &*it;
}

void CliCommands::printUsage(QTextStream& out) const {
    out << "Usage: " << kProgramName
        << " [--folder DIR] COMMAND [ARGUMENTS] [--password-fd N | --password TEXT]\n\n"
        << "Works on the collection data/data.fnd of the program folder " << kProgramName
        << " is in,\nor of the program folder DIR.\n\nCommands:\n";
    // Each head is the name plus its synopsis. width is the longest head, and each head is padded
    // to width + 2; for example, with a longest head of 23 characters every summary starts at
    // column 27 after the two-blank indent.
    QStringList heads;
    int width = 0;
    for (const CliCommand& command : m_commands) {
        heads << (command.synopsis.isEmpty() ? command.name
                                             : command.name + QLatin1Char(' ') + command.synopsis);
        width = std::max(width, int(heads.last().size()));
    }
    // heads was filled in the order of m_commands, so index i pairs each head with its own
    // command's summary.
    for (size_t i = 0; i < m_commands.size(); ++i)
        out << "  " << heads[int(i)].leftJustified(width + 2) << m_commands[i].summary << '\n';
    out << "\nOptions:\n"
        << "  --folder DIR      Use the program folder DIR\n"
        << "  --password-fd N   Read the password of protected nodes as one line from file\n"
        << "                    descriptor N (safe)\n"
        << "  --password TEXT   On the command line: other users can read it with ps (warned)\n"
        << "  -h, --help        Show this help\n\n"
        << "The commands that read or change a node's document or attachments (cat, put, export,\n"
        << "attach, attachments, detach, passwd), search and check take the password. It may also\n"
        << "come from the environment variable FOLIONEST_PASSWORD (safe: only you can read it).\n"
        << "Given none of these, they ask for it when standard input is a terminal, without\n"
        << "showing what is typed; search --full and check ask once for all protected nodes\n"
        << "(empty: none). search --full reads the texts of the protected nodes that password\n"
        << "opens, and of no others; check opens them to check their sealed content through\n"
        << "and counts the protected nodes it could not open.\n\n"
        << "tree indents two blanks per level down to level 64; a deeper line starts with its\n"
        << "level as [N].\n"
        << "Commands that change the collection wait up to five seconds for another "
        << kProgramName << "\nchanging it, and refuse while Folionest has it open.\n"
        << "Exit status: 0 done, 1 failed or damage found, 2 wrong command line.\n";
}

QString CliCommands::LockRefusal(const CollectionLock& lock) {
    const std::optional<CollectionLock::Holder> holder = lock.holder();
    const QString shown = QDir::toNativeSeparators(QFileInfo(lock.path()).absoluteFilePath());
    // Taken over as a rule; left only when its file cannot be removed.
    if (holder && !holder->running())
        return QStringLiteral(
                   "the lock %1 is left by %2, which has ended, and cannot be "
                   "removed here.")
            .arg(shown, holder->describe());
    if (holder && holder->isProgram())
        return holder->describe() +
               QStringLiteral(" has the collection open; close it before changing the collection.");
    if (holder && holder->isCli())
        return QStringLiteral("another ") + holder->describe() +
               QStringLiteral(" is still changing the collection; try again when it has finished.");
    return QStringLiteral("%1 holds the lock %2 of the collection; try again when it has finished.")
        .arg(holder ? holder->describe() : QStringLiteral("another program"), shown);
}

// The order of precedence is a file descriptor, then --password, then the environment. MisuseOf
// has already refused the first two together.
std::optional<QString> CliCommands::GivenPassword(const CliOptions& options) {
    if (options.passwordFd)
        return PasswordReader::ReadFromDescriptor(*options.passwordFd);
    if (options.password)
        return options.password;
    // Unlike the command line, the environment of a process is readable by its user alone.
    const QString inherited = qEnvironmentVariable(kPasswordVariable);
    // An empty variable counts as unset, so the command still asks at a terminal through
    // passwordFor.
    if (!inherited.isEmpty())
        return inherited;
    return std::nullopt;
}

// Status 2 with a pointer to --help. Each message below is flushed at once, so it comes out ahead
// of any output that follows.
int CliCommands::usageError(const QString& message) {
    m_err << kProgramName << ": " << message << "\nTry '" << kProgramName << " --help'.\n";
    m_err.flush();
    return CliExitUsage;
}

void CliCommands::warn(const QString& message) {
    m_err << kProgramName << ": " << message << '\n';
    m_err.flush();
}

// Status 1, for a command line that fit but whose command could not be done.
int CliCommands::failure(const QString& message) {
    m_err << kProgramName << ": " << message << '\n';
    m_err.flush();
    return CliExitFailure;
}

int CliCommands::run(const QStringList& arguments, const QString& executableFolder) {
    const CliOptions options = CliOptions::Parse(arguments);
    if (!options.usageError.isEmpty())
        return usageError(options.usageError);
    // Help, or no command at all, prints the usage to standard output and exits 0 without touching
    // any folder.
    if (options.help || options.command.isEmpty()) {
        printUsage(m_out);
        m_out.flush();
        return CliExitOk;
    }
    const CliCommand* command = find(options.command);
    if (!command)
        return usageError(QStringLiteral("unknown command %1").arg(options.command));
    // Arguments and options are checked against the table before any path is resolved or any lock
    // taken, so a wrong command line leaves the collection untouched.
    const QString misuse = MisuseOf(*command, options);
    if (!misuse.isEmpty())
        return usageError(misuse);
    const bool folderGiven = !options.folder.isEmpty();
    // settings start at their defaults; runCommand replaces them from config.ini once the lock is
    // held.
    CliContext context{AppPaths::Resolve(executableFolder, options.folder),
                       folderGiven,
                       command->writes,
                       options.arguments,
                       m_out,
                       m_err,
                       options.password,
                       m_in,
                       m_inputIsTerminal,
                       m_outputIsTerminal,
                       m_errorIsTerminal,
                       CliSettings{},
                       options.fullText,
                       options.link,
                       options.types,
                       options.under,
                       options.format};
    // The one place where writing is locked: no writing command can forget it. The lock is
    // held until the command has ended.
    CollectionLock lock(context.paths.dataFile());
    if (const std::optional<int> refused = lockForWriting(lock, *command, context.paths))
        return *refused;
    // The command runs while the lock is held, and both streams are flushed before the status is
    // returned.
    const int status = runCommand(*command, options, context);
    m_out.flush();
    m_err.flush();
    return status;
}

QString CliCommands::MisuseOf(const CliCommand& command, const CliOptions& options) {
    // The argument count is checked before the options, so "tree X" gives "tree takes no
    // arguments" even when X is followed by a stray option.
    const int count = int(options.arguments.size());
    if (count < command.minArguments || count > command.maxArguments) {
        const QString expected = command.synopsis.isEmpty()
                                     ? QStringLiteral("no arguments")
                                     : QStringLiteral("the arguments %1").arg(command.synopsis);
        return QStringLiteral("%1 takes %2").arg(command.name, expected);
    }
    // Each known option that was given but is missing from the command's entry is refused by its
    // name; the first one found in kCliOptionNames is the one reported.
    for (const CliOptionName& option : kCliOptionNames)
        if (options.gives(option.option) && !command.takes(option.option))
            return QStringLiteral("%1 takes no %2").arg(command.name, QLatin1String(option.name));
    if (options.password && options.passwordFd)
        return QStringLiteral("give the password by --password-fd or by --password, not both");
    return {};
}

std::optional<int> CliCommands::lockForWriting(CollectionLock& lock, const CliCommand& command,
                                               const AppPaths& paths) {
    // Without a collection file there is nothing to guard, and the command says so itself,
    // unless the command puts one in place.
    const bool guarded = QFileInfo(paths.dataFile()).isFile() ||
                         (command.placesCollection && QFileInfo(paths.programFolder()).isDir() &&
                          QDir().mkpath(QFileInfo(paths.dataFile()).absolutePath()));
    // Reading commands never wait for the lock or are refused by it.
    if (!command.writes || !guarded)
        return std::nullopt;
    // Another folionest-cli is done within moments; the program keeps it until it ends.
    const auto shallWait = [this](const std::optional<CollectionLock::Holder>& holder) {
        if (holder && holder->isProgram())
            return false;
        m_err << kProgramName << ": waiting for "
              << (holder ? holder->describe() : QStringLiteral("another program"))
              << " to finish with the collection\n";
        m_err.flush();
        return true;
    };
    // Taken lets run go on with no status. Held ends with the holder's refusal and Failed with the
    // lock's own reason, both with status 1.
    switch (lock.take(m_lockWait, shallWait)) {
        case CollectionLock::Outcome::Taken:
            return std::nullopt;
        case CollectionLock::Outcome::Held:
            return failure(LockRefusal(lock));
        case CollectionLock::Outcome::Failed:
            break;
    }
    return failure(QStringLiteral("the collection cannot be changed: %1").arg(lock.failure()));
}

int CliCommands::runCommand(const CliCommand& command, const CliOptions& options,
                            CliContext& context) {
    try {
        // The settings are read inside the try so that a throw here also becomes a message and a
        // status. A file that cannot be read only warns, and the defaults are used.
        context.settings = CliSettings::Read(context.paths);
        if (!context.settings.readFailure.isEmpty())
            warn(QStringLiteral("%1 cannot be read (%2); the default settings are used")
                     .arg(QDir::toNativeSeparators(context.paths.configIni()),
                          context.settings.readFailure));
        if (options.password)
            warn(QStringLiteral(
                "--password shows the password to every user of this machine (ps, /proc); give "
                "it by --password-fd N or FOLIONEST_PASSWORD instead"));
        // For a command that takes a password, this replaces the --password value copied into the
        // context with GivenPassword's full order, which adds the descriptor and the environment.
        if (command.takes(CliOption::Password))
            context.password = GivenPassword(options);
        return command.run(context);
    } catch (const CliUsageError& e) {
        return usageError(QString::fromUtf8(e.what()));
    } catch (const CliFailure& e) {
        return failure(QString::fromUtf8(e.what()));
    } catch (const DbError& e) {
        return failure(describeDbFailure(e, command.writes));
    } catch (const CollectionOpenError& e) {
        return failure(
            QStringLiteral("not a usable collection: %1").arg(QString::fromUtf8(e.what())));
    } catch (const BodyError& e) {
        return failure(QStringLiteral("a damaged body: %1").arg(QString::fromUtf8(e.what())));
    } catch (const std::exception& e) {
        return failure(QString::fromUtf8(e.what()));
    }
}
