// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/metricswriter.h"

#include "judge/drivefacts.h"
#include "judge/verdict.h"
#include "write/drivereport.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace korvane {

namespace {

// A drive's labels, in the order they are written.
struct Labels {
    QString device;
    QString model;
    QString serial;
    QString kind;
};

using Value = std::function<std::optional<double>(const JudgedDrive&)>;

std::optional<double> ratio(const std::optional<int>& percent) {
    return percent ? std::optional<double>(*percent / 100.0) : std::nullopt;
}

std::optional<double> number(const std::optional<int>& value) {
    return value ? std::optional<double>(*value) : std::nullopt;
}

// The same verdict as the report's colour.
std::optional<double> verdict(const JudgedDrive& drive) {
    const std::optional<int> metric = verdictMetric(drive.assessment.verdict());
    return metric ? std::optional<double>(*metric) : std::nullopt;
}

// The estimate as a lower bound: "more than N days" and "about N days" give N days; "less
// than N days" gives 0, since such a drive may fail any day. Beyond 10 000 days the report
// itself says no more than "more than 10000 days".
std::optional<double> remainingSeconds(const std::optional<Lifetime>& lifetime) {
    if (!lifetime)
        return std::nullopt;
    if (lifetime->bound == Lifetime::Bound::LessThan)
        return 0;
    return std::floor(std::min(lifetime->days, 10000.0)) * 86400;
}

bool wasRead(const JudgedDrive& drive) {
    return drive.reading.failure.isEmpty();
}

struct Family {
    const char* name;
    QString help;
    Value value;
};

const Family families[] = {
    {"korvane_drive_health_ratio", "Health from 0 to 1 (the report's health percent / 100).",
     [](const JudgedDrive& d) { return ratio(d.assessment.health); }},
    {"korvane_drive_performance_ratio",
     "Performance from 0 to 1 (the report's performance percent / 100).",
     [](const JudgedDrive& d) { return ratio(d.assessment.performance); }},
    {"korvane_drive_temperature_celsius", "Current temperature.",
     [](const JudgedDrive& d) { return number(d.assessment.currentTemperature); }},
    {"korvane_drive_temperature_highest_celsius",
     "Highest temperature of the drive's life, as the drive or Korvane saw it.",
     [](const JudgedDrive& d) { return number(d.assessment.highestTemperature); }},
    {"korvane_drive_temperature_limit_celsius",
     "Highest operating temperature: the drive's own, else its kind's usual one.",
     [](const JudgedDrive& d) {
         return d.assessment.health ? number(temperatureLimit(d.data, d.assessment.kind))
                                    : std::nullopt;
     }},
    {"korvane_drive_power_on_seconds", "Time the drive has been powered on.",
     [](const JudgedDrive& d) {
         return d.data.powerOnHours ? std::optional<double>(*d.data.powerOnHours * 3600)
                                    : std::nullopt;
     }},
    {"korvane_drive_written_bytes", "Bytes written by the host over the drive's life.",
     [](const JudgedDrive& d) { return d.assessment.bytesWritten; }},
    {"korvane_drive_remaining_lifetime_seconds",
     "Estimated remaining lifetime, a lower bound (0 when the report says \"less than\").",
     [](const JudgedDrive& d) { return remainingSeconds(d.assessment.remaining); }},
    {"korvane_drive_verdict", QStringLiteral("Korvane's verdict: %1.").arg(verdictMetricMeaning()),
     verdict},
    {"korvane_drive_unreadable", "1 when the drive could not be read, else 0.",
     [](const JudgedDrive& d) { return std::optional<double>(wasRead(d) ? 0 : 1); }},
    {"korvane_drive_self_test_failed",
     "1 when the drive failed a self-test that no later passed extended test outdates (what "
     "makes the verdict critical), else 0; left out for a drive that logged no self-test.",
     [](const JudgedDrive& d) {
         return d.data.selfTests.log.isEmpty()
                    ? std::nullopt
                    : std::optional<double>(d.data.selfTests.standingFailure() ? 1 : 0);
     }},
    {"korvane_drive_self_test_last_passed",
     "1 when the drive's newest finished self-test passed, 0 when it failed; left out when it "
     "logged none.",
     [](const JudgedDrive& d) -> std::optional<double> {
         for (const SelfTestEntry& e : d.data.selfTests.log) {
             if (e.outcome != SelfTestEntry::Outcome::NotFinished)
                 return e.outcome == SelfTestEntry::Outcome::Passed ? 1 : 0;
         }
         return std::nullopt;
     }},
    {"korvane_drive_self_test_running",
     "1 while the drive tests itself, else 0; left out for a drive that cannot.",
     [](const JudgedDrive& d) {
         return d.data.selfTests.supported ? std::optional<double>(d.data.selfTests.running ? 1 : 0)
                                           : std::nullopt;
     }},
    {"korvane_drive_logged_errors",
     "Errors the drive logged since it was made (ATA error log); left out for a drive without "
     "one.",
     [](const JudgedDrive& d) { return d.data.selfTests.errorLogCount; }},
    {"korvane_drive_warning_accepted",
     "1 when the drive's warnings were accepted (Korvane -accept): they count in the verdict only "
     "once a value rises past the accepted one; else 0. The counts themselves are unchanged.",
     [](const JudgedDrive& d) {
         return d.assessment.health ? std::optional<double>(d.assessment.accepted ? 1 : 0)
                                    : std::nullopt;
     }},
    {"korvane_drive_accepted_warning_worse",
     "1 when a value of the drive's accepted warnings rose past the accepted one, else 0; left "
     "out for a drive with nothing accepted.",
     [](const JudgedDrive& d) {
         return d.assessment.accepted
                    ? std::optional<double>(d.assessment.worseSinceAccepted ? 1 : 0)
                    : std::nullopt;
     }},
    {"korvane_drive_reading_timestamp_seconds",
     "When the drive was read; older than the run for a sleeping drive that was not woken or an "
     "idle hard disk that was not asked.",
     [](const JudgedDrive& d) {
         return wasRead(d) ? std::optional<double>(d.reading.takenAt) : std::nullopt;
     }},
};

QString kindLabel(DriveKind kind) {
    switch (kind) {
    case DriveKind::SolidState:
        return QStringLiteral("ssd");
    case DriveKind::HardDisk:
        return QStringLiteral("hdd");
    case DriveKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

Labels labelsOf(int number, const JudgedDrive& drive) {
    const DriveReport report = describeDrive(number, drive.reading, drive.data, drive.assessment);
    const DriveTarget& target = drive.reading.target;
    Labels labels;
    // Disks behind one RAID controller share its device node; smartctl's type tells them apart.
    labels.device = target.device;
    if (target.type.contains(QLatin1Char(',')))
        labels.device += QLatin1Char(' ') + target.type;
    labels.model = report.model;
    labels.serial = drive.data.serial;
    labels.kind = kindLabel(drive.assessment.kind);
    return labels;
}

// Label values escape backslash, double quote and line feed; nothing else.
QString escapeLabel(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

QString labelText(const Labels& labels) {
    return QStringLiteral("{device=\"%1\",model=\"%2\",serial=\"%3\",kind=\"%4\"}")
        .arg(escapeLabel(labels.device), escapeLabel(labels.model), escapeLabel(labels.serial),
             escapeLabel(labels.kind));
}

// Whole numbers as integers (bytes and seconds read better so), others as short as they go.
QString valueText(double value) {
    if (std::floor(value) == value && std::fabs(value) < 9007199254740992.0)
        return QString::number(qlonglong(value));
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

void writeHeader(QString& out, const char* name, const QString& help) {
    out += QStringLiteral("# HELP %1 %2\n# TYPE %1 gauge\n").arg(QLatin1String(name), help);
}

} // namespace

QByteArray renderPrometheusMetrics(const QList<JudgedDrive>& drives, qint64 runTime) {
    QList<QString> labels;
    for (int i = 0; i < drives.size(); ++i)
        labels.append(labelText(labelsOf(i, drives.at(i))));

    QString out;
    // Every sample of a family stands together under its HELP and TYPE lines.
    for (const Family& family : families) {
        writeHeader(out, family.name, family.help);
        for (int i = 0; i < drives.size(); ++i) {
            if (const std::optional<double> value = family.value(drives.at(i)))
                out += QLatin1String(family.name) + labels.at(i) + QLatin1Char(' ') +
                       valueText(*value) + QLatin1Char('\n');
        }
    }
    writeHeader(out, "korvane_drives", QStringLiteral("Drives in the report."));
    out += QStringLiteral("korvane_drives %1\n").arg(drives.size());
    writeHeader(out, "korvane_last_run_timestamp_seconds",
                QStringLiteral("When Korvane last ran."));
    out += QStringLiteral("korvane_last_run_timestamp_seconds %1\n").arg(runTime);
    return out.toUtf8();
}

} // namespace korvane
