#pragma once

#include <QByteArray>
#include <initializer_list>

class QProcess;

// A pseudo-terminal, so a test can run a program as a person at a terminal would: the
// program's end is a terminal (isatty, echo, line editing), the test types at and reads from
// the other end. Output is passed on as written ("\n" stays "\n"); typed text is echoed unless
// the program turns echo off.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_slave >= 0; }
    // Makes the standard descriptors (0, 1, 2) given the terminal in a process started later.
    void attach(QProcess& process, std::initializer_list<int> descriptors) const;
    // Types text at the terminal.
    void type(const QByteArray& text) const;
    // What the terminal shows that was not read yet: the program's output and the echo.
    QByteArray readShown() const;

private:
    int m_master = -1;
    int m_slave = -1;
};
