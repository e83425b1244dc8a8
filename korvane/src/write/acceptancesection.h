// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "write/judgeddrive.h"

#include <QString>

namespace korvane {

// The full report's part on the drive's accepted warnings (Korvane -accept): when they were
// accepted, what the description said then, and each accepted value then and now, the risen
// ones marked. Empty for a drive with nothing accepted.
QString acceptanceSection(const JudgedDrive& drive);

// "sectors remapped": an accepted value's key (see Assessment::acceptableValues) in words.
QString acceptedValueName(const QString& key);

} // namespace korvane
