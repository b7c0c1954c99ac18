#include "documents/ui/DocumentManager.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTextEdit>

#include "config/SettingsStore.h"
#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/ui/PasswordGate.h"
#include "documents/ui/StoreFailureText.h"
#include "editor/EditorNewAction.h"
#include "store/CollectionDb.h"
#include "store/CollectionModel.h"

DocumentManager::DocumentManager(NodeContent& content, CollectionModel& model, PasswordGate& gate,
                                 const SettingsStore& settings, Prompter& prompter,
                                 QTextEdit* editor, QWidget* window, QObject* parent)
    : QObject(parent),
      m_content(content),
      m_db(content.collection()),
      m_model(model),
      m_gate(gate),
      m_settings(settings),
      m_prompter(prompter),
      m_editor(editor),
      m_window(window) {
    m_editor->installEventFilter(this);
    connect(m_editor->document(), &QTextDocument::modificationChanged, this,
            &DocumentManager::reportModified);
}

qint64 DocumentManager::expandedLimit() const {
    return m_settings.current().maxBodyBytes();
}

bool DocumentManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_editor)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        onEditorEntered();
    } else if (event->type() == QEvent::FocusOut) {
        // A dialog opened by a key took the keys: whatever is released next was not typed here.
        m_keyPressedInEditor = 0;
    } else if (event->type() == QEvent::KeyPress) {
        m_keyPressedInEditor = static_cast<QKeyEvent*>(event)->key();
    } else if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a key both pressed and released here counts: the release of the key that
        // closed a box or dialog (Enter, Esc) would otherwise show the hint at once.
        if (key->isAutoRepeat() || key->key() != m_keyPressedInEditor)
            return QObject::eventFilter(watched, event);
        m_keyPressedInEditor = 0;
        onEditorKeyReleased();
    }
    return QObject::eventFilter(watched, event);
}

bool DocumentManager::openNode(NodeId id) {
    // Selecting the current node again leaves a preview for its own document.
    if (!m_window->isVisible() || id == 0 || (id == m_currentId && !m_previewing))
        return true;
    if (!offerToSaveChanges())
        return false;
    m_previewing = false;
    m_currentId = id;
    m_openedId = 0;
    showCaption(m_currentId);
    emit loadProgress(0);
    const bool loaded = loadDocument(m_currentId);
    m_openedId = loaded ? m_currentId : 0;
    emit nodeOpened(m_openedId);
    emit loadProgress(100);
    return true;
}

bool DocumentManager::loadDocument(NodeId id) {
    m_lastLoadRefused = false;
    if (id < 1)
        return false;
    if (!m_gate.allows(id)) {
        m_lastLoadRefused = true;
        // Nothing of what was shown before may stand under the refused node's caption.
        if (id == m_currentId) {
            m_loading = true;
            m_editor->clear();
            m_loading = false;
            showForeignContent();
            reportModified();
        }
        return false;
    }
    QTextDocument* document = m_editor->document();
    // Loading toggles the modified mark several times; only where it ends is reported.
    m_loading = true;
    const auto reportAfterLoading = qScopeGuard([this] {
        m_loading = false;
        reportModified();
    });
    m_editor->clear();
    try {
        const auto row = m_db.readNode(id);
        if (const auto body = m_content.readBody(id)) {
            const QByteArray stream = BodyCodec::DecompressStream(*body, expandedLimit());
            emit loadProgress(40);
            DocumentStream::Load(stream, *document);
            emit loadProgress(90);
        }
        document->clearUndoRedoStacks();
        m_editor->moveCursor(QTextCursor::Start);
        document->setModified(false);
        m_foreign = id != m_currentId;
        setEditorReadOnly(m_foreign            ? ReadOnlyReason::NotOwnDocument
                          : row && row->locked ? ReadOnlyReason::Locked
                          : !row               ? ReadOnlyReason::NoCurrentNode
                                               : ReadOnlyReason::None);
        return true;
    } catch (const std::exception& error) {
        m_editor->clear();
        document->setModified(false);
        // An empty editor in place of a damaged body (or of the current document, when
        // another was asked for) must never be stored.
        showForeignContent();
        showLoadError(id, error);
        return false;
    }
}

bool DocumentManager::hasChangesToOffer() {
    return holdsOwnDocument() && m_editor->document()->isModified() && !currentRowLocked();
}

bool DocumentManager::offerToSaveChanges() {
    QTextDocument* document = m_editor->document();
    if (!holdsOwnDocument() || currentRowLocked()) {
        document->setModified(false);
        return true;
    }
    if (!document->isModified())
        return true;
    const QString caption =
        m_model.find(m_currentId) ? m_model.find(m_currentId)->caption : QString();
    const Prompter::Answer answer = m_prompter.askOrPutOff(
        m_window, ReadTranslation("SaveHint"),
        FormatTranslation(ReadTranslation("SaveChanges"), {caption, caption}),
        Prompter::Icon::Question);
    if (answer == Prompter::Answer::Cancel)
        return false;  // not now: the caller stays where it is, with the edits
    if (answer == Prompter::Answer::No)
        return true;
    try {
        saveEditorToRow(m_currentId);
    } catch (const std::exception& error) {
        showError(error);
        return false;
    }
    document->setModified(false);
    return true;
}

