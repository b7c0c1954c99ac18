#pragma once

#include <QString>

#include "store/NodeId.h"

class CollectionDb;
class Prompter;
class QWidget;

// The password check asked before a protected node is opened, expanded, renamed or deleted, or
// before its password is removed. It remembers nothing: every question asks for the password.
class PasswordGate {
public:
    PasswordGate(CollectionDb& db, Prompter& prompter, QWidget* owner, QString scrambleKey);

    // True when the node has no password, or the right one is typed at the prompt. A value still
    // in the old scrambled form is replaced by a hash once the right password is typed.
    bool allows(NodeId nodeId);

    // The key older scrambled values were made with (setting ScrambleKey).
    void setScrambleKey(const QString& scrambleKey) { m_scrambleKey = scrambleKey; }

private:
    bool checkTyped(NodeId nodeId, const QString& stored, const QString& typed);

    CollectionDb& m_db;
    Prompter& m_prompter;
    QWidget* m_owner;
    QString m_scrambleKey;
};
