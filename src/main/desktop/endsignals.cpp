// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "endsignals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace korvanelight {

namespace {

constexpr std::array EndingSignals{SIGTERM, SIGINT, SIGHUP};

// A handler may do next to nothing: it writes a byte that the event loop then reads.
int signalled[2] = {-1, -1};
struct sigaction before[EndingSignals.size()];

void tellTheEventLoop(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalled[0], &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalled) != 0) {
        return; // the signals then end the program as they would anyway
    }
    notifier_ = new QSocketNotifier(signalled[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(signalled[1], bytes, sizeof bytes) > 0) {
        }
        emit endRequested();
    });
    struct sigaction action {};
    action.sa_handler = tellTheEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < EndingSignals.size(); ++i) {
        ::sigaction(EndingSignals[i], &action, &before[i]);
    }
}

EndSignals::~EndSignals() {
    if (!notifier_) {
        return;
    }
    for (size_t i = 0; i < EndingSignals.size(); ++i) {
        ::sigaction(EndingSignals[i], &before[i], nullptr);
    }
    delete notifier_;
    ::close(signalled[0]);
    ::close(signalled[1]);
    signalled[0] = signalled[1] = -1;
}

} // namespace korvanelight
