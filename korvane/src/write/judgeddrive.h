// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "state/drivereading.h"

namespace korvane {

// One drive once it is judged: what was read, what it says, and the verdict. The reports and
// the metrics are both written from it.
struct JudgedDrive {
    DriveReading reading;
    SmartData data;
    Assessment assessment;
};

} // namespace korvane
