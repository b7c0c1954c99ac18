/*
 * Builds everything one open collection needs over the lock, database and node rows handed in, in
 * dependency order: keys and content first, then the password gate, protection, document manager,
 * recovery writer and tree commands, then backup, attachments, search and the transfer and drop
 * commands, and finally the signals between them. Each part takes references to parts made before
 * it, so the order of the build calls matters. The destructor takes them down in an explicit
 * order, closes the database, and compacts the file only after that. The lock is given up after
 * everything else, unless takeLock has moved it out first.
 */
#include "app/OpenCollection.h"

#include <QApplication>
#include <QTreeView>

#include "app/DropHandOff.h"
#include "attachments/ui/AttachmentCommands.h"
#include "config/AppPaths.h"
#include "config/SettingsStore.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeys.h"
#include "documents/RecoveryFile.h"
#include "documents/ui/DocumentManager.h"
#include "documents/ui/NodeProtection.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/RecoveryOffer.h"
#include "documents/ui/RecoveryWriter.h"
#include "editor/RichTextEditor.h"
#include "maintenance/Compaction.h"
#include "maintenance/ui/BackupCommands.h"
#include "search/ui/CollectionSearch.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "store/NodeTable.h"
#include "transfer/ui/ExportCommand.h"
#include "transfer/ui/FileOpenCommands.h"
#include "transfer/ui/FolderImportCommand.h"
#include "tree/TreeCommands.h"
#include "tree/ui/CollectionTreeView.h"

// The tree is built in the initializer list over *m_rows. This works only because m_rows is
// declared before m_tree and is therefore already set.
OpenCollection::OpenCollection(std::unique_ptr<CollectionLock> lock,
                               std::unique_ptr<CollectionDb> db, std::unique_ptr<NodeTable> rows,
                               const WindowParts& window)
    : m_window(window),
      m_dataFile(window.paths.dataFile()),
      m_lock(std::move(lock)),
      m_db(std::move(db)),
      m_rows(std::move(rows)),
      m_tree(window.model, window.treeView, *m_rows) {
    // Later steps read parts made here: attachments and search use m_content and m_documents, and
    // the transfer commands use m_treeCommands. connectParts needs every part, so it must stay
    // last.
    buildDocumentParts();
    m_backup = std::make_unique<BackupCommands>(m_window.paths, m_window.settings,
                                                m_window.prompter, m_window.window);
    buildAttachments();
    buildSearch();
    buildTransferCommands();
    connectParts();
}

// The explicit resets fix the teardown order instead of leaving it to member declaration order.
// m_lock is not reset here: its member destructor runs after this body, so the lock is held
// through compaction. After takeLock, m_lock is null and nothing is released.
OpenCollection::~OpenCollection() {
    // The commands first: they hold the parts below.
    m_dropHandOff.reset();
    m_folderImport.reset();
    m_fileOpening.reset();
    m_export.reset();
    m_search.reset();
    m_backup.reset();
    m_treeCommands.reset();
    // Before the document: what is kept for the next start stays kept.
    m_recovery.reset();
    m_documents.reset();
    // cleanUp is called explicitly while m_content and m_db still exist, since they are reset only
    // afterwards.
    m_attachments->cleanUp();
    m_attachments.reset();
    m_nodeProtection.reset();
    m_passwordGate.reset();
    m_content.reset();
    m_nodeKeys.reset();
    m_rows.reset();
    m_db.reset();
    // This runs after m_rows and m_db are reset, so the database is closed before compaction. It
    // is set only through compactWhenClosed.
    if (m_compactWhenClosed) {
        // The program holds no handle on the file any more; a failure is silent and changes
        // nothing.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CompactCollection(m_dataFile);
        QApplication::restoreOverrideCursor();
    }
}

void OpenCollection::buildDocumentParts() {
    // NodeContent keeps a reference to the keys, so they must exist first. The scramble key is
    // read once, from the settings as they stand now.
    m_nodeKeys = std::make_unique<NodeKeys>();
    m_content =
        std::make_unique<NodeContent>(*m_db, *m_nodeKeys, m_window.settings.current().scrambleKey);
    m_passwordGate = std::make_unique<PasswordGate>(*m_content, m_window.prompter, m_window.window);
    m_nodeProtection = std::make_unique<NodeProtection>(*m_content, m_window.prompter,
                                                        *m_passwordGate, m_window.window);
    m_documents = std::make_unique<DocumentManager>(*m_content, m_window.model, *m_passwordGate,
                                                    m_window.settings, m_window.prompter,
                                                    &m_window.editor, m_window.window);
    // The recovery copy lives in a file whose path is derived from the collection's data file.
    m_recovery = std::make_unique<RecoveryWriter>(*m_documents, *m_content, &m_window.editor,
                                                  RecoveryFile::PathFor(m_dataFile));
    // The copy of unsaved changes follows the node's protection at once.
    QObject::connect(m_nodeProtection.get(), &NodeProtection::protectionChanged, m_recovery.get(),
                     &RecoveryWriter::keepAgain);
    // Tree commands come last among the document parts because they use the tree, the documents
    // and the gate made above.
    m_treeCommands = std::make_unique<TreeCommands>(m_tree, *m_documents, *m_passwordGate,
                                                    m_window.prompter, m_window.window);
}

