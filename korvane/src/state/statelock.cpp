// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/statelock.h"

#include "base/termination.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

constexpr int pollInterval = 50; // milliseconds between tries

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Sleeps for up to `milliseconds`; false when a termination signal came.
bool pause(int milliseconds) {
    const int wake = terminationWakeFd();
    if (wake < 0) {
        ::usleep(useconds_t(milliseconds) * 1000);
        return terminationSignal() == 0;
    }
    pollfd fd{wake, POLLIN, 0};
    ::poll(&fd, 1, milliseconds);
    return terminationSignal() == 0;
}

} // namespace

StateLock::StateLock(const QString& directory, std::chrono::milliseconds limit) {
    const QString path = directory + QStringLiteral("/lock");
    fd_ = ::open(QFile::encodeName(path).constData(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        problem_ = QStringLiteral("cannot open the lock file %1: %2").arg(path, systemError(errno));
        return;
    }
    struct stat file {};
    if (::fstat(fd_, &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid() ||
        (file.st_mode & 077) != 0) {
        problem_ = QStringLiteral("the lock file %1 is not Korvane's own (a regular file of this "
                                  "user, mode 0600); remove it")
                       .arg(path);
        return;
    }
    QDeadlineTimer deadline(limit);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            problem_ = QStringLiteral("cannot lock %1: %2").arg(path, systemError(errno));
            return;
        }
        if (deadline.hasExpired()) {
            outcome_ = Outcome::TimedOut;
            problem_ = QStringLiteral("another Korvane run has held %1 for more than %2 s; "
                                      "nothing was read or written")
                           .arg(path)
                           .arg(limit.count() / 1000.0);
            return;
        }
        if (!pause(int(std::min<qint64>(pollInterval, deadline.remainingTime())))) {
            outcome_ = Outcome::Stopped;
            return;
        }
    }
    outcome_ = Outcome::Held;
}

StateLock::~StateLock() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

std::chrono::milliseconds stateLockWait(std::chrono::seconds smartctlTimeLimit) {
    return 10 * smartctlTimeLimit;
}

} // namespace korvane
