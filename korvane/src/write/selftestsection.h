// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/drivehistory.h"
#include "write/judgeddrive.h"

#include <QString>

namespace korvane {

// The full report's part on the drive's own tests: a test running now or started since the
// reading, the last self-tests (kind, result, power-on hour, first failing block) and the count
// of its error log, whichever protocol keeps it. `history` says whether the count changed in the
// history kept. Empty for a drive that can neither test itself nor counts its errors.
QString selfTestSection(const JudgedDrive& drive, const DriveHistory& history);

} // namespace korvane