void DocumentManager::save() {
    QTextDocument* document = m_editor->document();
    // characterCount() counts the closing paragraph mark: 1 means no content at all. Changes
    // to a locked node are never stored: edits declined as the lock was set stay shown until
    // the next node change, and saving them would change the locked document after all.
    if (!holdsOwnDocument() || document->characterCount() <= 1 || currentRowLocked())
        return;
    try {
        saveEditorToRow(m_currentId);
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    document->setModified(false);
}

void DocumentManager::showUnsavedChanges(const QByteArray& stream) {
    if (!holdsOwnDocument())
        return;
    QTextDocument* document = m_editor->document();
    {
        // A damaged stream throws and leaves the document as it was.
        m_loading = true;
        const auto loaded = qScopeGuard([this] { m_loading = false; });
        DocumentStream::Load(stream, *document);
    }
    m_editor->moveCursor(QTextCursor::Start);
    document->setModified(true);
    reportModified();
    setEditorReadOnly(readOnlyReason());
}

void DocumentManager::saveEditorToRow(NodeId id) {
    const QByteArray stream = DocumentStream::Save(*m_editor->document());
    m_content.writeBody(id, BodyCodec::CompressStream(stream, m_settings.current().compressLevel));
}

void DocumentManager::onEditorKeyReleased() {
    if (m_editor->isReadOnly() && m_currentId == 0)
        m_prompter.message(m_window, ReadTranslation("Hint"), ReadTranslation("CreatDoc"),
                           Prompter::Icon::Warning);
}

void DocumentManager::onEditorEntered() {
    setEditorReadOnly(readOnlyReason());
}

DocumentManager::ReadOnlyReason DocumentManager::readOnlyReason() {
    if (m_currentId == 0)
        return ReadOnlyReason::NoCurrentNode;
    if (m_foreign)
        return ReadOnlyReason::NotOwnDocument;
    return currentRowLocked() ? ReadOnlyReason::Locked : ReadOnlyReason::None;
}

void DocumentManager::setEditorReadOnly(ReadOnlyReason reason) {
    const bool readOnly = reason != ReadOnlyReason::None;
    m_editor->setReadOnly(readOnly);
    if (reason == m_readOnlyReason)
        return;
    m_readOnlyReason = reason;
    emit readOnlyChanged(readOnly, reason);
}

void DocumentManager::reportModified() {
    const bool modified = m_editor->document()->isModified();
    if (m_loading || modified == m_reportedModified)
        return;
    m_reportedModified = modified;
    emit modifiedChanged(modified);
}

void DocumentManager::showPreview(NodeId id) {
    if (id < 1 || !offerToSaveChanges())
        return;
    emit loadProgress(0);
    loadDocument(id);
    // Whatever the editor shows now that is not the current node's own document (the found
    // one, or nothing after a failed load) gives way when the current node is opened again.
    m_previewing = m_foreign && id != m_currentId;
    // A refused password leaves the editor as it was, and so the caption.
    if (m_previewing && !m_lastLoadRefused) {
        const TreeNode* node = m_model.find(id);
        emit previewShown(id, node ? node->caption : QString());
    }
    emit loadProgress(100);
}

void DocumentManager::makeCurrent(NodeId id) {
    m_currentId = id;
    m_openedId = id;
    m_foreign = false;
    m_previewing = false;
    showCaption(id);
    // Its attachments are the ones shown and added to from now on.
    emit nodeOpened(id);
}

void DocumentManager::showOtherContent() {
    if (m_currentId == 0)
        return;
    showForeignContent();
    m_previewing = true;
}

void DocumentManager::forgetCurrentNode() {
    m_currentId = 0;
    m_openedId = 0;
    m_foreign = false;
    m_previewing = false;
    m_editor->clear();
    m_editor->document()->setModified(false);
    emit currentChanged(0, QString());
    emit nodeOpened(0);
}

void DocumentManager::startNew(NodeId id) {
    if (m_editor->isReadOnly())
        m_editor->setReadOnly(false);
    EditorNewAction(*m_editor, m_prompter, m_window).execute();
    makeCurrent(id);
    m_editor->setFocus();
}

bool DocumentManager::isReadOnly() const {
    return m_editor->isReadOnly();
}

bool DocumentManager::canPaste() const {
    return m_editor->canPaste();
}

void DocumentManager::paste() {
    m_editor->paste();
}

void DocumentManager::insertText(const QString& text) {
    m_editor->textCursor().insertText(text);
}

bool DocumentManager::currentRowLocked() {
    if (m_currentId == 0)
        return false;
    const auto row = m_db.readNode(m_currentId);
    return row && row->locked;
}

void DocumentManager::showCaption(NodeId id) {
    const TreeNode* node = m_model.find(id);
    emit currentChanged(id, node ? node->caption : QString());
}

void DocumentManager::showForeignContent() {
    m_foreign = true;
    setEditorReadOnly(ReadOnlyReason::NotOwnDocument);
    m_editor->document()->setModified(false);
}

void DocumentManager::showLoadError(NodeId id, const std::exception& error) {
    // The codec's words alone do not say which document failed or what became of it.
    const TreeNode* node = m_model.find(id);
    const QString caption = node ? node->caption : QString::number(id);
    m_prompter.message(m_window, ReadTranslation("err_Title"),
                       FormatTranslation(ReadTranslation("DocNotOpened"), {caption}) +
                           QStringLiteral("\n\n") + StoreFailureText(error),
                       Prompter::Icon::Error);
}

void DocumentManager::showError(const std::exception& error) {
    m_prompter.message(m_window, ReadTranslation("err_Title"), StoreFailureText(error),
                       Prompter::Icon::Error);
}