void OpenCollection::buildAttachments() {
    m_attachments = std::make_unique<AttachmentCommands>(m_window.attachmentList, m_window.settings,
                                                         m_window.prompter, m_window.window);
    // The attachment commands read node data through this content object.
    m_attachments->setCollection(m_content.get());
    // A refused node's attachments stay as closed as its document: nothing is added to it.
    m_attachments->setCurrentNodeSource([this] { return m_documents->openedId(); });
    m_attachments->applyTexts();
}

void OpenCollection::buildSearch() {
    m_search = std::make_unique<CollectionSearch>(m_window.searchPage, m_window.prompter,
                                                  m_dataFile, m_window.window);
    m_search->setNodeContent(m_content.get());
    m_search->setTree(&m_window.model);
}

// The three transfer commands share one TransferParts. DropHandOff reads useUnicode on each call,
// so a settings change made later still applies. Its open-files callback goes through
// m_fileOpening, which is built before it. m_dropHandOff is also reset first in the destructor, so
// the callback never outlives m_fileOpening.
void OpenCollection::buildTransferCommands() {
    const TransferParts parts{
        *m_db,           m_tree,           *m_documents, m_window.editor, m_window.prompter,
        m_window.window, m_window.settings};
    m_folderImport = std::make_unique<FolderImportCommand>(parts);
    m_fileOpening = std::make_unique<FileOpenCommands>(parts);
    m_export = std::make_unique<ExportCommand>(parts);
    m_dropHandOff = std::make_unique<DropHandOff>(DropHandOff::Parts{
        m_window.prompter, m_window.window, *m_treeCommands, *m_documents,
        [&settings = m_window.settings] { return settings.current().useUnicode; },
        [this](const QStringList& files) { m_fileOpening->openCollectionFiles(files); }});
}

// What the parts tell each other; the window connects what it shows.
void OpenCollection::connectParts() {
    TreeCommands* tree = m_treeCommands.get();
    CollectionTreeView* view = &m_window.treeView;
    // Opening a node lists its attachments.
    QObject::connect(m_documents.get(), &DocumentManager::nodeOpened, m_attachments.get(),
                     &AttachmentCommands::listNode);
    // NodeProtection::protectionChanged is also connected to RecoveryWriter::keepAgain in
    // buildDocumentParts. With same-thread connections, Qt calls slots in the order they were
    // connected, so the recovery copy is renewed before the attachments are relisted.
    QObject::connect(m_nodeProtection.get(), &NodeProtection::protectionChanged,
                     m_attachments.get(), &AttachmentCommands::relistNode);
    // A click and a selection step through the tree both open the node that is now selected.
    QObject::connect(view, &QTreeView::clicked, tree, &TreeCommands::openSelectedNode);
    QObject::connect(view, &CollectionTreeView::selectionStepped, tree,
                     &TreeCommands::openSelectedNode);
    // Choosing a result only previews it; opening a result selects it in the tree.
    QObject::connect(m_search.get(), &CollectionSearch::resultChosen, m_documents.get(),
                     &DocumentManager::showPreview);
    QObject::connect(m_search.get(), &CollectionSearch::resultOpened, tree,
                     &TreeCommands::openNodeInTree);
    // Files dropped on the editor are inserted into the document, while files dropped on the tree
    // are opened as collection files.
    QObject::connect(&m_window.editor, &RichTextEditor::filesDropped, m_fileOpening.get(),
                     &FileOpenCommands::insertDroppedFiles);
    QObject::connect(view, &CollectionTreeView::filesDropped, m_fileOpening.get(),
                     &FileOpenCommands::openCollectionFiles);
}

bool OpenCollection::offerToClose() {
    // A running backup refuses the close at once. Because of the short-circuit, the user is not
    // asked about unsaved changes in that case.
    return !m_backup->running() && m_documents->offerToSaveChanges();
}

void OpenCollection::offerRecovery() {
    // The offer gets a callback that makes the recovery writer keep its copy right away.
    RecoveryOffer::Parts parts{m_tree,
                               *m_documents,
                               *m_passwordGate,
                               *m_content,
                               m_window.prompter,
                               m_window.window,
                               [this] { m_recovery->keepNow(); }};
    // The offer is a temporary object that runs once against the recovery file of this collection.
    RecoveryOffer(std::move(parts), m_recovery->path()).run();
}

std::unique_ptr<CollectionLock> OpenCollection::takeLock() {
    // After this call m_lock is null, so the destructor releases no lock.
    return std::move(m_lock);
}
