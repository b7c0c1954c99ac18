#pragma once

#include <QObject>
#include <functional>

class CollectionDb;
class CollectionModel;
class PasswordGate;
class Prompter;
class QLabel;
class QProgressBar;
class QTextEdit;
class QTreeView;
class QWidget;

// The document of the current node in the editor rve: which node is current, loading its
// document on a node change, offering unsaved changes, saving, and the read-only rule.
// The editor never stores content that is not the current node's own document (a refused
// password or a body that failed to load leave other content shown): such content is shown
// read-only and no save writes it into any row.
class CurrentDocument : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        QWidget* owner = nullptr;  // the main window
        QTreeView* tv1 = nullptr;
        QTextEdit* rve = nullptr;
        QLabel* stspn1 = nullptr;
        QProgressBar* pgsbr1 = nullptr;
    };

    CurrentDocument(CollectionDb& db, CollectionModel& model, PasswordGate& gate,
                    Prompter& prompter, const Widgets& widgets, QObject* parent = nullptr);

    void setCompressLevel(int level) { m_compressLevel = level; }
    // Fills the attachment list for a node at the end of each node change.
    void setAttachmentFiller(std::function<void(int nodeId)> filler) {
        m_fillAttachments = std::move(filler);
    }

    int currentId() const { return m_currentId; }
    bool holdsOwnDocument() const { return m_currentId != 0 && !m_foreign; }

    // Node change: the selected node becomes current and its document is loaded.
    void tv1Click();
    // Loads the document of row id into the editor; false when refused or failed.
    bool LoadCurrentDocument(int id);
    // Offers unsaved changes of the current document; false only when storing them failed
    // (the caller stops then, so nothing is lost).
    bool OfferToSaveChanges();
    void ActSaveExecute();
    void rveKeyUp();
    void rveEnter();

    // A node created or named just now becomes current with the editor's content as its own.
    void makeCurrent(int id);
    // The current node was deleted: the editor is emptied, its changes dropped.
    void forgetCurrentNode();

    // Stores the editor's whole document as the body of row id, in one transaction.
    void SaveEditorToField(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool currentRowLocked();
    void showCaption(int id);
    void showForeignContent();
    void showError(const std::exception& error);

    CollectionDb& m_db;
    CollectionModel& m_model;
    PasswordGate& m_gate;
    Prompter& m_prompter;
    Widgets m_w;
    int m_compressLevel = 2;
    std::function<void(int)> m_fillAttachments;
    int m_currentId = 0;
    bool m_foreign = false;
    bool m_keyPressedInEditor = false;
};
