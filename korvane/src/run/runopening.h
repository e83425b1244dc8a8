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
    // Taken when the state is usable, and held until the run has written everything: another
    // run's reads and writes of the state and its reports wait for this one's.
    std::optional<StateLock> lock;
};

// What a run names in its messages: what it stops keeping when the state cannot be used
// ("earlier readings"), and what it leaves undone when a signal ends it ("no report written").
struct RunWords {
    QString unkept;
    QString notDone;
};

// Every run's opening: checks the paths it was given (pathoptions.h), finds smartctl, opens
// the state store in `opening` and takes its lock. A store that cannot be used stops no run,
// which then keeps nothing: messages gets "<unkept> are not kept: <why>", and no lock is taken,
// as there is no state to guard. False, with the reason last in messages, when the run cannot
// go on: a path given names the wrong thing, smartctl is missing or not executable, or the wait
// for the lock failed (a wait a signal cut short says so, as every run a signal ends does).
bool openRun(const Options& options, const RunWords& words, RunOpening& opening,
             QStringList& messages);

} // namespace korvane
