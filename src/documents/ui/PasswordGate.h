#pragma once

#include <QSet>
#include <QString>

#include "store/NodeId.h"

class NodeContent;
class Prompter;
class QWidget;

// The password check asked before a protected node is opened, expanded, renamed or deleted, or
// before its password is removed. Every question asks for the password; the right one opens the
// node's content for the run (its key is held, so a search or an export may read it), and a
// node still protected in an older form is sealed then.
class PasswordGate {
public:
    PasswordGate(NodeContent& content, Prompter& prompter, QWidget* owner);

    // True when the node has no password, or the right one is typed at the prompt.
    bool allows(NodeId nodeId);

    // Nodes whose right password was typed in this run (and not removed or changed since).
    QSet<NodeId> openedNodes() const;

    // The key older scrambled values were made with (setting ScrambleKey).
    void setScrambleKey(const QString& scrambleKey);

private:
    // olderForm: the stored value is of a form that the right password seals now.
    bool checkTyped(NodeId nodeId, const QString& typed, bool olderForm);
    void showError(const QString& text, bool warning);

    NodeContent& m_content;
    Prompter& m_prompter;
    QWidget* m_owner;
};
