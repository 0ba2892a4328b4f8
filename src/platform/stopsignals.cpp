/*
 * Turns SIGTERM and SIGINT into a call of onStop on the watcher's thread. The handler writes one
 * byte into a socket pair, and a QSocketNotifier on the other end wakes the event loop, which then
 * runs readSignal. The write end reaches the handler through g_signalWriteFd. A later watcher
 * replaces that value, and any destroyed watcher clears it.
 */
#include "platform/stopsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pw::platform {

namespace {

// The one watcher's write end; a signal handler may only touch such a value.
std::atomic<int> g_signalWriteFd{-1};

void onSignal(int)
{
    const int fd = g_signalWriteFd.load();
    if (fd >= 0) {
        const char byte = 1;
        // The socket is non-blocking, so when its buffer is full the byte is dropped instead of
        // stalling the handler; one unread byte already wakes the reader.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
}

} // namespace

StopSignalWatcher::StopSignalWatcher(std::function<void()> onStop, QObject *parent)
    : QObject(parent), m_onStop(std::move(onStop))
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return;
    m_readFd = fds[0];
    m_writeFd = fds[1];
    g_signalWriteFd.store(m_writeFd);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    auto *notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &StopSignalWatcher::readSignal);
}

StopSignalWatcher::~StopSignalWatcher()
{
    if (m_readFd < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // Default handlers are restored before the shared end is cleared and closed.
    g_signalWriteFd.store(-1);
    ::close(m_readFd);
    ::close(m_writeFd);
}

void StopSignalWatcher::readSignal()
{
    char bytes[16];
    // Drains every pending byte, so several signals that arrive together lead to one call of
    // onStop.
    while (::read(m_readFd, bytes, sizeof bytes) > 0) {
    }
    if (m_onStop)
        m_onStop();
}

} // namespace pw::platform
