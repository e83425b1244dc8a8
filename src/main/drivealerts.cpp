#include "drivealerts.h"

#include "apperror.h"
#include "levelcolour.h"
#include "reportscanner.h"
#include "sharedfacts.h"
#include "showntext.h"

namespace korvanelight {

const QString DriveAlerts::RefreshSlot = QStringLiteral("refresh");

namespace {
// Drive trouble, and trouble with the readings themselves, in the notification protocol's words.
const QString DriveCategory = QStringLiteral("device.error");
const QString RefreshCategory = QStringLiteral("device");

// The report does not carry a drive's own limit, so the window takes the limit of its kind. A
// drive with a limit of its own is told all the same once it reaches that: Korvane's warning
// turns it yellow, and the notification of a worse verdict says why.
int temperatureLimit(const DriveReading& drive) {
    return shared::temperatureLimit(std::nullopt, !drive.solidState);
}

bool tooHot(const DriveReading& drive) {
    return drive.temperature && shared::tooHot(*drive.temperature, temperatureLimit(drive));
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
        .arg(temperatureLimit(drive));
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

// A list of the solid-state mark out of step says nothing of this drive: taken as a hard disk,
// whose lower limit tells sooner, rather than left out of the alerts altogether.
bool solidState(const DiskValueLists& values, int drive) {
    try {
        return marksSolidState(driveEntry(values, &DiskValueLists::DataSetBox, drive));
    } catch (const AppError&) {
        return false;
    }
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

QList<DriveReading> driveReadings(const DiskValueLists& values) {
    QList<DriveReading> drives;
    for (int i = 0; i < reportDriveCount(values); ++i) {
        const auto entry = [&values, i](QStringList DiskValueLists::*list) {
            return driveEntry(values, list, i);
        };
        try {
            DriveReading drive;
            drive.identity = {entry(&DiskValueLists::DiskNumberBox),
                              entry(&DiskValueLists::ModelIDBox)};
            drive.description = entry(&DiskValueLists::DescriptionBox);
            drive.tip = entry(&DiskValueLists::TipBox);
            drive.verdict =
                verdictOf(entry(&DiskValueLists::ColorBox), entry(&DiskValueLists::HealtBox));
            drive.temperature = integerOf(entry(&DiskValueLists::CurrentTempBox));
            drive.solidState = solidState(values, i);
            drives << drive;
        } catch (const AppError&) {
            // The window reports this drive's lists as an error when it is shown.
        }
    }
    return drives;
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
        // Without health data there is nothing to judge: what was told before stands.
        if (drive.verdict == Verdict::Unknown) {
            continue;
        }
        DriveState& state = drives_[drive.identity];
        const bool worse = drive.verdict > state.verdict;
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

} // namespace korvanelight
