// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "run/commandline.h"
#include "run/korvanerun.h"

namespace korvane {

// Korvane -selftest: asks each drive named (or every drive) to start its own test, and ends at
// once; the drive tests itself. The report holds one line per drive: what was started and when
// it should end, or why not. A sleeping drive is never woken. When a drive named with
// "=SERIAL" reports another serial number now, nothing is started and the status is 2. A
// signal before the first test starts (while waiting for the state lock, the scan or a drive's
// answer) stops the whole request: "stopped by signal N (name); no self-test started".
RunOutcome runSelfTests(const Options& options, const RunContext& context);

} // namespace korvane
