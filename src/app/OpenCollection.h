#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "tree/ui/CollectionTree.h"

class AppPaths;
class AttachmentCommands;
class AttachmentListView;
class BackupCommands;
class CollectionDb;
class CollectionLock;
class CollectionModel;
class CollectionSearch;
class CollectionTreeView;
class DocumentManager;
class DropHandOff;
class ExportCommand;
class FileOpenCommands;
class FolderImportCommand;
class NodeProtection;
class NodeContent;
class NodeKeys;
class NodeTable;
class PasswordGate;
class Prompter;
class QWidget;
class RecoveryWriter;
class RichTextEditor;
class SearchPage;
class TreeCommands;
class SettingsStore;

// One collection the program has open: everything that reads or writes its file, made in
// order over the database and the tree loaded from it. Its end is the orderly close: the parts
// go in the reverse order of their use, the file is compacted when asked, and the lock on the
// file is given up last.
class OpenCollection {
    Q_DISABLE_COPY_MOVE(OpenCollection)
public:
    // What of the main window the collection's parts work in; all of it outlives them.
    struct WindowParts {
        const AppPaths& paths;
        Prompter& prompter;
        QWidget* window;  // parents the boxes; a node change waits until it is shown
        CollectionModel& model;
        CollectionTreeView& treeView;
        RichTextEditor& editor;
        AttachmentListView* attachmentList;
        SearchPage& searchPage;
        // The settings as they stand; the parts follow their changes themselves.
        const SettingsStore& settings;
    };

    // db and rows are open, the tree loaded (the collection opener makes them).
    OpenCollection(std::unique_ptr<CollectionLock> lock, std::unique_ptr<CollectionDb> db,
                   std::unique_ptr<NodeTable> rows, const WindowParts& window);
    ~OpenCollection();

    // Whether the collection may close now: no backup is being written, and unsaved changes
    // were stored or declined (asked once).
    bool offerToClose();
    // Offers the unsaved changes a killed or crashed run left behind.
    void offerRecovery();
    // The file is compacted once everything is closed (the program is ending).
    void compactWhenClosed(bool compact) { m_compactWhenClosed = compact; }
    // The lock is kept beyond the collection's end (another collection file takes this one's
    // place under it).
    std::unique_ptr<CollectionLock> takeLock();

    CollectionDb& db() const { return *m_db; }
    NodeTable& rows() const { return *m_rows; }
    NodeContent& content() const { return *m_content; }
    const CollectionTree& tree() const { return m_tree; }
    PasswordGate& passwordGate() const { return *m_passwordGate; }
    NodeProtection& nodeProtection() const { return *m_nodeProtection; }
    DocumentManager& documents() const { return *m_documents; }
    RecoveryWriter& recoveryWriter() const { return *m_recovery; }
    TreeCommands& treeCommands() const { return *m_treeCommands; }
    BackupCommands& backup() const { return *m_backup; }
    AttachmentCommands& attachments() const { return *m_attachments; }
    CollectionSearch& search() const { return *m_search; }
    FolderImportCommand& folderImport() const { return *m_folderImport; }
    FileOpenCommands& fileOpening() const { return *m_fileOpening; }
    ExportCommand& exportCommand() const { return *m_export; }
    DropHandOff& dropHandOff() const { return *m_dropHandOff; }

private:
    void buildDocumentParts();
    void buildAttachments();
    void buildSearch();
    void buildTransferCommands();
    void connectParts();

    WindowParts m_window;
    QString m_dataFile;
    bool m_compactWhenClosed = false;
    // Held for the collection's whole life: no folionest-cli changes the file meanwhile.
    std::unique_ptr<CollectionLock> m_lock;
    std::unique_ptr<CollectionDb> m_db;
    std::unique_ptr<NodeTable> m_rows;
    // The keys of protected nodes opened in this run; wiped when the collection closes.
    std::unique_ptr<NodeKeys> m_nodeKeys;
    std::unique_ptr<NodeContent> m_content;
    CollectionTree m_tree;
    std::unique_ptr<PasswordGate> m_passwordGate;
    std::unique_ptr<NodeProtection> m_nodeProtection;
    std::unique_ptr<DocumentManager> m_documents;
    std::unique_ptr<RecoveryWriter> m_recovery;
    std::unique_ptr<TreeCommands> m_treeCommands;
    std::unique_ptr<BackupCommands> m_backup;
    std::unique_ptr<AttachmentCommands> m_attachments;
    std::unique_ptr<CollectionSearch> m_search;
    std::unique_ptr<FolderImportCommand> m_folderImport;
    std::unique_ptr<FileOpenCommands> m_fileOpening;
    std::unique_ptr<ExportCommand> m_export;
    std::unique_ptr<DropHandOff> m_dropHandOff;
};
