#pragma once

#include "store/NodeId.h"

class CollectionDb;
class PasswordGate;
class Prompter;
class QAction;
class QWidget;

// The protection commands of the collection tree's context menu. Each acts on the context node
// (0: none); adding a password stores its hash, never a reversible form.
class NodeProtection {
public:
    NodeProtection(CollectionDb& db, Prompter& prompter, PasswordGate& gate, QWidget* owner);

    // Menu about to open: adding a password only for a node without one, removing it only for
    // a node with one; the lock item checked when the node is locked.
    void updateMenuItems(NodeId contextId, QAction* addPassword, QAction* removePassword,
                         QAction* lock);
    void setPassword(NodeId contextId);
    void removePassword(NodeId contextId);
    // The check mark has already toggled; the lock needs no password.
    void setLocked(NodeId contextId, bool checked);

private:
    CollectionDb& m_db;
    Prompter& m_prompter;
    PasswordGate& m_gate;
    QWidget* m_owner;
};
