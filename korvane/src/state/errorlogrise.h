// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/healthmodel.h"
#include "state/drivehistory.h"

#include <optional>

namespace korvane {

// A rise in a drive's error log keeps it yellow for a week: long enough that a rise between two
// refreshes five minutes apart is seen, short enough that a drive that logs no more errors
// turns green again. docs/health-model.md says why.
inline constexpr qint64 errorRiseShownFor = 7 * 86400;

// What the error log count is compared with for the reading taken at readingTime: the newest
// point of the history older than a week before it, or the oldest point when the history is
// younger than that. Nothing when no point holds the count.
std::optional<ErrorLogBefore> errorLogBefore(const DriveHistory& history, qint64 readingTime);

} // namespace korvane
