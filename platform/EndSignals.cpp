// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EndSignals.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Turns a signal into work on the event loop: the handler writes its number into a pipe, the
// notifier sees the pipe readable, and received() empties it and runs the ending. The pipe belongs
// to the process, not to one object, and stays open once made. The destructor gives only the
// signals in m_handled their default action back.
constexpr int endingSignals[] = { SIGTERM, SIGHUP, SIGINT };

// The handler only writes a byte here, which the event loop then reads.
int signalPipe[2] = { -1, -1 };

void noteSignal(int number)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a signal not yet answered.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals()
{
    // Non-blocking at both ends: the handler never stalls on a full pipe, and the loop in
    // received() stops once it is empty.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCInfo(startupLog, "no pipe for the ending signals: they end the trainer at once");
        return;
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::received);
    struct sigaction action { };
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : endingSignals) {
        // One the program was started to ignore (nohup, a background job)
        // stays ignored.
        struct sigaction before { };
        if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
        m_handled.push_back(number);
    }
}

EndSignals::~EndSignals()
{
    if (!m_notifier)
        return;
    struct sigaction action { };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : m_handled)
        ::sigaction(number, &action, nullptr);
}

void EndSignals::received()
{
    char bytes[16];
    ssize_t got = 0;
    // The notifier fires again while bytes remain, so all are read.
    while ((got = ::read(signalPipe[0], bytes, sizeof bytes)) > 0) {
        qCInfo(startupLog, "signal %d: the trainer ends%s", bytes[got - 1], m_ending ? " already" : "");
    }
    if (m_ending)
        return;
    // Set before onEnd runs: an event loop nested in there can call received() again.
    m_ending = true;
    if (onEnd)
        onEnd();
    else
        QCoreApplication::exit(0);
}
