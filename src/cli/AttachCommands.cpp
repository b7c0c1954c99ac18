/*
 * Carries out the command-line attach, list and detach commands. Each opens the collection and
 * opens the node through CliNodeContent before touching its attachments. For detach, the node is
 * first found from the attachment's row. Work goes through an AttachmentStore bounded by the
 * MaxBodyMB setting. Bad arguments throw CliUsageError and failures throw CliFailure, while the
 * store's own errors pass through as they are.
 */
#include "cli/AttachCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "attachments/AttachmentStore.h"
#include "cli/CliCollection.h"
#include "cli/CliCommands.h"
#include "cli/CliNodeContent.h"
#include "cli/NodeLookup.h"
#include "cli/TerminalText.h"
#include "config/RegularFile.h"
#include "documents/BodyCodec.h"
#include "store/CollectionDb.h"

namespace {

AttachmentId parseAttachmentId(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // Only a positive whole number is accepted. "0", "-3" and "abc" are all refused.
    if (!ok || id <= 0)
        throw CliUsageError(QStringLiteral("%1 is no attachment ID").arg(text));
    return id;
}

// The stored file's size, read through: a damaged or changed one is named.
qint64 storedSize(AttachmentStore& store, AttachmentId id) {
    try {
        // The size is that of the expanded bytes, so the whole body is read to measure it. A
        // linked or missing row counts as 0.
        return store.storedBytes(id).value_or(QByteArray()).size();
    } catch (const BodyError& e) {
        // Only a BodyError is restated with the attachment's ID; other errors pass through
        // unchanged.
        throw CliFailure(QStringLiteral("attachment %1 is damaged: %2")
                             .arg(id)
                             .arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace

namespace AttachCommands {

int Attach(CliContext& context) {
    const NodeId id = NodeLookup::ParseId(context.arguments[0]);
    const QFileInfo file(context.arguments[1]);
    // A FIFO or a device is no file to keep: reading it would block or never end.
    if (const QString why = RegularFile::Problem(file.filePath()); !why.isEmpty())
        throw CliFailure(QStringLiteral("cannot attach %1: %2")
                             .arg(QDir::toNativeSeparators(file.filePath()), why));
    const auto collection = context.openCollection();
    CliNodeContent nodes(context, *collection);
    nodes.open(id);
    AttachmentStore store(nodes.content(), context.settings.maxBodyBytes);
    const QString path = file.absoluteFilePath();
    AttachmentId attached = 0;
    // A file is linked when linking was asked for, or when it is larger than what may be stored.
    if (context.link || file.size() > store.largestStored(context.settings.maxAccessBytes)) {
        if (!context.link)
            context.err << (file.size() > context.settings.maxAccessBytes
                                ? "larger than MaxAccess: only a link to the file is kept\n"
                                : "larger than MaxBodyMB allows a stored attachment to be: only "
                                  "a link to the file is kept\n");
        attached = store.addLinked(id, path);
    } else {
        attached = store.addStoredFile(id, path);
    }
    // The new attachment's ID is printed alone on a line.
    context.out << attached << '\n';
    return CliExitOk;
}

int List(CliContext& context) {
    const NodeId id = NodeLookup::ParseId(context.arguments[0]);
    const auto collection = context.openCollection();
    CliNodeContent nodes(context, *collection);
    nodes.open(id);
    AttachmentStore store(nodes.content(), context.settings.maxBodyBytes);
    for (const AttachmentRow& row : store.listFor(id)) {
        // The output is four tab-separated fields: ID, kind, size and path. A linked file shows
        // its size as it is now, or 0 if it is missing.
        const qint64 size = row.stored ? storedSize(store, row.id) : QFileInfo(row.path).size();
        // A file name may hold control characters: a terminal is not left to obey them.
        context.out << row.id << '\t' << (row.stored ? "stored" : "linked") << '\t' << size << '\t'
                    << (context.outputIsTerminal
                            ? TerminalText::Escaped(row.path, TerminalText::LineBreaks::Escape)
                            : row.path)
                    << '\n';
    }
    return CliExitOk;
}

int Detach(CliContext& context) {
    const AttachmentId id = parseAttachmentId(context.arguments[0]);
    const auto collection = context.openCollection();
    CliNodeContent nodes(context, *collection);
    // The store is made before the node is opened, because only the attachment's row tells which
    // node to open.
    AttachmentStore store(nodes.content(), context.settings.maxBodyBytes);
    const auto row = store.find(id);
    if (!row)
        throw CliFailure(QStringLiteral("no attachment %1").arg(id));
    nodes.open(row->nodeId);
    // The row was found just above, so the result is not checked.
    store.remove(id);
    return CliExitOk;
}

}  // namespace AttachCommands
