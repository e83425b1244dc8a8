// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "discover/discovery.h"
#include "read/smartctlstatus.h"

#include <QStringList>

namespace korvane {

// The device type smartctl's scan found for the drive ("-d sat"), or nothing when it named none.
inline QStringList typeArguments(const DriveTarget& target) {
    return target.type.isEmpty() ? QStringList() : QStringList{QStringLiteral("-d"), target.type};
}

// A sleeping drive is not woken: smartctl ends with StandbyExitStatus instead of asking it.
inline QStringList notWakingArguments() {
    return {QStringLiteral("-n"), QStringLiteral("standby,%1").arg(StandbyExitStatus)};
}

} // namespace korvane
