#include "write/driveexplanation.h"

#include "judge/units.h"
#include "write/drivereport.h"

#include <QDateTime>

namespace korvane {

namespace {

QString sourceOf(FailureCounter counter, const SmartData& data) {
    if (const int id = counterAttribute(counter)) {
        const AtaAttribute* a = data.attribute(id);
        return a ? QStringLiteral("attribute %1, raw %2")
                       .arg(id)
                       .arg(a->rawText.isEmpty() ? QString::number(a->raw, 'f', 0) : a->rawText)
                 : QStringLiteral("device statistics");
    }
    switch (counter) {
    case FailureCounter::MediaErrors:
        return QStringLiteral("NVMe health log");
    case FailureCounter::GrownDefects:
        return QStringLiteral("grown defect list");
    case FailureCounter::ScsiUncorrected:
        return QStringLiteral("error counter log");
    case FailureCounter::ErrorLog:
        return QStringLiteral("ATA error log");
    default:
        break;
    }
    if (data.nvme)
        return QStringLiteral("NVMe health log");
    return data.protocol == QLatin1String("SCSI") ? QStringLiteral("SCSI log pages")
                                                  : QStringLiteral("SMART attributes");
}

bool isPercentage(FailureCounter counter) {
    return counter == FailureCounter::UsedEndurance || counter == FailureCounter::SpareLeft;
}

// How a value compares with the oldest point of the history that holds it.
QString changeSince(FailureCounter counter, double value, const DriveHistory& history) {
    for (const HistoryPoint& point : history.points()) {
        const std::optional<double> then = point.counters[size_t(counter)];
        if (!then)
            continue;
        const QString date = reportDate(point.time);
        const qlonglong difference = clampedInteger<qlonglong>(value - *then);
        if (difference == 0)
            return point.time < history.points().constLast().time
                       ? QStringLiteral("unchanged since %1").arg(date)
                       : QString();
        if (isPercentage(counter))
            return QStringLiteral("%1 % on %2").arg(clampedInteger<qlonglong>(*then)).arg(date);
        return difference > 0 ? QStringLiteral("%1 more than on %2").arg(difference).arg(date)
                              : QStringLiteral("%1 fewer than on %2").arg(-difference).arg(date);
    }
    return {};
}

} // namespace

QStringList verdictSignals(const JudgedDrive& drive, const DriveHistory& history) {
    QStringList signalTexts;
    const CounterValues values = failureCounters(drive.data, drive.assessment);
    for (int i = 0; i < failureCounterCount; ++i) {
        const auto counter = FailureCounter(i);
        const std::optional<double> value = values[size_t(i)];
        if (!value || !counterCounts(counter, *value))
            continue;
        QString text = QStringLiteral("%1 (%2)").arg(
            counterText(counter, *value, drive.assessment.kind), sourceOf(counter, drive.data));
        const QString change = changeSince(counter, *value, history);
        if (!change.isEmpty())
            text += QStringLiteral(", ") + change;
        signalTexts.append(text);
    }
    for (const AtaAttribute& a : drive.data.attributes) {
        if (a.threshold > 0 && a.value <= a.threshold)
            signalTexts.append(QStringLiteral("%1 at %2, at or below its threshold of %3 "
                                              "(attribute %4)")
                                   .arg(a.name)
                                   .arg(a.value)
                                   .arg(a.threshold)
                                   .arg(a.id));
    }
    if (const std::optional<SelfTestEntry> failed = drive.data.selfTests.standingFailure())
        signalTexts.append(QStringLiteral("the %1 failed: %2%3 (self-test log)")
                               .arg(plainTestName(*failed), plainFault(*failed),
                                    failed->powerOnHours
                                        ? QStringLiteral(", at power-on hour %1")
                                              .arg(clampedInteger<qlonglong>(*failed->powerOnHours))
                                        : QString()));
    if (drive.data.nvme && drive.data.nvme->criticalWarning != 0)
        signalTexts.append(QStringLiteral("critical warning 0x%1 (NVMe health log)")
                               .arg(drive.data.nvme->criticalWarning, 2, 16, QLatin1Char('0')));
    if (drive.data.nvme) {
        const std::pair<double, const char*> minutes[] = {
            {drive.data.nvme->warningTemperatureMinutes, "its warning"},
            {drive.data.nvme->criticalTemperatureMinutes, "its critical"}};
        for (const auto& [count, limit] : minutes) {
            if (count > 0)
                signalTexts.append(
                    QStringLiteral("%1 above %2 temperature (NVMe health log)")
                        .arg(countText(clampedInteger<qlonglong>(count), "minute", "minutes"),
                             QLatin1String(limit)));
        }
    }
    if (drive.data.smartPassed == false && !drive.data.nvme)
        signalTexts.append(QStringLiteral("the drive's own health check: failing"));
    return signalTexts;
}

QStringList counterChanges(const DriveHistory& history, DriveKind kind) {
    QStringList changes;
    const QList<HistoryPoint>& points = history.points();
    for (qsizetype p = 1; p < points.size(); ++p) {
        // Counters seldom change: most points are passed over with one comparison.
        if (points.at(p).counters == points.at(p - 1).counters)
            continue;
        for (int i = 0; i < failureCounterCount; ++i) {
            if (!points.at(p).counters.changed(size_t(i), points.at(p - 1).counters))
                continue;
            const double before = *points.at(p - 1).counters[size_t(i)];
            const double after = *points.at(p).counters[size_t(i)];
            const auto counter = FailureCounter(i);
            const QString unit = isPercentage(counter) ? QStringLiteral(" %") : QString();
            changes.append(
                QStringLiteral("%1: %2 %3%5 → %4%5")
                    .arg(reportTime(points.at(p).time).left(16), counterName(counter, kind))
                    .arg(clampedInteger<qlonglong>(before))
                    .arg(clampedInteger<qlonglong>(after))
                    .arg(unit));
        }
    }
    return changes;
}

QSet<int> countingAttributes(const JudgedDrive& drive) {
    QSet<int> ids;
    const CounterValues values = failureCounters(drive.data, drive.assessment);
    for (int i = 0; i < failureCounterCount; ++i) {
        const auto counter = FailureCounter(i);
        const std::optional<double> value = values[size_t(i)];
        if (value && counterCounts(counter, *value) && counterAttribute(counter))
            ids.insert(counterAttribute(counter));
    }
    for (const AtaAttribute& a : drive.data.attributes) {
        if (a.threshold > 0 && a.value <= a.threshold)
            ids.insert(a.id);
    }
    return ids;
}

} // namespace korvane
