// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "discover/discovery.h"
#include "read/smartctlrunner.h"
#include "run/commandline.h"
#include "state/statelock.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// The smartctl a run uses: --smartctl's, else the one on PATH. Empty, with the reason in
// problem, when there is none.
QString findSmartctl(const Options& options, QString& problem);

// smartctl's scan of the drives; it doubles as the check that smartctl works and speaks JSON.
// Nothing, with the reason in problem, when it does not.
std::optional<QList<ScanEntry>> scanDrives(const SmartctlRunner& runner, QString& problem);

// Takes the state directory's lock into `lock`, as every run does before it reads any state,
// waiting as long as the options ask. False when it could not be had: lock->problem() says why.
bool lockStateFor(const Options& options, std::optional<StateLock>& lock);

} // namespace korvane
