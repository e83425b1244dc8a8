#pragma once

#include "commandline.h"
#include "korvanerun.h"

namespace korvane {

// Korvane -selftest: asks each drive named (or every drive) to start its own test, and ends at
// once; the drive tests itself. The report holds one line per drive: what was started and when
// it should end, or why not. A sleeping drive is never woken. When a drive named with
// "=SERIAL" reports another serial number now, nothing is started and the status is 2.
RunOutcome runSelfTests(const Options& options, const RunContext& context);

} // namespace korvane
