/*
 * Implements the import and export commands. Both validate their options before opening the
 * collection, so a bad name fails without touching it. Import hands the folder to FolderImport
 * through a CollectionImportTarget. It lists every skipped item on standard error and prints the
 * new branch's ID on standard output. Export decodes the node's stored body into a
 * SelfContainedDocument and passes it to ExportFormats::Write, with the format taken from --format
 * or the file's extension.
 */
#include "cli/TransferCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextStream>

#include "cli/CliCollection.h"
#include "cli/CliCommands.h"
#include "cli/CliNodeContent.h"
#include "cli/NodeLookup.h"
#include "cli/TerminalText.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "formats/OutputFile.h"
#include "store/CollectionDb.h"
#include "transfer/CollectionImportTarget.h"
#include "transfer/ExportFormats.h"
#include "transfer/FolderImport.h"
#include "transfer/ImportTypes.h"

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Without --types the choice is 0; a name ChoiceOfName does not know comes back negative and is a
// usage error.
int importChoice(const CliContext& context) {
    if (!context.types)
        return 0;
    const int choice = ImportTypes::ChoiceOfName(*context.types);
    if (choice < 0)
        throw CliUsageError(
            QStringLiteral("--types takes all, txt, rtf, html or doc, not %1").arg(*context.types));
    return choice;
}

// Standard output, a pipe or a terminal: a name that says nothing about the format.
bool isStream(const QString& file) {
    return OutputFile::KindOf(file) == OutputFile::Kind::Stream;
}

// For example, "notes.txt" without --format uses "txt". For "-", the path /dev/stdout has no
// suffix, so its index is 0, and as a stream it becomes 1.
int exportIndex(const CliContext& context, const QString& file) {
    const QString name = context.format ? *context.format : QFileInfo(file).suffix();
    int index = ExportFormats::IndexOfName(name);
    // Like the export dialog, whose first entry is RTF.
    if (index == 0 && !context.format && isStream(file))
        index = 1;
    // An index of 0 here means neither --format nor the extension named a format.
    if (index == 0)
        throw CliUsageError(
            context.format
                ? QStringLiteral("--format takes rtf, txt, doc or htm, not %1").arg(*context.format)
                : QStringLiteral("give --format rtf, txt, doc or htm for %1").arg(shown(file)));
    return index;
}

}  // namespace

namespace TransferCommands {

int Import(CliContext& context) {
    const QString folder = context.arguments[0];
    const int choice = importChoice(context);
    // Zero when --under is absent; only a nonzero ID is checked to exist in the collection.
    const NodeId under = context.under ? NodeLookup::ParseId(*context.under, true) : 0;
    // Checked before the collection is opened.
    if (!QFileInfo(folder).isDir())
        throw CliFailure(QStringLiteral("no folder %1").arg(shown(folder)));
    const auto collection = context.openCollection();
    if (under != 0)
        NodeLookup::Require(*collection, under);
    CollectionImportTarget target(*collection);
    FolderImport import(target);
    FolderImport::Options options;
    options.masks = ImportTypes::MasksOf(choice);
    options.conversion.useUnicode = context.settings.useUnicode;
    options.compressLevel = context.settings.compressLevel;
    const FolderImport::Outcome outcome =
        import.run(QFileInfo(folder).absoluteFilePath(), under, options);
    // Every file and folder left out, with why; a name may hold control characters, which a
    // terminal is not left to obey (and a line break would forge a line).
    for (const ImportPlan::LeftOut& skipped : outcome.skipped) {
        const QString line = QStringLiteral("skipped ") + skipped.describe();
        context.err << (context.errorIsTerminal
                            ? TerminalText::Escaped(line, TerminalText::LineBreaks::Escape)
                            : line)
                    << '\n';
    }
    // The skipped list is printed before a stopped import is reported, so its entries are not
    // lost.
    if (!outcome.failure.isEmpty())
        throw CliFailure(QStringLiteral("the import stopped: %1").arg(outcome.failure));
    const QString leftOut = QStringLiteral("%1 left out as listed").arg(outcome.skipped.size());
    // When there are no files at all, the count of left-out items is added only if there is one.
    if (outcome.total == 0)
        throw CliFailure(QStringLiteral("no file of the chosen kind in %1 or its sub-folders")
                             .arg(shown(folder)) +
                         (outcome.skipped.isEmpty() ? QString() : QStringLiteral("; ") + leftOut));
    // Files were found but none made a branch.
    if (outcome.root == 0)
        throw CliFailure(QStringLiteral("none of the %1 files could be imported; %2")
                             .arg(outcome.total)
                             .arg(leftOut));
    context.out << outcome.root << '\n';
    context.err << "imported " << outcome.imported << " of " << outcome.total << " files";
    if (!outcome.skipped.isEmpty())
        context.err << ", " << leftOut;
    context.err << '\n';
    // The branch exists and its ID is printed, yet anything left out still gives the failure exit
    // status.
    return outcome.skipped.isEmpty() ? CliExitOk : CliExitFailure;
}

int Export(CliContext& context) {
    const NodeId id = NodeLookup::ParseId(context.arguments[0]);
    // "-" becomes /dev/stdout so that OutputFile classifies it as a stream and the format default
    // applies.
    const QString file = context.arguments[1] == QLatin1String("-") ? QStringLiteral("/dev/stdout")
                                                                    : context.arguments[1];
    const int index = exportIndex(context, file);
    const auto collection = context.openCollection();
    CliNodeContent nodes(context, *collection);
    const NodeRow row = nodes.open(id);
    SelfContainedDocument document;
    try {
        // A node without a body is exported as an empty document.
        if (const auto body = nodes.content().readBody(id))
            DocumentStream::Load(BodyCodec::DecompressStream(*body, context.settings.maxBodyBytes),
                                 document);
    } catch (const BodyError& e) {
        // The codec's error is reported together with the node's ID as a command failure.
        throw CliFailure(QStringLiteral("node %1 has a damaged body: %2")
                             .arg(id)
                             .arg(QString::fromUtf8(e.what())));
    }
    ExportFormats::Options options;
    options.useUnicode = context.settings.useUnicode;
    // A stream's name is no title for a page: the node's caption is.
    if (isStream(file))
        options.title = row.caption;
    QString error;
    // Write returns false and fills error with the text that is shown.
    if (!ExportFormats::Write(document, file, index, options, &error))
        throw CliFailure(error);
    return CliExitOk;
}

}  // namespace TransferCommands
