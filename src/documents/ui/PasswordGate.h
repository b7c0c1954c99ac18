#pragma once

#include <QSet>
#include <QString>

#include "store/NodeId.h"

class CollectionDb;
class Prompter;
class QWidget;

// The password check asked before a protected node is opened, expanded, renamed or deleted, or
// before its password is removed. Every question asks for the password; the gate only remembers
// which nodes were opened with theirs in this run, so a search may read their text.
class PasswordGate {
public:
    PasswordGate(CollectionDb& db, Prompter& prompter, QWidget* owner, QString scrambleKey);

    // True when the node has no password, or the right one is typed at the prompt. A value still
    // in the old scrambled form is replaced by a hash once the right password is typed.
    bool allows(NodeId nodeId);

    // Nodes whose right password was typed in this run.
    const QSet<NodeId>& openedNodes() const { return m_opened; }

    // The key older scrambled values were made with (setting ScrambleKey).
    void setScrambleKey(const QString& scrambleKey) { m_scrambleKey = scrambleKey; }

private:
    bool checkTyped(NodeId nodeId, const QString& stored, const QString& typed);

    CollectionDb& m_db;
    Prompter& m_prompter;
    QWidget* m_owner;
    QString m_scrambleKey;
    QSet<NodeId> m_opened;
};
