/*
 * Opens, inserts and drops files into the editor. Each path is read by FileOpening on a worker
 * thread through onWorker, while an application-modal progress window takes the input. The
 * resulting stream then replaces the editor's document, is pasted at the caret, or ends in an
 * error message. m_busy stays set for the whole of an opening, so a second request that arrives
 * through the event loop onWorker runs is refused. After a replacing open, finishOpen asks for the
 * new node's caption and placement and makes that node current. runDialog and openCollectionFiles
 * offer to save changes before any replacing open.
 */
#include "transfer/ui/FileOpenCommands.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeData>
#include <QTextEdit>
#include <QThread>

#include "config/FileUtils.h"
#include "config/SettingsStore.h"
#include "config/Translation.h"
#include "config/ui/BusyCursor.h"
#include "config/ui/Prompter.h"
#include "documents/DocumentStream.h"
#include "documents/ui/CurrentDocument.h"
#include "editor/PasteFormats.h"
#include "editor/PasteInserter.h"
#include "store/CollectionModel.h"
#include "store/NodeTable.h"
#include "store/TreeNode.h"
#include "transfer/ImportTypes.h"
#include "transfer/ui/ImportProgressWindow.h"
#include "tree/NewNodeDialog.h"

FileOpenCommands::FileOpenCommands(const TransferParts& parts, QObject* parent)
    : QObject(parent), m_parts(parts) {}

QString FileOpenCommands::Filter() {
    // The first entry lists every kind a folder import reads too.
    const auto masks = [](int choice) -> QString {
        return QLatin1Char('(') + ImportTypes::MasksOf(choice).join(QLatin1Char(' ')) +
               QLatin1Char(')');
    };
    return QStringList{
        ReadTranslation("AllFile") + masks(0), ReadTranslation("Rtf") + QStringLiteral("(*.rtf)"),
        ReadTranslation("Txt") + QStringLiteral("(*.txt)"), ReadTranslation("Word") + masks(4),
        ReadTranslation("Html") + QStringLiteral("(*.htm *.html)")}
        .join(QStringLiteral(";;"));
}

template <typename Result>
Result FileOpenCommands::onWorker(const QString& path, const std::function<Result()>& read) {
    // Value-initialised, so Result needs a default; the worker thread overwrites it with read's
    // return.
    Result result{};
    BusyCursor busy;
    // Converting a Word file takes seconds: a key typed, a save or a node clicked meanwhile
    // would reach a document about to be replaced.
    ImportProgressWindow waiting(m_parts.owner);
    waiting.setText(ReadTranslation("NowOpen") + QDir::toNativeSeparators(path));
    // With a minimum of 0, a maximum of 0 makes QProgressBar show a busy indicator, since how long
    // the read takes is unknown.
    waiting.setMaximum(0);
    waiting.show();
    QEventLoop loop;
    // The lambda holds result and read by reference. Both outlive the thread because wait below
    // joins it before this function returns. The unique_ptr then deletes the QThread.
    std::unique_ptr<QThread> worker(QThread::create([&result, &read] { result = read(); }));
    // finished reaches the loop queued across threads. A read that ends before exec starts leaves
    // its event in the queue, so the loop still quits at once.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The nested loop keeps the window painting. Queued calls and timers still run here, which is
    // why callers check m_busy and the current document around this call.
    loop.exec();
    // finished can arrive just before the thread has fully ended; wait makes sure it has before
    // the QThread is destroyed.
    worker->wait();
    waiting.finish();
    return result;
}

// Only useUnicode is taken from the settings; every other option keeps its default.
FileOpening::Options FileOpenCommands::readOptions() const {
    FileOpening::Options options;
    options.useUnicode = m_parts.settings.current().useUnicode;
    return options;
}

void FileOpenCommands::runDialog(bool insert) {
    // m_busy is true while an opening runs inside onWorker's loop, so a second Open or Insert then
    // does nothing.
    if (m_busy)
        return;
    // Only Open replaces the document, so only Open asks to save it first; declining stops here.
    if (!insert && !m_parts.document.offerToSaveChanges())
        return;
    const QStringList files = m_parts.prompter.openFileNames(
        m_parts.owner, ReadTranslation(insert ? "InsertFile" : "ImportFile"), QString(), Filter());
    if (files.isEmpty())
        return;
    // Only the first chosen file is used, even when several are selected.
    openFile(files.first(), insert);
    emit nodeCountChanged();
}

// Returns true whenever the attempt ran, including a failed read or a dropped insert. It returns
// false only when refused before starting.
bool FileOpenCommands::openFile(const QString& path, bool insert) {
    // An insertion into a document that may not be changed (a locked node, none current)
    // would slip past its protection.
    if (m_busy || (insert && m_parts.document.isReadOnly() && m_parts.tree.model().nodeCount() > 0))
        return false;
    m_busy = true;
    const int kind = FileOpening::KindOf(path);
    // An insert goes into the document it was started in, or nowhere.
    const NodeId startedIn = m_parts.document.currentId();
    // Open empties the editor before reading. After a failed read it stays empty and finishOpen
    // still asks for a node name.
    if (!insert)
        m_parts.editor.clear();
    const FileOpening::Options options = readOptions();
    // path is captured by reference and options and kind by value. path outlives the read because
    // onWorker waits for it.
    const FileOpening::Content content = onWorker<FileOpening::Content>(
        path, [&path, kind, options] { return FileOpening::Read(path, kind, options); });
    // An insert whose document changed during the read is dropped without a message but still
    // counts as handled.
    if (insert && m_parts.document.currentId() != startedIn) {
        m_busy = false;
        return true;
    }
    // A missing stream means the read failed; FailureText says why.
    if (!content.stream) {
        m_parts.prompter.message(m_parts.owner, ReadTranslation("TitleError"),
                                 FailureText(path, content), Prompter::Icon::Error);
    } else if (insert || content.picture) {
        insert = true;
        insertStream(*content.stream);
    } else {
        // Load replaces the editor's whole document with the stream's content.
        DocumentStream::Load(*content.stream, *m_parts.editor.document());
    }
    // Runs on every outcome, the failed read included.
    finishOpen(path, insert);
    m_busy = false;
    return true;
}

