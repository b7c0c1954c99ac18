#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "store/NodeId.h"

class DocumentManager;
class NodeContent;
class QTextEdit;

// Keeps the recovery copy of the current document while it has unsaved changes: written a few
// seconds after typing pauses, removed when the changes are saved or given up. What a killed
// program leaves there is offered at the next start (RecoveryOffer). A protected node's copy is
// sealed under its key, or not written at all.
class RecoveryWriter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecoveryWriter)
public:
    static constexpr int kPauseMs = 3000;

    RecoveryWriter(DocumentManager& documents, NodeContent& content, QTextEdit* editor,
                   QString path, QObject* parent = nullptr);

    void setPause(int milliseconds) { m_pause.setInterval(milliseconds); }
    const QString& path() const { return m_path; }

    // Writes the copy now when there are unsaved changes (the program is about to end without
    // asking); otherwise leaves the file as it is.
    void keepNow();
    // The unsaved changes were saved or given up: the copy this run kept goes.
    void discard();
    // The node's protection changed: a copy of its changes is written again in the new form.
    void keepAgain(NodeId nodeId);

private:
    // Writes the copy when there are unsaved changes to keep; true when it was written.
    bool writeCopy();
    void onModifiedChanged(bool modified);

    DocumentManager& m_documents;
    NodeContent& m_content;
    QTextEdit* m_editor;
    QString m_path;
    QTimer m_pause;
    NodeId m_nodeId = 0;
    QString m_caption;
    bool m_keptThisRun = false;
};
