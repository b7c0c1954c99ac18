/*
 * Opens a pseudo-terminal pair and wires its slave end to the chosen descriptors of a child
 * process. A test types into the master and reads back what the child printed; the master is
 * non-blocking, so type and readShown return once the kernel buffer is full or empty.
 */
#include "support/PseudoTerminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QProcess>
#include <cstdlib>
#include <vector>

PseudoTerminal::PseudoTerminal() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return;
    const char* name = ptsname(m_master);
    m_slave = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (m_slave < 0)
        return;
    termios settings{};
    tcgetattr(m_slave, &settings);
    // Clearing OPOST turns off output processing, so a "\n" the child writes arrives as "\n"
    // rather than "\r\n".
    settings.c_oflag &= ~tcflag_t(OPOST);
    tcsetattr(m_slave, TCSANOW, &settings);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

void PseudoTerminal::attach(QProcess& process, std::initializer_list<int> descriptors) const {
    const int slave = m_slave;
    const std::vector<int> targets(descriptors);
    process.setChildProcessModifier([slave, targets] {
        // Runs in the child after fork and before exec, pointing each listed descriptor, such as
        // 0, 1 or 2, at the terminal.
        for (const int target : targets) dup2(slave, target);
    });
}

void PseudoTerminal::type(const QByteArray& text) const {
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t written = write(m_master, text.constData() + done, text.size() - done);
        // A full buffer or an error ends typing early, and whatever is left of the text is
        // dropped.
        if (written <= 0)
            return;
        done += written;
    }
}

QByteArray PseudoTerminal::readShown() const {
    QByteArray shown;
    char buffer[4096];
    for (ssize_t got; (got = read(m_master, buffer, sizeof buffer)) > 0;) shown.append(buffer, got);
    return shown;
}
