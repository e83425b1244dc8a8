// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drivealerts.h"

#include "common/sharedfacts.h"
#include "levelcolour.h"
#include "reportscanner.h"
#include "showntext.h"
#include <algorithm>
#include <iterator>

namespace korvanelight {

const QString DriveAlerts::RefreshSlot = QStringLiteral("refresh");
const QString DriveAlerts::ManyDrivesSlot = QStringLiteral("drives");
const QString DriveAlerts::HistorySlot = QStringLiteral("history");

namespace {
// Drive trouble, and trouble with the readings themselves, in the notification protocol's words.
const QString DriveCategory = QStringLiteral("device.error");
const QString RefreshCategory = QStringLiteral("device");

// Too hot by the limit Korvane judged by: whatever makes the window say too hot is in Korvane's
// verdict and description too.
bool tooHot(const DriveReading& drive) {
    return drive.temperature && drive.temperatureLimit &&
           shared::tooHot(*drive.temperature, *drive.temperatureLimit);
}

// The lamp's green band: a drive told as too hot is told again only after it was cool there, so
// that one at its limit is not told at every small swing.
bool cool(int temperature) {
    return temperature < shared::warmFrom;
}

QString driveName(const DriveReading& drive) {
    return shownText(
        QStringLiteral("Disk %1, %2").arg(drive.identity.number, drive.identity.model));
}

QString hotLine(const DriveReading& drive) {
    return QStringLiteral("It runs at %1 \u00B0C: %2 \u00B0C or more wears a drive out early. "
                          "Check its fans and the air around it.")
        .arg(*drive.temperature)
        .arg(*drive.temperatureLimit);
}

Alert driveAlert(const DriveReading& drive, bool worse, bool becameHot) {
    Alert alert;
    alert.slot = alertSlot(drive.identity);
    alert.category = DriveCategory;
    alert.urgency =
        drive.verdict == Verdict::Critical ? Alert::Urgency::Critical : Alert::Urgency::Normal;
    QStringList body{shownText(drive.description), shownText(drive.tip)};
    if (worse) {
        alert.summary = driveName(drive) + (drive.verdict == Verdict::Critical
                                                ? QStringLiteral(": back it up, it may fail soon")
                                                : QStringLiteral(": it needs attention"));
        if (becameHot) {
            body << hotLine(drive);
        }
    } else {
        alert.summary =
            driveName(drive) + QStringLiteral(": too hot at %1 \u00B0C").arg(*drive.temperature);
        body.prepend(hotLine(drive));
    }
    body.removeAll(QString());
    alert.body = body.join(QLatin1Char('\n'));
    return alert;
}

Alert silentAlert(const DriveReading& drive) {
    Alert alert;
    alert.slot = alertSlot(drive.identity);
    alert.category = DriveCategory;
    alert.summary = driveName(drive) + QStringLiteral(": it no longer gives its health data");
    QStringList body{drive.description, drive.tip};
    body.removeAll(QString());
    alert.body = body.join(QLatin1Char('\n'));
    return alert;
}

Alert refreshAlert(const QString& summary, const QString& statusLine) {
    Alert alert;
    alert.slot = DriveAlerts::RefreshSlot;
    alert.category = RefreshCategory;
    alert.summary = summary;
    alert.body = statusLine;
    return alert;
}
} // namespace

QList<DriveReading> driveReadings(const DriveModel& drives) {
    QList<DriveReading> readable;
    for (const ScannedDrive& drive : drives.drives()) {
        // The window reports the lists of a drive that is not readable as an error when it is
        // shown.
        if (drive.readable) {
            readable << drive;
        }
    }
    return readable;
}

Alert Alert::withdrawal(const QString& slot) {
    Alert alert;
    alert.action = Action::Withdraw;
    alert.slot = slot;
    return alert;
}

QString alertSlot(const DriveIdentity& drive) {
    return drive.number + QLatin1Char('\n') + drive.model;
}

QList<Alert> DriveAlerts::afterScan(const QList<DriveReading>& drives) {
    QList<Alert> alerts;
    for (const DriveReading& drive : drives) {
        // Without health data there is nothing to judge: what was told before stands. A drive
        // that never gave any (a virtual disk, a memory card) is no news; one that did and no
        // longer does is told once, until it answers again.
        if (drive.verdict == Verdict::Unknown) {
            const auto known = drives_.find(drive.identity);
            if (known != drives_.end() && !known->silent) {
                known->silent = known->shown = true;
                alerts << silentAlert(drive);
            }
            continue;
        }
        DriveState& state = drives_[drive.identity];
        // Back from silence, a drive that is not well is told again: the notification said
        // only that it gave nothing.
        const bool worse =
            drive.verdict > state.verdict || (state.silent && drive.verdict != Verdict::Good);
        state.silent = false;
        // A better verdict is remembered too, so that getting worse again is told again.
        state.verdict = drive.verdict;

        bool becameHot = false;
        if (!state.hot && tooHot(drive)) {
            state.hot = becameHot = true;
        } else if (state.hot && drive.temperature && cool(*drive.temperature)) {
            state.hot = false;
        }

        if (worse || becameHot) {
            alerts << driveAlert(drive, worse, becameHot);
            state.shown = true;
        } else if (state.shown && drive.verdict == Verdict::Good && !state.hot) {
            alerts << Alert::withdrawal(alertSlot(drive.identity));
            state.shown = false;
        }
    }
    // The list of many drives goes once none of them needs attention any more.
    const bool anyShown = std::any_of(drives_.cbegin(), drives_.cend(),
                                      [](const DriveState& state) { return state.shown; });
    if (manyDrivesShown_ && !anyShown) {
        alerts << Alert::withdrawal(ManyDrivesSlot);
        manyDrivesShown_ = false;
    }
    return driveNews(alerts);
}

QList<Alert> DriveAlerts::driveNews(QList<Alert> alerts) {
    const auto isShown = [](const Alert& alert) { return alert.action == Alert::Action::Show; };
    QList<Alert> shown;
    std::copy_if(alerts.cbegin(), alerts.cend(), std::back_inserter(shown), isShown);
    if (shown.size() <= MostAtOnce) {
        return alerts;
    }
    alerts.removeIf(isShown);
    Alert many;
    many.slot = ManyDrivesSlot;
    many.category = DriveCategory;
    many.summary = QStringLiteral("%1 drives need attention").arg(shown.size());
    QStringList lines;
    for (const Alert& alert : shown) {
        lines << alert.summary;
        if (alert.urgency == Alert::Urgency::Critical) {
            many.urgency = Alert::Urgency::Critical;
        }
    }
    many.body = lines.join(QLatin1Char('\n'));
    manyDrivesShown_ = true;
    alerts.prepend(many);
    return alerts;
}

QList<Alert> DriveAlerts::refreshFailed(const QString& statusLine) {
    return firstOfAFailingRun(QStringLiteral("Korvane light: the readings are not renewed"),
                              statusLine);
}

QList<Alert> DriveAlerts::reportsStale(const QString& statusLine) {
    return firstOfAFailingRun(QStringLiteral("Korvane light: the readings are old"), statusLine);
}

QList<Alert> DriveAlerts::firstOfAFailingRun(const QString& summary, const QString& statusLine) {
    if (refreshFailing_) {
        return {};
    }
    refreshFailing_ = refreshShown_ = true;
    return {refreshAlert(summary, statusLine)};
}

QList<Alert> DriveAlerts::refreshStopped(const QString& statusLine) {
    refreshFailing_ = refreshShown_ = true;
    return {refreshAlert(QStringLiteral("Korvane light: refreshing stopped"), statusLine)};
}

QList<Alert> DriveAlerts::refreshWorked() {
    refreshFailing_ = false;
    if (!refreshShown_) {
        return {};
    }
    refreshShown_ = false;
    return {Alert::withdrawal(RefreshSlot)};
}

QList<Alert> DriveAlerts::readingsKept(const QString& notKeptReason) {
    if (notKeptReason.isEmpty() == !notKeptShown_) {
        return {};
    }
    notKeptShown_ = !notKeptReason.isEmpty();
    if (!notKeptShown_) {
        return {Alert::withdrawal(HistorySlot)};
    }
    Alert alert;
    alert.slot = HistorySlot;
    alert.category = RefreshCategory;
    alert.summary = QStringLiteral("Korvane light: the drives' history is not kept");
    alert.body = QStringLiteral("The readings are renewed, but Korvane could not keep them: %1")
                     .arg(notKeptReason);
    return {alert};
}

} // namespace korvanelight
