// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>

namespace korvane {

// One Korvane run at a time per state directory. A run takes the lock before it reads any state
// and holds it until it has written everything; a second run waits for it.
//
// The lock is flock(2) on the file "lock" in the state directory, root's and mode 0600. Any
// user may open a 0755 directory and flock it, so the directory itself would let anyone hold
// root's runs up for ever; the lock file can only be opened by its owner, and only someone who
// may write to the state directory can put a file at its name. It is opened without following a
// link, and one that is not a regular file of this user's, closed to everyone else, is refused.
class StateLock {
public:
    enum class Outcome { Held, TimedOut, Stopped, Failed };

    // Waits up to `limit` for the lock, or until a termination signal arrives.
    StateLock(const QString& directory, std::chrono::milliseconds limit);
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    Outcome outcome() const { return outcome_; }
    QString problem() const { return problem_; } // why it is not held, one line

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    QString problem_;
};

// How long a run waits for another: ten times the smartctl time limit. A run makes a scan and
// at most two calls per drive (a polite one, and one that wakes a drive never read before), the
// drives side by side, so it takes about three limits at worst; ten leave room for disks read
// one after another behind a RAID controller. 10 minutes with the default limit of 60 s.
std::chrono::milliseconds stateLockWait(std::chrono::seconds smartctlTimeLimit);

} // namespace korvane
