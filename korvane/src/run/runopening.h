#pragma once

#include "commandline.h"
#include "statelock.h"
#include "statestore.h"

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

enum class RunOpened {
    Ready,
    NoSmartctl,  // problem says why
    LockNotHeld, // problem is lock->problem()
};

// Every run's opening: finds smartctl, opens the state store in `opening` and takes its lock.
// A store that cannot be used stops no run, which then keeps nothing: messages gets
// "<unkept> are not kept: <why>", and no lock is taken, as there is no state to guard.
RunOpened openRun(const Options& options, const QString& unkept, RunOpening& opening,
                  QStringList& messages, QString& problem);

} // namespace korvane
