/*
 * Keeps the editor rve in step with the node selected in the tree view tv1. A click, or an Up/Down
 * key released in tv1, offers to save the unsaved changes of the current document, makes the
 * selected node current and loads its stored body into rve through the password gate, while pgsbr1
 * shows progress. m_currentId and m_foreign are the shared state: content loaded for another id,
 * or refused or failed for the current one, is marked foreign and kept read-only. Saving
 * serializes rve's document, compresses it and writes it as the row's body.
 */
#include "documents/ui/CurrentDocument.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>
#include <QTreeView>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/ui/PasswordGate.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"

namespace {

// Looks up the translated text for key, which is taken as Latin-1.
QString t(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

}  // namespace

CurrentDocument::CurrentDocument(CollectionDb& db, CollectionModel& model, PasswordGate& gate,
                                 Prompter& prompter, const Widgets& widgets, QObject* parent)
    : QObject(parent), m_db(db), m_model(model), m_gate(gate), m_prompter(prompter), m_w(widgets) {
    // Focus and key events of both widgets go to eventFilter, which only watches them and never
    // consumes them.
    m_w.rve->installEventFilter(this);
    m_w.tv1->installEventFilter(this);
    connect(m_w.tv1, &QTreeView::clicked, this, &CurrentDocument::tv1Click);
}

bool CurrentDocument::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_w.rve && event->type() == QEvent::FocusIn)
        rveEnter();
    else if (watched == m_w.rve && event->type() == QEvent::KeyPress)
        m_keyPressedInEditor = true;
    else if (watched == m_w.rve && event->type() == QEvent::KeyRelease &&
             !static_cast<QKeyEvent*>(event)->isAutoRepeat() && m_keyPressedInEditor) {
        // Only a key pressed here counts: the release of the key that closed the hint box
        // would otherwise show the box again at once.
        m_keyPressedInEditor = false;
        rveKeyUp();
    } else if (watched == m_w.tv1 && event->type() == QEvent::KeyRelease) {
        // QTreeView::clicked fires only for the mouse, so moving the selection with Up or Down is
        // handled here as a click.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            tv1Click();
    }
    return QObject::eventFilter(watched, event);
}

// The node does not change while the owner window is hidden, when the selected node is already
// current, or when storing its unsaved changes failed.
void CurrentDocument::tv1Click() {
    if (!m_w.owner->isVisible())
        return;
    const TreeNode* selected = m_model.nodeAt(m_w.tv1->currentIndex());
    if (!selected || selected->id == m_currentId)
        return;
    if (!OfferToSaveChanges())
        return;
    // This is set before loading so that LoadCurrentDocument sees id == m_currentId. A successful
    // load then clears m_foreign, and a refused or failed one marks the editor's content foreign.
    m_currentId = selected->id;
    showCaption(m_currentId);
    m_w.pgsbr1->setValue(0);
    m_w.pgsbr1->show();
    const bool loaded = LoadCurrentDocument(m_currentId);
    // A refused node's attachments stay as closed as its document.
    if (m_fillAttachments)
        m_fillAttachments(loaded ? m_currentId : 0);
    m_w.pgsbr1->setValue(100);
    m_w.pgsbr1->hide();
}

// Ids below 1 return false without touching the editor. A load for an id other than m_currentId
// succeeds but leaves the content foreign and read-only.
bool CurrentDocument::LoadCurrentDocument(int id) {
    if (id < 1)
        return false;
    if (!m_gate.Allows(id)) {
        // The editor keeps what it showed, which is not this node's document.
        if (id == m_currentId)
            showForeignContent();
        return false;
    }
    QTextDocument* document = m_w.rve->document();
    m_w.rve->clear();
    try {
        const auto row = m_db.readNode(id);
        // A row with no body still succeeds, leaving the editor empty.
        if (const auto body = m_db.readBody(id)) {
            const QByteArray stream = BodyCodec::DecompressStream(*body);
            m_w.pgsbr1->setValue(40);
            DocumentStream::Load(stream, *document);
            m_w.pgsbr1->setValue(90);
        }
        // Clearing the undo stacks stops undo from bringing back the previous document. Resetting
        // the modified mark keeps the load itself from counting as an edit.
        document->clearUndoRedoStacks();
        m_w.rve->moveCursor(QTextCursor::Start);
        document->setModified(false);
        m_foreign = id != m_currentId;
        m_w.rve->setReadOnly(m_foreign || !row || row->locked);
        return true;
    } catch (const std::exception& error) {
        m_w.rve->clear();
        document->setModified(false);
        // An empty editor in place of a damaged body must never be stored over it.
        if (id == m_currentId)
            showForeignContent();
        showError(error);
        return false;
    }
}

