#include "documents/ui/RecoveryWriter.h"

#include <QFile>
#include <QTextEdit>

#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeys.h"
#include "documents/RecoveryFile.h"
#include "documents/ui/DocumentManager.h"
#include "store/CollectionDb.h"

RecoveryWriter::RecoveryWriter(DocumentManager& documents, NodeContent& content, QTextEdit* editor,
                               QString path, QObject* parent)
    : QObject(parent),
      m_documents(documents),
      m_content(content),
      m_editor(editor),
      m_path(std::move(path)) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &RecoveryWriter::keepNow);
    // Every change restarts the pause: the copy is written once typing rests.
    connect(m_editor->document(), &QTextDocument::contentsChanged, &m_pause,
            qOverload<>(&QTimer::start));
    connect(&m_documents, &DocumentManager::modifiedChanged, this,
            &RecoveryWriter::onModifiedChanged);
    connect(&m_documents, &DocumentManager::currentChanged, this,
            [this](NodeId id, const QString& caption) {
                m_nodeId = id;
                m_caption = caption;
            });
}

void RecoveryWriter::keepNow() {
    m_pause.stop();
    writeCopy();
}

bool RecoveryWriter::writeCopy() {
    if (m_nodeId == 0 || m_nodeId != m_documents.currentId() || !m_documents.hasChangesToOffer())
        return false;
    RecoveryFile::Copy copy;
    copy.nodeId = m_nodeId;
    copy.caption = m_caption;
    copy.keptAt = QDateTime::currentDateTimeUtc();
    // A copy that cannot be written is tried again after the next pause; saving is unaffected.
    try {
        std::shared_ptr<const DataKey> key;
        const std::optional<NodeRow> row = m_content.collection().readNode(m_nodeId);
        if (row && NodeContent::IsProtected(*row)) {
            key = m_content.keys().find(m_nodeId);
            // A protected node's text is never kept in the clear, not even as this run's
            // earlier copy.
            if (!key) {
                discard();
                return false;
            }
        }
        copy.stream = DocumentStream::Save(*m_editor->document());
        if (!RecoveryFile::Write(m_path, copy, nullptr, key.get()))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    m_keptThisRun = true;
    return true;
}

void RecoveryWriter::keepAgain(NodeId nodeId) {
    // The copy in the form of before is of no use now (sealed under a key that is gone) or must
    // not stay (in the clear for a node that has a password).
    if (nodeId == m_nodeId && !writeCopy())
        discard();
}

void RecoveryWriter::discard() {
    m_pause.stop();
    // A copy left by an earlier run is not this run's to give up: only the offer at the start
    // decides about it.
    if (m_keptThisRun)
        QFile::remove(m_path);
    m_keptThisRun = false;
}

void RecoveryWriter::onModifiedChanged(bool modified) {
    // Saved, or given up for the next document: nothing is left to recover.
    if (!modified)
        discard();
}