// The message names the file: a word-processor name over other content, or a file beyond the
// limits, is not plain to see from the dialog alone.
QString FileOpenCommands::FailureText(const QString& path, const FileOpening::Content& content) {
    const QString file = QDir::toNativeSeparators(path);
    // The template gets the file name first, then each figure from LimitFigures as further
    // arguments.
    if (content.beyondLimits)
        return FormatTranslation(ReadTranslation("FileBeyondLimits"),
                                 QStringList{file} + FileOpening::LimitFigures());
    return ReadTranslation("N1") + QStringLiteral("\n\n") + file;
}

// Wraps the stream as the document MIME type, so it goes through the same path as a pasted
// document. On success the caret moves to the cursor the inserter ends with; on failure it stays
// where it was.
bool FileOpenCommands::insertStream(const QByteArray& stream) {
    QMimeData data;
    data.setData(PasteFormats::DocumentMimeType(), stream);
    PasteInserter inserter(m_parts.editor.textCursor(), {});
    if (inserter.insert(data, PasteFormat::Document) != PasteInserter::Result::Inserted)
        return false;
    m_parts.editor.setTextCursor(inserter.cursor());
    return true;
}

void FileOpenCommands::finishOpen(const QString& path, bool insert) {
    QTextEdit& editor = m_parts.editor;
    // With nodes present, an insert only marks the current document modified, so the next save
    // stores it. With an empty tree there is no node to hold it, so it is named like an Open.
    if (insert && m_parts.tree.model().nodeCount() > 0) {
        editor.setFocus();
        editor.document()->setModified(true);
        return;
    }
    // The proposed caption comes from the file's name through ImportTypes::TitleOf.
    NewNodeDialog naming(m_parts.prompter, m_parts.owner,
                         ImportTypes::TitleOf(QFileInfo(path).fileName()));
    if (m_parts.prompter.runDialog(naming) != QDialog::Accepted) {
        // Clearing and marking unmodified discards the read content without a later save prompt
        // for it.
        editor.clear();
        editor.document()->setModified(false);
        // The emptied editor is not the current node's document: typing there and saving
        // would replace that document.
        m_parts.document.showOtherContent();
        return;
    }
    const NodeId baseId = m_parts.document.currentId();
    // The new node goes under or beside the node current before the open.
    TreeNode* node = naming.placement() == NewNodeDialog::ChildNode
                         ? m_parts.tree.rows().addChild(baseId, naming.caption())
                         : m_parts.tree.rows().addSibling(baseId, naming.caption());
    m_parts.tree.select(node);
    // The editor may still be read-only from a locked node shown before; the new node's document
    // must be editable.
    editor.setReadOnly(false);
    m_parts.document.makeCurrent(node->id);
    m_parts.tree.rows().refreshLeafIcons();
    editor.setFocus();
    // Marked modified so that the next save stores the opened content as the new node's document.
    editor.document()->setModified(true);
    emit nodeCountChanged();
}

void FileOpenCommands::openCollectionFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        // A name without a dot gets an empty suffix and is judged by IsPlainTextFile alone.
        // "a.rtf" gives "RTF", any letter case. Only DOC and RTF pass by suffix.
        const QString suffix = QFileInfo(path).fileName().contains(QLatin1Char('.'))
                                   ? QFileInfo(path).suffix().toUpper()
                                   : QString();
        if (suffix != QLatin1String("DOC") && suffix != QLatin1String("RTF") &&
            !IsPlainTextFile(path)) {
            m_parts.prompter.message(m_parts.owner, ReadTranslation("err_Title"),
                                     ReadTranslation("NoSupport"), Prompter::Icon::Information);
            continue;
        }
        // Declining the save prompt stops all remaining files, whereas an unsupported file only
        // skips itself.
        if (!m_parts.document.offerToSaveChanges())
            return;
        // A file arriving while another opening runs is skipped, since openFile then refuses it.
        openFile(path, false);
    }
}

void FileOpenCommands::insertDroppedFiles(const QStringList& paths) {
    // Unlike openFile, this refuses a read-only document even when the tree is empty.
    if (m_busy || m_parts.document.isReadOnly())
        return;
    // Held across every file, so the whole drop counts as one opening.
    m_busy = true;
    const FileOpening::Options options = readOptions();
    const NodeId startedIn = m_parts.document.currentId();
    for (const QString& path : paths) {
        const auto stream = onWorker<std::optional<QByteArray>>(
            path, [&path, options] { return FileOpening::ReadDropped(path, options); });
        // Once the current document changes, the remaining files are not read at all.
        if (m_parts.document.currentId() != startedIn)
            break;
        // A file that yields no stream is skipped without a message.
        if (stream)
            insertStream(*stream);
    }
    m_busy = false;
}
