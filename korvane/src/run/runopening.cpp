#include "runopening.h"

#include "smartctlsetup.h"

namespace korvane {

RunOpened openRun(const Options& options, const QString& unkept, RunOpening& opening,
                  QStringList& messages, QString& problem) {
    opening.smartctl = findSmartctl(options, problem);
    if (opening.smartctl.isEmpty())
        return RunOpened::NoSmartctl;
    // Only once smartctl is found: a run that cannot read anything makes no state directory.
    StateStore& state = opening.state.emplace(options.stateDirectory);
    if (!state.usable()) {
        messages.append(QStringLiteral("%1 are not kept: %2").arg(unkept, state.problem()));
        return RunOpened::Ready;
    }
    if (!lockStateFor(options, opening.lock)) {
        problem = opening.lock->problem();
        return RunOpened::LockNotHeld;
    }
    return RunOpened::Ready;
}

} // namespace korvane
