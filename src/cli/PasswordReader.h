#pragma once

#include <QString>

class QTextStream;

// Reads a new node password: one line of input without its line end. On a terminal it asks for
// it and does not show what is typed.
class PasswordReader {
public:
    // The program's password dialogs take at most this many characters; a longer password could
    // never be typed there.
    static constexpr int kMaxLength = 16;

    PasswordReader(QTextStream& in, bool terminal, QTextStream& prompt)
        : m_in(in), m_terminal(terminal), m_prompt(prompt) {}

    // Empty: the node is to have no password. Fails at the end of input or for a longer line.
    QString readNew(int nodeId);

private:
    QString readLine(int nodeId);

    QTextStream& m_in;
    bool m_terminal;
    QTextStream& m_prompt;
};
