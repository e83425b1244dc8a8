// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/termination.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {

// Read from the handler, which may run in any thread: only lock-free atomics are safe there.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> caughtSignal{0};
std::atomic<int> wakeReadEnd{-1};
std::atomic<int> wakeWriteEnd{-1};

extern "C" void onTerminationSignal(int signal) {
    const int savedErrno = errno;
    int none = 0;
    if (caughtSignal.compare_exchange_strong(none, signal)) {
        // One byte, never read: the pipe stays readable for every thread that polls it.
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeWriteEnd.load(), &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

bool catchTerminationSignals() {
    int wake[2];
    // Close-on-exec, so that no smartctl inherits either end.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    wakeReadEnd = wake[0];
    wakeWriteEnd = wake[1];

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
    return true;
}

int terminationSignal() {
    return caughtSignal.load();
}

int terminationWakeFd() {
    return wakeReadEnd.load();
}

bool stoppedBySignal(const QString& notDone, QString& problem) {
    const int signal = terminationSignal();
    if (signal == 0)
        return false;
    problem = QStringLiteral("stopped by signal %1 (%2); %3")
                  .arg(signal)
                  .arg(QString::fromLocal8Bit(::strsignal(signal)), notDone);
    return true;
}

} // namespace korvane
