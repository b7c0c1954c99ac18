/*
 * Reads node passwords as single lines, either from the given text stream or straight from a file
 * descriptor. Each stream reader first creates an EchoOff guard so that nothing typed on a
 * terminal is shown, then writes its prompt, then reads through readLine. readLine also prints the
 * line end that the hidden input did not show, and it treats the end of input as a failure.
 * readNew asks twice on a terminal and rejects overlong passwords; ReadFromDescriptor bypasses the
 * stream entirely.
 */
#include "cli/PasswordReader.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QTextStream>

#include "cli/CliCollection.h"

namespace {

// Keeps the terminal from echoing while it lives; what was typed before is dropped, as it was
// shown.
class EchoOff {
public:
    explicit EchoOff(bool wanted) {
        // If tcgetattr fails, for example because standard input is not a terminal after all,
        // m_active stays false, so the terminal is never changed and the destructor restores
        // nothing.
        m_active = wanted && tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        // Only settings that were actually saved are put back, and they take effect at once rather
        // than after pending output drains.
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
    }
    // A copy would hold the same saved settings and restore them a second time when it is
    // destroyed.
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

}  // namespace

QString PasswordReader::readNew(NodeId nodeId) {
    const EchoOff echoOff(m_terminal);
    // The guard is in place before either path reads; piped input gives one line with no
    // confirmation.
    const QString password = m_terminal ? askTwice(nodeId) : readLine();
    // The limit applies to both paths and counts UTF-16 units: 16 characters pass, 17 fail.
    if (password.size() > kMaxLength)
        throw CliFailure(
            QStringLiteral("the password is longer than %1 characters").arg(kMaxLength));
    return password;
}

QString PasswordReader::readCurrent(NodeId nodeId) {
    const EchoOff echoOff(m_terminal);
    if (m_terminal) {
        m_prompt << "Password of node " << nodeId << ": ";
        m_prompt.flush();
    }
    return readLine();
}

QString PasswordReader::readForProtectedNodes() {
    const EchoOff echoOff(m_terminal);
    if (m_terminal) {
        m_prompt << "Password of the protected nodes (empty: none): ";
        m_prompt.flush();
    }
    return readLine();
}

QString PasswordReader::ReadFromDescriptor(int fd) {
    // Far beyond any password, and still a bound on what a wrong descriptor can make it read.
    constexpr qsizetype kLongestLine = 4096;
    QByteArray line;
    for (;;) {
        char c = 0;
        // One byte per call, so no data past the newline is ever consumed from the descriptor.
        const ssize_t got = ::read(fd, &c, 1);
        // A read interrupted by a signal is retried rather than reported.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw CliFailure(QStringLiteral("the password cannot be read from descriptor %1: %2")
                                 .arg(fd)
                                 .arg(QString::fromLocal8Bit(strerror(errno))));
        // End of input after some bytes returns them as the line; end of input before any byte is
        // a failure.
        if (got == 0) {
            if (line.isEmpty())
                throw CliFailure(QStringLiteral("no password line on descriptor %1").arg(fd));
            break;
        }
        if (c == '\n')
            break;
        // The check comes before the append, so the line never exceeds 4096 bytes; a 4097th byte
        // without a newline fails.
        if (line.size() == kLongestLine)
            throw CliFailure(
                QStringLiteral("the line on descriptor %1 is too long for a password").arg(fd));
        line += c;
    }
    // A CRLF line end loses its carriage return too.
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QString PasswordReader::askTwice(NodeId nodeId) {
    m_prompt << "New password for node " << nodeId << " (empty: none): ";
    m_prompt.flush();
    const QString first = readLine();
    m_prompt << "Once more: ";
    m_prompt.flush();
    // The entries must match exactly; a mismatch throws, so the caller never receives either
    // entry.
    if (readLine() != first)
        throw CliFailure(QStringLiteral("the two entries differ; the password is unchanged"));
    return first;
}

QString PasswordReader::readLine() {
    QString line;
    const bool read = m_in.readLineInto(&line);
    if (m_terminal) {
        // The line end typed was not shown either.
        m_prompt << '\n';
        m_prompt.flush();
    }
    // No line at all is not an empty password: a script's missing input must not remove one.
    if (!read)
        throw CliFailure(QStringLiteral("no password line on standard input"));
    return line;
}
