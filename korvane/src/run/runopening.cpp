// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/runopening.h"

#include "base/termination.h"
#include "run/pathoptions.h"
#include "run/smartctlsetup.h"

namespace korvane {

bool openRun(const Options& options, const QString& notDone, RunOpening& opening,
             QStringList& messages) {
    QString problem = pathOptionsProblem(options);
    if (!problem.isEmpty()) {
        messages.append(problem);
        return false;
    }
    opening.smartctl = findSmartctl(options, problem);
    if (opening.smartctl.isEmpty()) {
        messages.append(problem);
        return false;
    }
    // Only once smartctl is found: a run that cannot read anything makes no state directory.
    // One that cannot be made is refused as a wrong path is: a run without it would go on
    // without the lock that keeps two runs apart.
    StateStore& state = opening.state.emplace(options.stateDirectory);
    if (!state.usable()) {
        messages.append(state.problem());
        return false;
    }
    if (!lockStateFor(options, opening.lock)) {
        if (!stoppedBySignal(notDone, problem))
            problem = opening.lock->problem();
        messages.append(problem);
        return false;
    }
    return true;
}

} // namespace korvane
