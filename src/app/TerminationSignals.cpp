/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the event loop. The handler only writes the
 * signal number as one byte into a socket pair, and a socket notifier on the other end reads the
 * bytes and emits terminationRequested for each. The constructor saves the earlier handlers; the
 * destructor puts them back and closes the pair.
 */
#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The handler may only write to a descriptor: the rest happens on the event loop.
int g_signalPipe[2] = {-1, -1};
struct sigaction g_earlier[std::size(kSignals)];

void onSignal(int signalNumber) {
    // write may change errno, and the interrupted code may still be reading it.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // On failure no handler is installed and m_notifier stays null, which tells the destructor
    // there is nothing to restore.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, &g_earlier[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_earlier[i], nullptr);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void TerminationSignals::readSignal() {
    unsigned char number = 0;
    while (::read(g_signalPipe[0], &number, 1) == 1) emit terminationRequested(number);
}
