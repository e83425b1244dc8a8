// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/units.h" // reportDate
#include "state/drivehistory.h"
#include "write/judgeddrive.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace korvane {

// Why a drive has its verdict, in the words of the full report: the readings behind it, each
// with where it came from and how it changed over the history kept.

// "5 reallocated sectors (attribute 5, raw 5), 3 more than on 2026-12-01".
QStringList verdictSignals(const JudgedDrive& drive, const DriveHistory& history);

// Each change of a counter the history holds, oldest first:
// "2026-12-02 14:05: sectors waiting to be remapped 1 → 3".
QStringList counterChanges(const DriveHistory& history, DriveKind kind);

// The ATA attributes that count towards the verdict: counters above 0 and attributes at or
// below their threshold.
QSet<int> countingAttributes(const JudgedDrive& drive);

} // namespace korvane
