// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/driveexplanation.h"

#include "base/units.h"

#include <algorithm>
#include <array>
#include <charconv>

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

// Copies text to `at`, returning the end of the copy.
char16_t* put(char16_t* at, QStringView text) {
    return std::copy(text.utf16(), text.utf16() + text.size(), at);
}

// A whole number's digits, as QString::number writes them.
char16_t* putWholeNumber(char16_t* at, qlonglong number) {
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return std::copy(static_cast<const char*>(digits), end, at);
}

// One counter change in the report's words: "2026-12-02 14:05: sectors waiting to be remapped
// 1 → 3". Written in place in one allocation: a long history writes hundreds, and QString::arg,
// or even appending piece by piece, costs more than all the rest of an entry.
QString changeText(qint64 time, QStringView name, qlonglong before, qlonglong after,
                   QStringView unit) {
    constexpr qsizetype minuteLength = 16; // "2026-12-02 14:05"
    constexpr qsizetype longestNumber = 20;
    const qsizetype longestWords = 2 + name.size() + 1 + 2 * (longestNumber + unit.size()) + 3;
    QString text;
    text.reserve(minuteLength + longestWords);
    appendReportMinute(text, time);
    const qsizetype timeLength = text.size();
    text.resize(timeLength + longestWords);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* at = put(start + timeLength, u": ");
    at = put(at, name);
    at = put(at, u" ");
    at = put(putWholeNumber(at, before), unit);
    at = put(at, u" → ");
    at = put(putWholeNumber(at, after), unit);
    text.truncate(at - start);
    return text;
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
    // Each counter's name, found once: a long history's changes name the same few counters.
    std::array<QString, failureCounterCount> names;
    const QList<HistoryPoint>& points = history.points();
    if (points.size() < 2)
        return changes;
    // Walked by pointer: most points cost only the comparison, a call after which an index
    // would look the list's data up again.
    const HistoryPoint* const end = points.constData() + points.size();
    for (const HistoryPoint* point = points.constData() + 1; point != end; ++point) {
        const HistoryPoint* const before = point - 1;
        // Counters seldom change: most points are passed over with one comparison.
        if (point->counters == before->counters)
            continue;
        for (int i = 0; i < failureCounterCount; ++i) {
            if (!point->counters.changed(size_t(i), before->counters))
                continue;
            const auto counter = FailureCounter(i);
            QString& name = names[size_t(i)];
            if (name.isNull())
                name = counterName(counter, kind);
            const QStringView unit = isPercentage(counter) ? QStringView(u" %") : QStringView();
            changes.append(changeText(
                point->time, name, clampedInteger<qlonglong>(*before->counters[size_t(i)]),
                clampedInteger<qlonglong>(*point->counters[size_t(i)]), unit));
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
