#include "cli/PasswordReader.h"

#include <termios.h>
#include <unistd.h>

#include <QTextStream>

#include "cli/CliCollection.h"

namespace {

// Keeps the terminal from echoing while it lives.
class EchoOff {
public:
    EchoOff() {
        m_active = tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

}  // namespace

QString PasswordReader::readNew(int nodeId) {
    const QString password = readLine(nodeId);
    if (password.size() > kMaxLength)
        throw CliFailure(
            QStringLiteral("the password is longer than %1 characters").arg(kMaxLength));
    return password;
}

QString PasswordReader::readLine(int nodeId) {
    QString line;
    bool read = false;
    if (m_terminal) {
        m_prompt << "New password for node " << nodeId << " (empty: none): ";
        m_prompt.flush();
        const EchoOff echoOff;
        read = m_in.readLineInto(&line);
        m_prompt << '\n';
        m_prompt.flush();
    } else {
        read = m_in.readLineInto(&line);
    }
    // No line at all is not an empty password: a script's missing input must not remove one.
    if (!read)
        throw CliFailure(QStringLiteral("no password line on standard input"));
    return line;
}
