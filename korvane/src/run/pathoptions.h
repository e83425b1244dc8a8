// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "run/commandline.h"

#include <QString>

namespace korvane {

// Whether the paths a run is given name what they must: the state directory an existing
// directory, or one Korvane can create as the last level of an existing one (a file there
// would leave runs without their lock); the sysfs tree a directory; the mountinfo a readable
// file. The reason when not, for a refusal with status 2; empty when they do.
QString pathOptionsProblem(const Options& options);

} // namespace korvane
