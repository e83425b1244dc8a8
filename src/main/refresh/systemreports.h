// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>

namespace korvanelight {

// Whether the reports that the system's timer writes as root can stand in for our own runs
// through sudo, and how old they are.
//
// They are trusted only where no other user can have put them: the folder, the folders above it
// and the two reports follow the rule of rootonly.h.
struct SystemReports {
    enum class State {
        // No report at all: the system-wide install is not there.
        Missing,
        // Something is there, but another user could have written or swapped it.
        Untrusted,
        Fresh,
        // Trusted, but older than two of the timer's periods.
        Stale,
    };

    State state = State::Missing;
    // Why they are missing or untrusted, in one line naming the path.
    QString reason;
    // Seconds since report.xml was written, for Fresh and Stale.
    qint64 ageSeconds = 0;
    // When report.xml was written, for Fresh and Stale.
    QDateTime written;

    bool usable() const { return state == State::Fresh || state == State::Stale; }
};

// Looks at the folder's reports as they are at `now`. The folder must be an absolute path.
SystemReports checkSystemReports(const QString& folder, const QDateTime& now);

// The first of the system timer's runs, counted in whole periods from lastWritten, that ends
// after `moment`: when reports that show what happened up to `moment` can be read.
QDateTime systemRunAfter(const QDateTime& lastWritten, const QDateTime& moment,
                         std::chrono::milliseconds period);

// An age in the largest whole unit that fits: "1 minute", "25 minutes", "3 hours", "2 days".
QString ageWords(qint64 seconds);

// The name of the system timer that renews the reports, for the user to check.
inline const QString SystemTimerUnit = QStringLiteral("korvane.timer");

} // namespace korvanelight
