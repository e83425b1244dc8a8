// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "run/commandline.h"
#include "run/korvanerun.h"

namespace korvane {

// Korvane -accept DEVICE=SERIAL: reads the drive, judges it as the report does, and keeps the
// present values of each warning that makes it yellow, with the date, in the state directory
// under its lock. Only a yellow drive's warnings are accepted: a critical finding, a drive
// without a warning, one swapped since the report (another serial) or one that cannot be read is
// refused with the reason, and nothing is kept (status 2). Present conditions (a drive too hot
// now) are not accepted; they are named and go on warning.
// Korvane -accept --undo DEVICE=SERIAL: forgets what was accepted on the drive of that serial;
// no drive is asked.
RunOutcome runAccept(const Options& options, const RunContext& context);

} // namespace korvane
