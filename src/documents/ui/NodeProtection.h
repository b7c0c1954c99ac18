#pragma once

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

    // Menu about to open: Lock1 only for a node without password, RemovePassWord1 only for one
    // with a password, Lock2 checked when the node is locked.
    void pm1Popup(int contextId, QAction* Lock1, QAction* RemovePassWord1, QAction* Lock2);
    void Lock1Click(int contextId);
    void RemovePassWord1Click(int contextId);
    // The check mark has already toggled; the lock needs no password.
    void Lock2Click(int contextId, bool checked);

private:
    CollectionDb& m_db;
    Prompter& m_prompter;
    PasswordGate& m_gate;
    QWidget* m_owner;
};
