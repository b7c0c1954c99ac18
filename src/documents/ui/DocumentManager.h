#pragma once

#include <QObject>
#include <QString>
#include <exception>

#include "documents/ui/CurrentDocument.h"
#include "store/NodeId.h"

class CollectionDb;
class CollectionModel;
class NodeContent;
class PasswordGate;
class Prompter;
class QTextEdit;
class SettingsStore;
class QWidget;

// The document of the current node in the editor: which node is current, loading its document
// on a node change, offering unsaved changes, saving, and the read-only rule. What happens is
// reported by signal; the window shows it.
// The editor never stores content that is not the current node's own document (a refused
// password or a body that failed to load leave other content shown): such content is shown
// read-only and no save writes it into any row.
class DocumentManager final : public QObject, public CurrentDocument {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentManager)
public:
    enum class ReadOnlyReason {
        None,
        NoCurrentNode,
        Locked,
        NotOwnDocument,  // a refused password or a body that failed to load
    };
    Q_ENUM(ReadOnlyReason)

    // window: the main window; a node change waits until it is shown, and it parents the boxes.
    // Documents are read and stored through the node content (a protected node's sealed), at
    // the settings' CompressLevel and within MaxBodyMB as they stand at the time.
    DocumentManager(NodeContent& content, CollectionModel& model, PasswordGate& gate,
                    const SettingsStore& settings, Prompter& prompter, QTextEdit* editor,
                    QWidget* window, QObject* parent = nullptr);

    // How far a stored document may expand, in bytes, as the settings stand now.
    qint64 expandedLimit() const;

    NodeId currentId() const override { return m_currentId; }
    // The current node when its document was let in and loaded (or it was made current with
    // the editor's content); 0 when none is current or it was refused or failed to load.
    NodeId openedId() const { return m_openedId; }
    bool holdsOwnDocument() const { return m_currentId != 0 && !m_foreign; }

    // Node change: node id becomes current and its document is loaded. Nothing happens when it
    // is current already; false when the current node stays because its unsaved changes were
    // put off or could not be stored.
    bool openNode(NodeId id) override;
    // Loads the document of row id into the editor; false when refused or failed.
    bool loadDocument(NodeId id);
    // Offers unsaved changes of the current document; true when the caller may go on (they
    // were stored, or declined), false when the user put the question off or storing them
    // failed: the caller stops then, so nothing is lost.
    bool offerToSaveChanges() override;
    // Whether the editor holds unsaved changes that the save question would offer: the current
    // node's own document, edited, not locked.
    bool hasChangesToOffer();
    void save();
    // Puts stream in the editor as the current node's document with unsaved changes (changes
    // kept from a run that ended before they were saved); nothing happens unless the current
    // node's own document is shown.
    void showUnsavedChanges(const QByteArray& stream);

    // Shows the document of row id in place of the current one, read-only and never stored,
    // while the current node stays; unsaved changes of the current document are offered first.
    // Opening the current node again shows its own document.
    void showPreview(NodeId id);
    bool showsPreview() const { return m_previewing; }

    // A node created or named just now becomes current with the editor's content as its own.
    void makeCurrent(NodeId id) override;
    // Another command emptied or filled the editor without making a node current (an opened
    // file left unnamed): that content is shown read-only and never stored, and opening the
    // current node again shows its own document.
    void showOtherContent() override;
    // The current node was deleted: the editor is emptied, its changes dropped.
    void forgetCurrentNode() override;
    void startNew(NodeId id) override;

    bool isReadOnly() const override;
    bool canPaste() const override;
    void paste() override;
    void insertText(const QString& text) override;

    // Stores the editor's whole document as the body of row id, in one transaction.
    void saveEditorToRow(NodeId id);

signals:
    // Node id (0: none) is current now; caption is its label.
    void currentChanged(NodeId id, const QString& caption);
    // The editor shows node id's document (or nothing, when it failed to load) as a preview
    // while the current node stays; caption is the previewed node's. The next currentChanged
    // ends it.
    void previewShown(NodeId id, const QString& caption);
    // A node change or a preview is loading a document: 0 at its start, 100 when it is over,
    // also when it failed or was refused.
    void loadProgress(int percent);
    // A node change ended, or a node was made current or forgotten: id is the node whose
    // document was let in and loaded (or made), 0 when it was refused or failed or none is
    // current (its attachments stay as closed as its document).
    void nodeOpened(NodeId id);
    void readOnlyChanged(bool readOnly, DocumentManager::ReadOnlyReason reason);
    void modifiedChanged(bool modified);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEditorKeyReleased();
    void onEditorEntered();
    void reportModified();
    void setEditorReadOnly(ReadOnlyReason reason);
    ReadOnlyReason readOnlyReason();
    bool currentRowLocked();
    void showCaption(NodeId id);
    void showForeignContent();
    void showError(const std::exception& error);
    // A document that could not be loaded: names its node and says it was left as it is.
    void showLoadError(NodeId id, const std::exception& error);

    NodeContent& m_content;
    CollectionDb& m_db;
    CollectionModel& m_model;
    PasswordGate& m_gate;
    const SettingsStore& m_settings;
    Prompter& m_prompter;
    QTextEdit* m_editor;
    QWidget* m_window;
    NodeId m_currentId = 0;
    NodeId m_openedId = 0;
    bool m_foreign = false;
    bool m_previewing = false;       // another node's document is shown by request
    bool m_lastLoadRefused = false;  // the last load was refused at the password gate
    int m_keyPressedInEditor = 0;    // the key last pressed in the editor, 0: none
    ReadOnlyReason m_readOnlyReason = ReadOnlyReason::None;
    bool m_loading = false;
    bool m_reportedModified = false;
};
