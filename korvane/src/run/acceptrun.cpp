#include "run/acceptrun.h"

#include "discover/blockdevices.h"
#include "discover/discovery.h"
#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "judge/units.h"
#include "read/drivereader.h"
#include "read/smartctlrunner.h"
#include "run/runopening.h"
#include "run/smartctlsetup.h"
#include "state/acceptedwarningsstore.h"
#include "state/drivehistory.h"
#include "state/errorlogrise.h"
#include "state/statestore.h"
#include "state/termination.h"

#include <algorithm>

namespace korvane {

namespace {

const QString notDone = QStringLiteral("nothing accepted");

// "/dev/sda (Ferrum HD2000, FHD2K00A1)".
QString driveName(const QString& device, const SmartData& data) {
    QStringList about;
    if (!data.model.isEmpty())
        about << data.model;
    if (!data.serial.isEmpty())
        about << data.serial;
    return about.isEmpty() ? device
                           : QStringLiteral("%1 (%2)").arg(device, about.join(QLatin1String(", ")));
}

// The error log count a rise is measured from, as the report run takes it.
std::optional<ErrorLogBefore> errorsBefore(StateStore& state, const SmartData& data,
                                           const DriveReading& reading) {
    if (!data.selfTests.errorLogCount)
        return std::nullopt;
    QString warning; // a damaged history is set aside by the next report run, which says so
    const DriveHistory history =
        state.history(historyKey(data.serial, data.model, reading.target.device), warning);
    return errorLogBefore(history, reading.takenAt);
}

RunOutcome refused(RunOutcome outcome, const QString& why) {
    outcome.messages.append(why);
    outcome.status = ExitStatus::NothingWritten;
    return outcome;
}

RunOutcome undo(const Options& options, StateStore& state) {
    RunOutcome outcome;
    if (!forgetAcceptedWarnings(state, options.acceptSerial))
        return refused(outcome, QStringLiteral("nothing was accepted on %1 (serial %2)")
                                    .arg(options.acceptDevice, options.acceptSerial));
    if (!state.problem().isEmpty())
        return refused(outcome, QStringLiteral("the accepted warnings could not be forgotten: %1")
                                    .arg(state.problem()));
    outcome.report = QStringLiteral("%1 (%2): the accepted warnings are forgotten; they warn "
                                    "again.\n")
                         .arg(options.acceptDevice, options.acceptSerial)
                         .toUtf8();
    outcome.status = ExitStatus::AllRead;
    return outcome;
}

} // namespace

RunOutcome runAccept(const Options& options, const RunContext& context) {
    RunOutcome outcome;
    RunOpening opening;
    if (!openRun(options, notDone, opening, outcome.messages))
        return outcome;
    StateStore& state = *opening.state;
    if (*options.accept == AcceptAction::Undo)
        return undo(options, state);

    QString problem;
    ProcessSmartctlRunner runner(opening.smartctl, options.timeLimit);
    const std::optional<QList<ScanEntry>> scan = scanDrives(runner, problem);
    if (stoppedBySignal(notDone, problem) || !scan)
        return refused(outcome, problem);
    const QList<DriveTarget> drives = orderDrives(*scan, listWholeDisks(options.sysfs),
                                                  rootDiskNames(options.sysfs, options.mountinfo));
    const auto found = std::find_if(drives.begin(), drives.end(), [&](const DriveTarget& t) {
        return t.device == options.acceptDevice;
    });
    if (found == drives.end())
        return refused(outcome, QStringLiteral("no drive %1 on this machine; nothing accepted")
                                    .arg(options.acceptDevice));

    // Read as the report reads it: a sleeping drive is not woken, its last reading counts.
    DriveReader reader(runner, state, context.now, options.sysfs);
    const DriveReading reading = reader.read(*found);
    if (stoppedBySignal(notDone, problem))
        return refused(outcome, problem);
    const SmartData data = parseSmartData(reading.smartctl);
    if (!data.serial.isEmpty() && data.serial != options.acceptSerial)
        return refused(outcome,
                       QStringLiteral("%1 is not the drive the report showed there (serial %2, "
                                      "now %3): nothing accepted")
                           .arg(found->device, options.acceptSerial, data.serial));
    const QString name = driveName(found->device, data);
    const Assessment judged = assessDrive(data, state.highestTemperature(data.serial),
                                          errorsBefore(state, data, reading));
    switch (judged.verdict()) {
    case Verdict::Unknown:
        return refused(outcome,
                       QStringLiteral("%1: nothing accepted: its health is unknown (%2)")
                           .arg(name, reading.failure.isEmpty() ? QStringLiteral("no SMART data")
                                                                : reading.failure));
    case Verdict::Good:
        return refused(
            outcome, QStringLiteral("%1: nothing accepted: the drive shows no warning").arg(name));
    case Verdict::Critical:
        return refused(outcome, QStringLiteral("%1: nothing accepted: a critical finding cannot "
                                               "be accepted, the drive may fail: %2")
                                    .arg(name, judged.description()));
    case Verdict::Warning:
        break;
    }
    // Kept under the serial number: a drive that reports none could not be told from the next
    // drive at its place.
    if (data.serial.isEmpty())
        return refused(outcome, QStringLiteral("%1: nothing accepted: it reports no serial number, "
                                               "which accepted warnings are kept under")
                                    .arg(name));
    if (judged.acceptableValues.isEmpty())
        return refused(outcome, QStringLiteral("%1: nothing accepted: only lasting counts can be "
                                               "accepted, and its warning is a present one: %2")
                                    .arg(name, judged.description()));

    AcceptedWarnings accepted;
    accepted.acceptedAt = context.now;
    accepted.condition = judged.condition.value_or(100);
    accepted.values = judged.acceptableValues;
    accepted.findings = judged.acceptableFindings;
    keepAcceptedWarnings(state, data.serial, accepted);
    if (!state.problem().isEmpty())
        return refused(outcome,
                       QStringLiteral("%1: nothing accepted: %2").arg(name, state.problem()));

    // A warning that is not a count (a drive too hot now) goes on warning: name it.
    const Assessment after = assessDrive(data, state.highestTemperature(data.serial),
                                         errorsBefore(state, data, reading), accepted);
    if (after.verdict() != Verdict::Good)
        outcome.messages.append(
            QStringLiteral("%1: still yellow: %2").arg(name, after.description()));
    outcome.report =
        QStringLiteral("%1: accepted on %2: %3 A rise warns again.\n")
            .arg(name, reportDate(context.now), accepted.findings.join(QLatin1Char(' ')))
            .toUtf8();
    outcome.status = ExitStatus::AllRead;
    return outcome;
}

} // namespace korvane
