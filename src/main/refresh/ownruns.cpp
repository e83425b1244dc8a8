// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Korvane's own runs, top-down: the password at start-up, one run per refresh, the runs as root
// besides.

#include "ownruns.h"

#include "formservices.h"

namespace korvanelight {

namespace {
// Three tries, as sudo allows on a terminal. The retrying is ours: each try is one sudo -v run
// with the password as its only line of input, so sudo itself never asks twice.
constexpr int PasswordTries = 3;
} // namespace

OwnRuns::OwnRuns(FormServices& services) : services_(services) {}

OwnRuns::~OwnRuns() {
    // The password lives in memory only as long as the program; leave no copy behind.
    SudoPassword.wipe();
}

ReportSource::Renewal OwnRuns::start() {
    // A Korvane that cannot be run is told before the password is asked for, which would then
    // be typed for nothing.
    try {
        services_.reportTool->checkRunnable();
    } catch (const ToolNotStarted& failure) {
        return {Renewal::Outcome::NotStarted, failure.message()};
    }
    QByteArray accepted;
    try {
        accepted = askForAcceptedPassword();
    } catch (const PasswordRefused& refused) {
        // Korvane cannot read the drives for this user at all: said as for a Korvane that
        // cannot be started, in an error report and in the status bar.
        return {Renewal::Outcome::NotStarted,
                QStringLiteral("Korvane cannot read the drives: ") + refused.message()};
    }
    SudoPassword.hold(accepted);
    // Cancel, an empty password or three refused ones end the program once the window has been
    // shown. No tool runs then (sudo would only count one more failed attempt).
    if (SudoPassword.isEmpty()) {
        return {Renewal::Outcome::NoPassword, {}};
    }
    return renew();
}

// Asks until sudo takes the password, at most three times; three refusals give the empty
// password, as Cancel does. Throws PasswordRefused when the user may not use sudo at all.
QByteArray OwnRuns::askForAcceptedPassword() {
    for (int tries = 0; tries < PasswordTries; ++tries) {
        QString answer =
            tries == 0 ? services_.dialogs->askPassword() : services_.dialogs->askPasswordAgain();
        QByteArray password = answer.toUtf8();
        answer.fill(QChar(u'\0'));
        try {
            if (password.isEmpty() || services_.reportTool->passwordAccepted(password)) {
                return password;
            }
        } catch (...) {
            // sudo could not be started, or the program is ending: no copy is left behind.
            wipeBytes(password);
            throw;
        }
        wipeBytes(password);
        // No password mends an account that may not use sudo: asking again would only count
        // more failed attempts.
        if (services_.reportTool->lastRefusal() == PasswordRefused::Why::NotAllowed) {
            throw PasswordRefused(PasswordRefused::Why::NotAllowed);
        }
    }
    return {};
}

// Has Korvane renew the reports.
ReportSource::Renewal OwnRuns::renew() {
    try {
        services_.reportTool->RunReportTool(SudoPassword.bytes());
    } catch (const PasswordRefused&) {
        // The password may have been changed since start-up.
        forgetPassword();
        return {Renewal::Outcome::Refused, {}};
    } catch (const ToolNotStarted& failure) {
        return {Renewal::Outcome::NotStarted, failure.message()};
    } catch (const ToolRunFailed& failure) {
        return {Renewal::Outcome::Failed, failure.message()};
    }
    return {Renewal::Outcome::Renewed, {}};
}

std::optional<std::chrono::milliseconds> OwnRuns::settlePause() const {
    return services_.toolSettlePause;
}

QString OwnRuns::folder() const {
    return services_.reportDirectory();
}

ReportSource::RootRun OwnRuns::runAsRoot(const QString& reason, const RootWork& work) {
    static_cast<void>(reason); // the password given at start-up is used
    try {
        work(SudoPassword.bytes());
        return RootRun::Ran;
    } catch (const PasswordRefused&) {
        forgetPassword();
        return RootRun::Refused;
    }
}

void OwnRuns::forgetPassword() {
    SudoPassword.wipe();
}

} // namespace korvanelight
