// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "discover/discovery.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// One drive's reading: what the drive reader makes, the report is written from, and the state
// directory keeps (a drive's last good reading, and the readings of the last run).
struct DriveReading {
    DriveTarget target;
    QJsonObject smartctl; // smartctl's JSON; empty when it gave none
    qint64 takenAt = 0;   // seconds since the epoch
    bool asleep = false;  // the drive slept, so this is its last reading from before
    bool idle = false;    // an idle hard disk, not queried: this is its last reading from before
    QString failure;      // why the drive could not be read; empty when it was
    std::optional<IoCounters> io; // the disk's I/O counters when it was read

    // The one form in which a reading is kept.
    QJsonObject toJson() const;
    static DriveReading fromJson(const QJsonObject& json);

    bool operator==(const DriveReading&) const = default;
};

// The readings of one run, as the state directory keeps them for the run right after.
struct StoredRun {
    qint64 time = 0; // when the run ended, seconds since the epoch
    QList<DriveReading> readings;
};

// The sections of smartctl's answer that parseSmartData and the full report read, and nothing
// else: what Korvane keeps of a reading. smartctl -x adds logs (the error log's register dumps,
// the SCT temperature table, the log directory) several times the size of the rest, which
// would only slow every run that reads the kept reading back.
QJsonObject keptSmartctlSections(const QJsonObject& json);

} // namespace korvane
