#include "drivealerts.h"

#include "levelcolour.h"
#include "reportscanner.h"
#include "reportvalues.h"

#include <algorithm>

const QString DriveAlerts::RefreshSlot = QStringLiteral("refresh");

namespace {
// Drive trouble, and trouble with the readings themselves, in the notification protocol's words.
const QString DriveCategory = QStringLiteral("device.error");
const QString RefreshCategory = QStringLiteral("device");

// The same rules as the window's: the description's colour, and the temperature's bands.
Verdict verdictOf(const QString& colour, const QString& health) {
    if (health == QLatin1String("?")) {
        return Verdict::Unknown;
    }
    const QColor shown = memoColourFor(colour);
    if (shown == Colours::Lime) {
        return Verdict::Good;
    }
    return shown == Colours::Yellow ? Verdict::Warning : Verdict::Failing;
}

bool tooHot(int temperature) {
    return LevelColour(temperature, LevelSense::Temperature) == Colours::Red;
}

bool cool(int temperature) {
    return LevelColour(temperature, LevelSense::Temperature) == Colours::Lime;
}

QString driveName(const DriveReading& drive) {
    return QStringLiteral("Disk %1, %2").arg(drive.number, drive.model);
}

QString hotLine(int temperature) {
    return QStringLiteral("It runs at %1 \u00B0C: 58 \u00B0C or more wears a drive out early. "
                          "Check its fans and the air around it.")
        .arg(temperature);
}

Alert driveAlert(const DriveReading& drive, bool worse, bool becameHot) {
    Alert alert;
    alert.slot = drive.key();
    alert.category = DriveCategory;
    alert.urgency =
        drive.verdict == Verdict::Failing ? Alert::Urgency::Critical : Alert::Urgency::Normal;
    QStringList body{drive.description, drive.tip};
    if (worse) {
        alert.summary = driveName(drive) + (drive.verdict == Verdict::Failing
                                                ? QStringLiteral(": back it up, it may fail soon")
                                                : QStringLiteral(": it needs attention"));
        if (becameHot) {
            body << hotLine(*drive.temperature);
        }
    } else {
        alert.summary =
            driveName(drive) + QStringLiteral(": too hot at %1 \u00B0C").arg(*drive.temperature);
        body.prepend(hotLine(*drive.temperature));
    }
    body.removeAll(QString());
    alert.body = body.join(QLatin1Char('\n'));
    return alert;
}

Alert withdrawal(const QString& slot) {
    Alert alert;
    alert.action = Alert::Action::Withdraw;
    alert.slot = slot;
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

QList<DriveReading> driveReadings(const DiskValueLists& v) {
    const QStringList* lists[] = {&v.DiskNumberBox, &v.ModelIDBox, &v.DescriptionBox, &v.TipBox,
                                  &v.ColorBox,      &v.HealtBox,   &v.CurrentTempBox};
    qsizetype count = v.DiskNumberBox.size();
    for (const QStringList* list : lists) {
        count = std::min(count, list->size());
    }
    QList<DriveReading> drives;
    for (qsizetype i = 0; i < count; ++i) {
        DriveReading drive;
        drive.number = v.DiskNumberBox[i];
        drive.model = v.ModelIDBox[i];
        drive.description = v.DescriptionBox[i];
        drive.tip = v.TipBox[i];
        drive.verdict = verdictOf(v.ColorBox[i], v.HealtBox[i]);
        drive.temperature = integerOf(v.CurrentTempBox[i]);
        drives << drive;
    }
    return drives;
}

QList<Alert> DriveAlerts::afterScan(const QList<DriveReading>& drives) {
    QList<Alert> alerts;
    for (const DriveReading& drive : drives) {
        // Without health data there is nothing to judge: what was told before stands.
        if (drive.verdict == Verdict::Unknown) {
            continue;
        }
        DriveState& state = drives_[drive.key()];
        const bool worse = drive.verdict > state.verdict;
        // A better verdict is remembered too, so that getting worse again is told again.
        state.verdict = drive.verdict;

        bool becameHot = false;
        if (drive.temperature) {
            if (!state.hot && tooHot(*drive.temperature)) {
                state.hot = becameHot = true;
            } else if (state.hot && cool(*drive.temperature)) {
                state.hot = false;
            }
        }

        if (worse || becameHot) {
            alerts << driveAlert(drive, worse, becameHot);
            state.shown = true;
        } else if (state.shown && drive.verdict == Verdict::Good && !state.hot) {
            alerts << withdrawal(drive.key());
            state.shown = false;
        }
    }
    return alerts;
}

QList<Alert> DriveAlerts::refreshFailed(const QString& statusLine) {
    if (refreshFailing_) {
        return {};
    }
    refreshFailing_ = refreshShown_ = true;
    return {
        refreshAlert(QStringLiteral("Korvane light: the readings are not renewed"), statusLine)};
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
    return {withdrawal(RefreshSlot)};
}
