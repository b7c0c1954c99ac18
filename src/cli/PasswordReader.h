#pragma once

#include <QString>

#include "store/NodeId.h"

class QTextStream;

// Reads node passwords: one line of input without its line end. On a terminal it asks for them
// and does not show what is typed; a new one is asked for twice, so a typing slip cannot lock
// the node for good.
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
    // The current password of a protected node. Fails at the end of input.
    QString readCurrent(NodeId nodeId);
    // One password to try on every protected node; empty: none. Fails at the end of input.
    QString readForProtectedNodes();

    // One line read from the open file descriptor fd, a byte at a time, so nothing after it is
    // taken from input that is read on later (descriptor 0 is standard input). Fails at the end
    // of input, for a line beyond any password's length and when fd cannot be read.
    static QString ReadFromDescriptor(int fd);

private:
    QString readLine();
    QString askTwice(NodeId nodeId);

    QTextStream& m_in;
    bool m_terminal;
    QTextStream& m_prompt;
};