// Returns true when the caller may go on: nothing to offer, the user said no, or the changes were
// stored. Foreign or locked content has its changes dropped. Only a failed store returns false,
// which keeps the current node.
bool CurrentDocument::OfferToSaveChanges() {
    QTextDocument* document = m_w.rve->document();
    if (!holdsOwnDocument() || currentRowLocked()) {
        document->setModified(false);
        return true;
    }
    if (!document->isModified())
        return true;
    const QString caption =
        m_model.find(m_currentId) ? m_model.find(m_currentId)->caption : QString();
    if (!m_prompter.ask(m_w.owner, t("SaveHint"),
                        FormatTranslation(t("SaveChanges"), {caption, caption}),
                        Prompter::Icon::Question))
        return true;
    try {
        SaveEditorToField(m_currentId);
    } catch (const std::exception& error) {
        showError(error);
        return false;
    }
    document->setModified(false);
    return true;
}

// For example, a document holding just "a" has characterCount 2 and is saved, while an empty one
// (1) is skipped.
void CurrentDocument::ActSaveExecute() {
    QTextDocument* document = m_w.rve->document();
    // characterCount() counts the closing paragraph mark: 1 means no content at all.
    if (!holdsOwnDocument() || document->characterCount() <= 1)
        return;
    try {
        SaveEditorToField(m_currentId);
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    document->setModified(false);
}

// Exceptions from serializing, compressing or writing propagate to the caller, which shows them.
void CurrentDocument::SaveEditorToField(int id) {
    const QByteArray stream = DocumentStream::Save(*m_w.rve->document());
    m_db.writeBody(id, BodyCodec::CompressStream(stream, m_compressLevel));
}

void CurrentDocument::rveKeyUp() {
    // Read-only with no current node means there is nothing to type into yet, so the user is told
    // to create a document.
    if (m_w.rve->isReadOnly() && m_currentId == 0)
        m_prompter.message(m_w.owner, t("Hint"), t("CreatDoc"), Prompter::Icon::Warning);
}

void CurrentDocument::rveEnter() {
    // This is recomputed on every focus-in because currentRowLocked reads the lock from the
    // database each time.
    m_w.rve->setReadOnly(!holdsOwnDocument() || currentRowLocked());
}

// The editor's present content becomes this node's own; the editor and its modified mark are left
// untouched.
void CurrentDocument::makeCurrent(int id) {
    m_currentId = id;
    m_foreign = false;
    showCaption(id);
}

void CurrentDocument::forgetCurrentNode() {
    m_currentId = 0;
    m_foreign = false;
    m_w.rve->clear();
    m_w.rve->document()->setModified(false);
    m_w.stspn1->clear();
}

bool CurrentDocument::currentRowLocked() {
    if (m_currentId == 0)
        return false;
    // A missing row counts as not locked.
    const auto row = m_db.readNode(m_currentId);
    return row && row->locked;
}

void CurrentDocument::showCaption(int id) {
    const TreeNode* node = m_model.find(id);
    // A node missing from the model shows an empty caption.
    m_w.stspn1->setText(node ? node->caption : QString());
}

void CurrentDocument::showForeignContent() {
    m_foreign = true;
    m_w.rve->setReadOnly(true);
    // Clearing the modified mark keeps foreign content from showing as unsaved changes.
    m_w.rve->document()->setModified(false);
}

void CurrentDocument::showError(const std::exception& error) {
    m_prompter.message(m_w.owner, t("err_Title"), QString::fromUtf8(error.what()),
                       Prompter::Icon::Error);
}
