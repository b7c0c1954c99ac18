#pragma once

#include <QObject>
#include <exception>

#include "store/NodeId.h"

class NodeContent;
class PasswordGate;
class Prompter;
class QAction;
class QWidget;

// The protection commands of the collection tree's context menu. Each acts on the context node
// (0: none). Adding a password seals the node's body and stored attachments under a new key
// wrapped by it; removing it unseals them. Either is one transaction: a failure says so and
// leaves the node as it was.
class NodeProtection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NodeProtection)
public:
    NodeProtection(NodeContent& content, Prompter& prompter, PasswordGate& gate, QWidget* owner,
                   QObject* parent = nullptr);

    // Menu about to open: adding a password only for a node without one, removing it only for
    // a node with one; the lock item checked when the node is locked.
    void updateMenuItems(NodeId contextId, QAction* addPassword, QAction* removePassword,
                         QAction* lock);
    void setPassword(NodeId contextId);
    void removePassword(NodeId contextId);
    // The check mark has already toggled; the lock needs no password.
    void setLocked(NodeId contextId, bool checked);

signals:
    // The node's content is now sealed under another key, or no longer sealed: whatever was
    // kept of it elsewhere in the form of before (the recovery copy of unsaved changes, the
    // temporary copies of its attachments) is written again.
    void protectionChanged(NodeId nodeId);

private:
    void showFailure(const char* key, const std::exception& error);

    NodeContent& m_content;
    Prompter& m_prompter;
    PasswordGate& m_gate;
    QWidget* m_owner;
};
