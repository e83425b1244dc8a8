// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "run/commandline.h"
#include "state/statelock.h"
#include "state/statestore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// What a run that calls smartctl and keeps state holds from its start to its end.
struct RunOpening {
    QString smartctl;
    std::optional<StateStore> state; // opened once smartctl is found
    // Taken once the state directory is there, and held until the run has written everything:
    // another run's reads and writes of the state and its reports wait for this one's.
    std::optional<StateLock> lock;
};

// Every run's opening: checks the paths it was given (pathoptions.h), finds smartctl, opens
// the state store in `opening` and takes its lock. False, with the reason last in messages,
// when the run cannot go on: a path given names the wrong thing, smartctl is missing or not
// executable, the state directory cannot be made, or the wait for the lock failed (a wait a
// signal cut short says so, as every run a signal ends does).
// notDone names what a run a signal ends leaves undone ("no report written").
bool openRun(const Options& options, const QString& notDone, RunOpening& opening,
             QStringList& messages);

} // namespace korvane
