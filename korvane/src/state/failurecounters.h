// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/healthmodel.h"
#include "judge/smartdata.h"

#include <QString>

#include <array>
#include <optional>

namespace korvane {

// The counters the health model judges a drive by, as Korvane keeps them from run to run and
// as the report lists them. Each has one row in the table in failurecounters.cpp.
enum class FailureCounter {
    Reallocated,     // ATA 5; retired blocks on a solid-state drive
    RemapEvents,     // ATA 196
    Pending,         // ATA 197
    Offline,         // ATA 198
    Uncorrectable,   // ATA 187
    Timeouts,        // ATA 188
    Crc,             // ATA 199
    SpinRetries,     // ATA 10
    MediaErrors,     // NVMe media and data integrity errors
    GrownDefects,    // SCSI grown defect list
    ScsiUncorrected, // SCSI error counter log, all command kinds
    UsedEndurance,   // percent of the rated write endurance used
    SpareLeft,       // percent of the spare left on a solid-state drive
    ErrorLog,        // errors the drive logged (ATA error log)
};
inline constexpr int failureCounterCount = 14;

// One value per counter, in the enum's order; empty where the drive does not report it.
using CounterValues = std::array<std::optional<double>, failureCounterCount>;

// What the drive reports of each counter.
CounterValues failureCounters(const SmartData& data, const Assessment& assessment);

// "5 reallocated sectors", "73 % of its rated endurance used".
QString counterText(FailureCounter counter, double value, DriveKind kind);

// "reallocated sectors", "rated endurance used": the counter without a value.
QString counterName(FailureCounter counter, DriveKind kind);

// What the counter is, in one line of plain words.
QString counterMeaning(FailureCounter counter);
// The same for the ATA attribute of this id; empty for an attribute no counter comes from.
QString ataAttributeMeaning(int id);

// The ATA attribute a counter comes from; 0 for the counters of other sources.
int counterAttribute(FailureCounter counter);

// True when a rising value is bad news (false only for the spare left).
bool risingIsWorse(FailureCounter counter);

// Whether the value by itself counts towards the verdict (a count above 0, wear at all, a spare
// that is no longer full).
bool counterCounts(FailureCounter counter, double value);

} // namespace korvane
