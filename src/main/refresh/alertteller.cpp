// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "alertteller.h"

#include "notifier.h"
#include "reentry.h"

namespace korvanelight {

AlertTeller::AlertTeller(Notifier* notifier, const Reentry& rules, QObject* parent)
    : QObject(parent), notifier_(notifier), rules_(rules) {}

void AlertTeller::scanned(const DriveModel& drives) {
    tell(alerts_.afterScan(driveReadings(drives)));
}

void AlertTeller::readingsKept(const QString& notKeptReason) {
    tell(alerts_.readingsKept(notKeptReason));
}

void AlertTeller::readings(ReadingsNews news, const QString& line) {
    // Failed and Old share one run of trouble: whichever comes second stays untold until Renewed
    // ends the run. Stopped is told even within such a run.
    switch (news) {
    case ReadingsNews::Renewed:
        tell(alerts_.refreshWorked());
        return;
    case ReadingsNews::Failed:
        tell(alerts_.refreshFailed(line));
        return;
    case ReadingsNews::Stopped:
        tell(alerts_.refreshStopped(line));
        return;
    case ReadingsNews::Old:
        tell(alerts_.reportsStale(line));
        return;
    }
}

void AlertTeller::tell(const QList<Alert>& alerts) {
    // scanned(), readingsKept() and readings() have updated alerts_ before they call this, so an
    // alert dropped here still counts there as told.
    if (!notifier_ || rules_.ending()) {
        return;
    }
    // Sent in list order: a combined alert for many drives goes out before the withdrawals.
    for (const Alert& alert : alerts) {
        notifier_->send(alert);
    }
}

} // namespace korvanelight
