// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/selftestrun.h"

#include "base/termination.h"
#include "base/units.h"
#include "common/selftestcontract.h"
#include "common/sharedfacts.h"
#include "discover/blockdevices.h"
#include "discover/discovery.h"
#include "judge/selftestlog.h"
#include "judge/smartdata.h"
#include "read/smartctlarguments.h"
#include "read/smartctlrunner.h"
#include "read/smartctlstatus.h"
#include "run/nameddrive.h"
#include "run/runopening.h"
#include "common/selftestcontract.h"
#include "common/sharedfacts.h"
#include "run/smartctlsetup.h"
#include "state/startedselftests.h"
#include "state/statestore.h"
#include "write/drivereport.h"

#include <QJsonDocument>

namespace korvane {

namespace {

// The drive's answer to "-i -c", when it is awake.
struct DriveAnswer {
    bool asleep = false;
    QString failure; // why it gave none
    QJsonObject json;
};

DriveAnswer askDrive(const SmartctlRunner& runner, const DriveTarget& target) {
    DriveAnswer answer;
    const SmartctlResult result = runner.run(
        QStringList{QStringLiteral("--json=c"), QStringLiteral("-i"), QStringLiteral("-c")} +
        typeArguments(target) + notWakingArguments() + QStringList{target.device});
    if (result.outcome != SmartctlResult::Outcome::Finished) {
        answer.failure = result.error;
        return answer;
    }
    if (result.exitStatus == StandbyExitStatus) {
        answer.asleep = true;
        return answer;
    }
    answer.json = QJsonDocument::fromJson(result.output).object();
    if (answer.json.isEmpty())
        answer.failure = QStringLiteral("smartctl's answer is not JSON");
    else if (SmartctlStatus(result.exitStatus) &
             (SmartctlBit::CommandLine | SmartctlBit::DeviceOpen))
        answer.failure = smartctlErrors(answer.json).value(0, QStringLiteral("it cannot be read"));
    return answer;
}

// Why a drive cannot be asked to test itself; empty when it can.
QString unsupportedReason(const DriveTarget& target, const QJsonObject& json,
                          const DriveSelfTests& tests) {
    if (tests.supported)
        return {};
    const QString protocol =
        json.value(QLatin1String("device")).toObject().value(QLatin1String("protocol")).toString();
    if (protocol == QLatin1String("NVMe"))
        return QStringLiteral("this smartctl cannot start an NVMe drive's self-test");
    if (target.usb && !hasHealthData(json))
        return QStringLiteral("it gives no SMART data (a USB stick or a USB bridge)");
    return QStringLiteral("it does not support self-tests");
}

// What a run a signal ends leaves undone.
const QString notDone = QStringLiteral("no self-test started");
// What a drive not found, or swapped, leaves undone.
const QString noTestStarted = QStringLiteral("no test started");

// True, with the reason in problem, once Korvane has been asked to end. Asked only until the
// first test starts: from then on each drive's line says what was started and what was not.
bool askedToEndBeforeAnyTest(QString& problem) {
    return stoppedBySignal(notDone, problem);
}

struct Plan {
    DriveTarget target;
    bool named = false; // the user named it, rather than "every drive"
    DriveAnswer answer;
};

} // namespace

RunOutcome runSelfTests(const Options& options, const RunContext& context) {
    RunOutcome outcome;
    QString problem;
    // The state lock, as every run takes it: a report run never reads a drive's state halfway
    // through this run's record of the tests it started.
    RunOpening opening;
    if (!openRun(options, notDone, opening, outcome.messages))
        return outcome;
    StateStore& state = *opening.state;

    ProcessSmartctlRunner runner(opening.smartctl, options.timeLimit);
    const std::optional<QList<DriveTarget>> drives = reportedDrives(runner, options, problem);
    if (askedToEndBeforeAnyTest(problem) || !drives) {
        outcome.messages.append(problem);
        return outcome;
    }
    QList<Plan> plans;
    // The drives the user named: each device path and the serial number the report showed, if
    // given.
    QList<shared::DriveArgument> named;
    for (const QString& argument : options.selfTestDrives)
        named.append(shared::parseDriveArgument(argument));
    if (named.isEmpty()) {
        for (const DriveTarget& target : *drives)
            plans.append({target, false, {}});
    }
    for (const shared::DriveArgument& name : named) {
        const std::optional<DriveTarget> found = namedDrive(*drives, name.device);
        if (!found) {
            outcome.messages.append(noSuchDrive(name.device, noTestStarted));
            return outcome;
        }
        plans.append({*found, true, {}});
    }

    // Every drive is asked before any test starts: a swapped drive stops the whole request.
    for (qsizetype i = 0; i < plans.size(); ++i) {
        Plan& plan = plans[i];
        plan.answer = askDrive(runner, plan.target);
        const QString expected = plan.named ? named.at(i).serial.value_or(QString()) : QString();
        if (expected.isEmpty() || plan.answer.asleep || !plan.answer.failure.isEmpty())
            continue;
        if (const QString swapped =
                notTheDriveShown(plan.target.device, expected,
                                 parseSmartData(plan.answer.json).serial, noTestStarted);
            !swapped.isEmpty()) {
            outcome.messages.append(swapped);
            return outcome;
        }
    }
    // A signal while the drives were asked left some unanswered: the whole request stops, as it
    // does for a swapped drive.
    if (askedToEndBeforeAnyTest(problem)) {
        outcome.messages.append(problem);
        return outcome;
    }

    const SelfTestKind kind = *options.selfTest;
    const QString kindWord = selfTestKindWord(kind);
    QStringList lines;
    bool everyNamedTesting = true;
    for (const Plan& plan : plans) {
        const DriveTarget& target = plan.target;
        const QString name = plan.answer.json.isEmpty()
                                 ? target.device
                                 : driveName(target.device, parseSmartData(plan.answer.json));
        // Why not goes to standard error, where the window reads the first line of a failure.
        auto skip = [&](const QString& why) {
            outcome.messages.append(QStringLiteral("%1: no test started: %2.").arg(name, why));
            if (plan.named)
                everyNamedTesting = false;
        };
        if (plan.answer.asleep) {
            skip(QStringLiteral("it sleeps, and is not woken"));
            continue;
        }
        if (!plan.answer.failure.isEmpty()) {
            skip(plan.answer.failure);
            continue;
        }
        const DriveSelfTests tests = parseSelfTests(plan.answer.json);
        if (const QString why = unsupportedReason(target, plan.answer.json, tests);
            !why.isEmpty()) {
            skip(why);
            continue;
        }
        if (tests.running) {
            lines.append(
                QStringLiteral("%1: left alone: it is testing itself already%2.")
                    .arg(name, tests.percentLeft
                                   ? QStringLiteral(" (about %1 % left)").arg(*tests.percentLeft)
                                   : QString()));
            continue;
        }
        const SmartctlResult result =
            runner.run(QStringList{QStringLiteral("--json=c"), QStringLiteral("-t"),
                                   kind == SelfTestKind::Long ? QStringLiteral("long")
                                                              : QStringLiteral("short")} +
                       typeArguments(target) + notWakingArguments() + QStringList{target.device});
        if (result.outcome != SmartctlResult::Outcome::Finished) {
            skip(result.error);
            continue;
        }
        if (result.exitStatus == StandbyExitStatus) {
            skip(QStringLiteral("it fell asleep, and is not woken"));
            continue;
        }
        if (SmartctlStatus(result.exitStatus) &
            (SmartctlBit::CommandLine | SmartctlBit::DeviceOpen | SmartctlBit::CommandFailed)) {
            const QString error =
                smartctlErrors(QJsonDocument::fromJson(result.output).object()).value(0);
            skip(error.isEmpty() ? QStringLiteral("the drive refused it") : error);
            continue;
        }
        const std::optional<int> minutes =
            kind == SelfTestKind::Long ? tests.extendedMinutes : tests.shortMinutes;
        StartedSelfTest started;
        started.identity = target.identity;
        started.kind = kind;
        started.startedAt = context.now;
        started.expectedEnd =
            context.now +
            qint64(shared::expectedTestMinutes(minutes, kind == SelfTestKind::Long)) * 60;
        noteStartedSelfTest(state, target, started);
        lines.append(
            minutes ? QStringLiteral("%1: %2 self-test started; it should end at about %3 (in %4).")
                          .arg(name, kindWord, reportTime(started.expectedEnd),
                               countText(*minutes, "minute", "minutes"))
                    : QStringLiteral("%1: %2 self-test started; the drive does not say how long "
                                     "it takes.")
                          .arg(name, kindWord));
    }
    if (plans.isEmpty())
        outcome.messages.append(QStringLiteral("no drives found"));
    if (!lines.isEmpty())
        outcome.report = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    outcome.status =
        everyNamedTesting && !plans.isEmpty() ? ExitStatus::Done : ExitStatus::PartlyDone;
    return outcome;
}

} // namespace korvane
