#pragma once

#include <QString>

#include "store/NodeId.h"

class QTextStream;

// Reads a new node password: one line of input without its line end. On a terminal it asks for
// it twice and does not show what is typed, so a typing slip cannot lock the node for good.
class PasswordReader {
public:
    // The program's password dialogs take at most this many characters; a longer password could
    // never be typed there.
    static constexpr int kMaxLength = 16;

    PasswordReader(QTextStream& in, bool terminal, QTextStream& prompt)
        : m_in(in), m_terminal(terminal), m_prompt(prompt) {}

    // Empty: the node is to have no password. Fails at the end of input, for a longer line and
    // for two different entries on a terminal.
    QString readNew(NodeId nodeId);

private:
    QString readLine();
    QString askTwice(NodeId nodeId);

    QTextStream& m_in;
    bool m_terminal;
    QTextStream& m_prompt;
};
