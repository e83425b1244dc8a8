// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The numbers and colours both programs go by: Korvane judges and draws with them, the window
// colours its lamps and tells the user with them. The docs repeat them; a test holds the docs'
// tables to these. The verdict, with its colours, words and metric, has its own table
// (sharedverdict.h), which comes with these.

#include "common/sharedverdict.h"

#include <QLatin1StringView>
#include <QtGlobal>

#include <optional>

namespace shared {

// The temperature lamps' and charts' bands, °C: cool (green) below warmFrom, warm (yellow) up to
// hotFrom, hot (red) from hotFrom on. They colour a reading; whether a drive is too hot is
// tooHot's to say, below. The window tells a drive that was too hot as such again only once it
// is back in the cool band.
inline constexpr int warmFrom = 50;
inline constexpr int hotFrom = 58;

// Too hot, for Korvane's warning, the window's notification and the fleet's alert alike: at or
// above the drive's own highest operating temperature, where it has no margin left. A drive that
// names none is taken at the common limit of its kind's data sheets. docs/health-model.md gives
// the reason.
inline constexpr int hardDiskLimitNotGiven = 60;
inline constexpr int solidStateLimitNotGiven = 70;
inline constexpr int temperatureLimit(std::optional<int> given, bool hardDisk) {
    return given.value_or(hardDisk ? hardDiskLimitNotGiven : solidStateLimitNotGiven);
}
inline constexpr bool tooHot(int temperature, int limit) {
    return temperature >= limit;
}

// Health bands, %: a drive's condition below watchBelow is a warning, below replaceNowBelow it
// is to be replaced now.
inline constexpr int replaceNowBelow = 30;
inline constexpr int watchBelow = 70;

// How long Korvane keeps a drive's history: every reading for everyReadingHours, then one point
// per hour up to hourlyDays, then nothing.
inline constexpr int everyReadingHours = 48;
inline constexpr int hourlyDays = 90;
inline constexpr qint64 everyReadingFor = qint64(everyReadingHours) * 3600;
inline constexpr qint64 hourlyFor = qint64(hourlyDays) * 86400;

// The system-wide install: a system timer runs Korvane as root every refreshMinutes and it writes
// report.xml and report.html into systemReportsFolder (root's, mode 0755), which every user's
// window reads without a password. Reports older than two periods are stale: the timer has
// stopped or the machine has just woken.
inline constexpr int refreshMinutes = 5;
inline constexpr QLatin1StringView systemReportsFolder("/var/lib/korvane/reports");
inline constexpr qint64 systemReportsFreshFor = qint64(2 * refreshMinutes) * 60;

// Korvane's exit status when it wrote its reports but could not keep this run's readings in its
// state directory (full, or not writable): the history stops growing. The XML report then holds
// the reason on a line of its own (readingsNotKeptTag), which the window tells once; the
// service counts the status as a failure, so that systemctl status shows it.
inline constexpr int readingsNotKeptStatus = 3;
inline constexpr QLatin1StringView readingsNotKeptTag("<Readings_Not_Kept>");

// How long a self-test is taken to run, in minutes, when the drive gives no length: the window
// reads the drives again then, and Korvane reads a drive that looks idle until then. A short test
// ends within two minutes on ATA, SCSI and NVMe drives alike (each standard sets that limit); an
// extended one has no such limit, and is looked at again after an hour.
inline constexpr int shortTestMinutesNotGiven = 2;
inline constexpr int extendedTestMinutesNotGiven = 60;
inline constexpr int expectedTestMinutes(std::optional<int> given, bool extended) {
    return given.value_or(extended ? extendedTestMinutesNotGiven : shortTestMinutesNotGiven);
}

} // namespace shared
