// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "read/drivereader.h"

#include "judge/drivefacts.h"
#include "judge/smartdata.h"
#include "read/smartctlarguments.h"
#include "read/smartctlrunner.h"
#include "read/smartctlstatus.h"
#include "state/drivereading.h"
#include "state/startedselftests.h"
#include "state/statestore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

#include <algorithm>
#include <thread>

namespace korvane {

namespace {

// A hard disk nobody has used since its last reading: the kernel counts every read and write
// the disk serves, but not SMART queries, so unchanged counters mean it may be on its way to
// spinning down. Solid-state drives have nothing to spin down and are read as usual, and so is
// a disk that was testing itself at its last reading, whoever started the test: it is busy, not
// idle (its test serves no reads the kernel counts), and only a new reading shows the result.
bool idleSince(const DriveReading& earlier, const std::optional<IoCounters>& io, qint64 now) {
    const qint64 age = now - earlier.takenAt;
    if (!io || !earlier.io || *earlier.io != *io || age < 0 ||
        age >= std::chrono::seconds(idleReuseLimit).count())
        return false;
    const SmartData data = parseSmartData(earlier.smartctl);
    return driveKind(data) == DriveKind::HardDisk && !data.selfTests.running;
}

} // namespace

DriveReader::DriveReader(const SmartctlRunner& runner, StateStore& state, qint64 now, QString sysfs)
    : runner_(runner), state_(state), now_(now), sysfs_(std::move(sysfs)),
      workingSlots_(std::max(1, int(std::thread::hardware_concurrency()))) {}

SmartctlResult DriveReader::callAway(const QStringList& arguments) {
    workingSlots_.release();
    SmartctlResult result = runner_.run(arguments);
    workingSlots_.acquire();
    return result;
}

std::optional<DriveReading> DriveReader::earlierReading(const DriveTarget& target) const {
    // Another drive may sit at this name now: a reading counts only for the same drive.
    std::optional<DriveReading> earlier = state_.driveReading(target);
    if (earlier && earlier->target.identity != target.identity)
        earlier.reset();
    return earlier;
}

DriveReading DriveReader::read(const DriveTarget& target) {
    workingSlots_.acquire();
    const auto releaseSlot = qScopeGuard([this] { workingSlots_.release(); });
    DriveReading reading;
    reading.target = target;
    reading.takenAt = now_;
    reading.io = ioCounters(sysfs_, target.blockName);

    std::optional<DriveReading> earlier = earlierReading(target);
    // A drive asked to test itself serves no reads the kernel counts; it is read however idle
    // it looks until a reading from after the test's expected end shows the result.
    const std::optional<StartedSelfTest> test = startedSelfTest(state_, target);
    const bool testSinceEarlier = earlier && test && test->expectedEnd > earlier->takenAt;
    if (earlier && !testSinceEarlier && idleSince(*earlier, reading.io, now_)) {
        reading.smartctl = earlier->smartctl;
        reading.takenAt = earlier->takenAt;
        reading.io = earlier->io;
        reading.idle = true;
        return reading;
    }
    // Not held while the drive is asked: hundreds of calls are under way at once, and only a
    // drive that sleeps or gives nothing needs it again, loaded again then.
    const bool readBefore = earlier.has_value();
    earlier.reset();

    const QStringList arguments =
        QStringList{QStringLiteral("-x"), QStringLiteral("--json=c")} + typeArguments(target);
    SmartctlResult result = callAway(arguments + notWakingArguments() + QStringList{target.device});

    if (result.outcome == SmartctlResult::Outcome::Finished &&
        result.exitStatus == StandbyExitStatus) {
        if (readBefore)
            earlier = earlierReading(target);
        if (earlier) {
            reading.smartctl = earlier->smartctl;
            reading.takenAt = earlier->takenAt;
            reading.asleep = true;
            return reading;
        }
        // Never read before (or another drive sits at this name now): wake it this once, so
        // that there is a reading to fall back on from now on.
        result = callAway(arguments + QStringList{target.device});
    }

    // A drive read before that gives nothing now keeps the name it was read under, so that the
    // reports and the window know it for the same drive, one that stopped answering.
    const auto unread = [&](const QString& why) {
        reading.failure = why;
        if (readBefore && !earlier)
            earlier = earlierReading(target);
        if (earlier) {
            const QString model = parseSmartData(earlier->smartctl).model;
            if (!model.isEmpty())
                reading.target.model = model;
        }
        return reading;
    };
    if (result.outcome != SmartctlResult::Outcome::Finished)
        return unread(result.error);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(result.output, &parseError);
    if (!document.isObject())
        return unread(
            QStringLiteral("smartctl's answer is not JSON (%1)").arg(parseError.errorString()));
    reading.smartctl = keptSmartctlSections(document.object());
    if (test)
        noteTestKind(reading.smartctl, *test, now_);
    if (!hasHealthData(reading.smartctl)) {
        const QString error = smartctlErrors(document.object()).value(0);
        return unread(error.isEmpty() ? QStringLiteral("smartctl found no SMART data")
                                      : QStringLiteral("smartctl: %1").arg(error));
    }
    state_.saveDriveReading(reading);
    return reading;
}

std::optional<QList<DriveReading>> recentReadings(const StateStore& state, qint64 now) {
    std::optional<StoredRun> run = state.lastRun();
    if (!run)
        return std::nullopt;
    const qint64 age = now - run->time;
    if (age < 0 || age >= reuseWindow.count())
        return std::nullopt;
    return std::move(run->readings);
}

} // namespace korvane
