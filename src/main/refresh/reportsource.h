// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace korvanelight {

// Where the refresh's reports come from, and how Korvane runs as root besides: Korvane's own
// runs through sudo with the password the user gives at start-up (OwnRuns), or the reports the
// system's timer has Korvane write as root, read without a password (SystemReportSource). Which
// one is decided once at start-up (chooseReportSource).
class ReportSource {
public:
    // What a renewal of the reports came to, and whether the refresh reads them.
    struct Renewal {
        enum class Outcome {
            // New reports: read them; a failure told before is taken back.
            Renewed,
            // No new reports, but the last ones stand: read them (oldReadingsLine says so).
            Old,
            // None: the readings on screen stay, and the status bar says why (reason).
            Failed,
            // As Failed, and an error report besides: the tool could not be started at all.
            NotStarted,
            // sudo refused the password held: no refresh runs any more.
            Refused,
            // No password given at start-up: the program ends once the reports on disk are shown.
            NoPassword,
        };
        Outcome outcome = Outcome::Renewed;
        QString reason;
    };
    // What a run as root came to: run, not run (Cancel, an empty answer, the program ending),
    // or refused the password held (refreshing then stops).
    enum class RootRun { Ran, NotRun, Refused };
    using RootWork = std::function<void(const QByteArray& password)>;

    virtual ~ReportSource() = default;

    // At start-up, before the first read.
    virtual Renewal start() = 0;
    // At each refresh, before the reports are read.
    virtual Renewal renew() = 0;
    // Where the reports are read from, with its trailing "/".
    virtual QString folder() const = 0;
    // How long a refresh lets the reports settle, the event loop running, before it reads them;
    // none where nothing can be on its way.
    virtual std::optional<std::chrono::milliseconds> settlePause() const = 0;
    // The line that marks the readings as old; empty while they are not.
    virtual QString oldReadingsLine() const = 0;

    // Runs Korvane as root for something other than a refresh (a self-test's start, an accepted
    // warning): with the password held, or with one asked for now with this reason, handed to
    // this one run and wiped however it ends. sudo refusing a password asked for now comes out
    // as PasswordRefused.
    virtual RootRun runAsRoot(const QString& reason, const RootWork& work) = 0;
    // From now until a refresh can read what the drives know once this time has passed.
    virtual std::chrono::milliseconds untilReadable(std::chrono::milliseconds after) const = 0;

    // Whether a sudo password is in memory.
    virtual bool holdsPassword() const = 0;
    // Whether these are the system's reports rather than Korvane's runs of our own.
    virtual bool readsSystemReports() const = 0;
};

} // namespace korvanelight
