// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/drivehistory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace korvane {

// The records of a history's fifth form (docs/history.md): one a point, oldest first, of fixed
// little-endian integers, so that reading them is a few loads a figure, the same on every host.
// The header line before them is DriveHistory's.

// The longest record: every figure in full and the counters besides.
constexpr qsizetype longestHistoryRecord = 83;

// Appends the records of `points`, which are in DriveHistory's order, to `out`.
void appendHistoryRecords(const QList<HistoryPoint>& points, QByteArray& out);

// The points of `records`, or nothing when any record is damaged: cut short, followed by
// anything, out of order in time, with a figure beyond its field's limits or a flag unknown.
std::optional<QList<HistoryPoint>> readHistoryRecords(QByteArrayView records);

} // namespace korvane
