// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/drivereading.h"

#include "read/smartctlrunner.h"

#include <QList>

#include <chrono>
#include <optional>
#include <semaphore>

namespace korvane {

class StateStore;

// Readings younger than this are used again: the window asks for the XML and then the HTML
// report right after each other, and one cycle should read each drive once.
inline constexpr std::chrono::seconds reuseWindow{30};

// An idle hard disk's last reading is used again for this long: many disks restart their own
// standby timer at any command, so a query every few minutes would keep them spinning for ever.
inline constexpr std::chrono::minutes idleReuseLimit{60};

// Reads drives through smartctl without waking a sleeping one, except a drive never read
// before, which is woken once, and without querying an idle hard disk (one whose kernel I/O
// counters under sysfs have not moved since its last reading, younger than idleReuseLimit).
class DriveReader {
public:
    DriveReader(const SmartctlRunner& runner, StateStore& state, qint64 now, QString sysfs);

    DriveReading read(const DriveTarget& target);

private:
    // The drive's last good reading, when it was taken of this same drive.
    std::optional<DriveReading> earlierReading(const DriveTarget& target) const;
    // Runs a smartctl call without holding a working slot.
    SmartctlResult callAway(const QStringList& arguments);

    const SmartctlRunner& runner_;
    StateStore& state_;
    qint64 now_;
    QString sysfs_;
    // Reads run side by side, many more than the machine has cores, since a read is nearly all
    // waiting for its drive. What a read does besides (its earlier reading loaded, the answer
    // parsed and kept) is held to a core each: more at once would not be done sooner, and each
    // holds a parsed answer several times the size of its text.
    std::counting_semaphore<> workingSlots_;
};

// The readings of the last run when it is younger than reuseWindow, else nothing.
std::optional<QList<DriveReading>> recentReadings(const StateStore& state, qint64 now);

} // namespace korvane
