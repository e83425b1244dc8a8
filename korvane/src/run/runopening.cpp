#include "run/runopening.h"

#include "base/termination.h"
#include "run/pathoptions.h"
#include "run/smartctlsetup.h"

namespace korvane {

bool openRun(const Options& options, const RunWords& words, RunOpening& opening,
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
    StateStore& state = opening.state.emplace(options.stateDirectory);
    if (!state.usable()) {
        messages.append(QStringLiteral("%1 are not kept: %2").arg(words.unkept, state.problem()));
        return true;
    }
    if (!lockStateFor(options, opening.lock)) {
        if (!stoppedBySignal(words.notDone, problem))
            problem = opening.lock->problem();
        messages.append(problem);
        return false;
    }
    return true;
}

} // namespace korvane
