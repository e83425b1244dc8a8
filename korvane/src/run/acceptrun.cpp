// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/acceptrun.h"

#include "base/termination.h"
#include "base/units.h"
#include "discover/blockdevices.h"
#include "discover/discovery.h"
#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "read/drivereader.h"
#include "read/smartctlrunner.h"
#include "run/nameddrive.h"
#include "run/runopening.h"
#include "state/acceptedwarningsstore.h"
#include "state/statestore.h"

namespace korvane {

namespace {

const QString notDone = QStringLiteral("nothing accepted");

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
    outcome.status = ExitStatus::Done;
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
    const std::optional<QList<DriveTarget>> drives = reportedDrives(runner, options, problem);
    if (stoppedBySignal(notDone, problem) || !drives)
        return refused(outcome, problem);
    const std::optional<DriveTarget> found = namedDrive(*drives, options.acceptDevice);
    if (!found)
        return refused(outcome, noSuchDrive(options.acceptDevice, notDone));

    // Read and judged as the report reads and judges it: a sleeping drive is not woken, its last
    // reading counts, and the warnings accepted on it already count as they do in the report.
    DriveReader reader(runner, state, context.now, options.sysfs);
    const DriveReading reading = reader.read(*found);
    if (stoppedBySignal(notDone, problem))
        return refused(outcome, problem);
    ReadHistories histories; // a damaged history is set aside by the next report run, which says so
    ReadingJudge judge(state, histories);
    const JudgedDrive judged = judge.judge(reading);
    const SmartData& data = judged.data;
    const Assessment& assessment = judged.assessment;
    // The warnings are kept under the serial number: a drive that reports another one, or none
    // (which could not be told from the next drive at its place), is not the drive the user saw.
    if (reading.failure.isEmpty())
        if (const QString swapped =
                notTheDriveShown(found->device, options.acceptSerial, data.serial, notDone);
            !swapped.isEmpty())
            return refused(outcome, swapped);
    const QString name = driveName(found->device, data);
    switch (assessment.verdict()) {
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
                                    .arg(name, assessment.description()));
    case Verdict::Warning:
        break;
    }
    if (assessment.acceptableValues.isEmpty())
        return refused(outcome, QStringLiteral("%1: nothing accepted: only lasting counts can be "
                                               "accepted, and its warning is a present one: %2")
                                    .arg(name, assessment.description()));

    AcceptedWarnings accepted;
    accepted.acceptedAt = context.now;
    accepted.condition = assessment.condition.value_or(100);
    accepted.values = assessment.acceptableValues;
    accepted.findings = assessment.acceptableFindings;
    keepAcceptedWarnings(state, data.serial, accepted);
    if (!state.problem().isEmpty())
        return refused(outcome,
                       QStringLiteral("%1: nothing accepted: %2").arg(name, state.problem()));

    // A warning that is not a count (a drive too hot now) goes on warning: name it.
    const Assessment after = judge.judge(reading, accepted).assessment;
    if (after.verdict() != Verdict::Good)
        outcome.messages.append(
            QStringLiteral("%1: still yellow: %2").arg(name, after.description()));
    outcome.report =
        QStringLiteral("%1: accepted on %2: %3 A rise warns again.\n")
            .arg(name, reportDate(context.now), accepted.findings.join(QLatin1Char(' ')))
            .toUtf8();
    outcome.status = ExitStatus::Done;
    return outcome;
}

} // namespace korvane
