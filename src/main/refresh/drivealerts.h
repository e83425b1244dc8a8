// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivemodel.h"
#include "levelcolour.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace korvanelight {

// What the alerts look at for one drive: the drive as the scan's model holds it.
using DriveReading = ScannedDrive;

// The drives of a scan the alerts can judge, in report order: a drive whose values cannot be
// told (a list does not line up with the report's drives) is left out rather than given another
// drive's values.
QList<DriveReading> driveReadings(const DriveModel& drives);

// The notification slot of a drive: one per drive, known by its number and model.
QString alertSlot(const DriveIdentity& drive);

// One thing to tell the user, or to take back. Each slot (a drive, or the refresh) has one
// notification at a time: showing again replaces it, withdrawing closes it.
struct Alert {
    enum class Action { Show, Withdraw };
    enum class Urgency { Normal, Critical };

    Action action = Action::Show;
    QString slot;
    Urgency urgency = Urgency::Normal;
    QString summary;
    QString body;
    // From the notification protocol's list of categories.
    QString category;

    // Takes back the slot's notification, if one is shown.
    static Alert withdrawal(const QString& slot);

    bool operator==(const Alert&) const = default;
};

// Decides what to tell the user after each cycle, once per change: a drive whose verdict got
// worse (at start-up: every drive that is not good), a drive that became too hot as Korvane
// warns of it (shared::tooHot; again only after it has cooled into the lamp's green band), a
// drive that gave health data and no longer does (never one that never gave any), and
// refreshing that failed or stopped. A drive that is good and cool again has its notification
// withdrawn. More drives than MostAtOnce getting worse in one scan (a machine of many drives at
// start-up, a failing controller) are told in one notification that lists them, never in a burst
// of one each. Holds no widget; the window passes the results on.
class DriveAlerts {
public:
    // The slot of the refresh's own trouble, and of the list of drives told at once; drive slots
    // are alertSlot()'s.
    static const QString RefreshSlot;
    static const QString ManyDrivesSlot;
    static constexpr int MostAtOnce = 3;

    QList<Alert> afterScan(const QList<DriveReading>& drives);
    // A refresh gave no reports: told once for a run of failures. statusLine is what the
    // status bar says.
    QList<Alert> refreshFailed(const QString& statusLine);
    // sudo refused the password, and no refresh runs any more.
    QList<Alert> refreshStopped(const QString& statusLine);
    // The system's reports were read, but they are old: told once, as a failure is, for a run
    // of refreshes that gave no new readings.
    QList<Alert> reportsStale(const QString& statusLine);
    // A refresh gave reports again: the failure told before is withdrawn.
    QList<Alert> refreshWorked();

    // The slot of Korvane's trouble keeping its readings.
    static const QString HistorySlot;
    // What the report read says of Korvane's readings: why it could not keep them (its state
    // folder full), told once for a run of such reports, or empty when it kept them, which
    // withdraws what was told.
    QList<Alert> readingsKept(const QString& notKeptReason);

private:
    // Old or missing readings are one trouble: told once until a refresh gives new readings.
    QList<Alert> firstOfAFailingRun(const QString& summary, const QString& statusLine);
    // One scan's alerts as they are, or past MostAtOnce drives told, one that lists them in place
    // of their own.
    QList<Alert> driveNews(QList<Alert> alerts);

    struct DriveState {
        Verdict verdict = Verdict::Good;
        bool hot = false;
        bool shown = false;
        // It gave health data before and gives none now: told once.
        bool silent = false;
    };
    // Known by identity rather than by slot, so that no slot text is built for every drive at
    // every refresh; a slot is made only for an alert.
    QHash<DriveIdentity, DriveState> drives_;
    bool refreshFailing_ = false;
    bool refreshShown_ = false;
    bool manyDrivesShown_ = false;
    bool notKeptShown_ = false;
};

} // namespace korvanelight
