// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/nameddrive.h"

#include "discover/blockdevices.h"
#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "run/smartctlsetup.h"
#include "state/acceptedwarningsstore.h"
#include "state/errorlogrise.h"

#include <algorithm>

namespace korvane {

// No value comes back only when scanDrives gives none. A scan that lists no entries still goes on
// to be joined with the disks under options.sysfs, so a caller must tell a failed scan from an
// empty list.
std::optional<QList<DriveTarget>> reportedDrives(const SmartctlRunner& runner,
                                                 const Options& options, QString& problem) {
    const std::optional<QList<ScanEntry>> scan = scanDrives(runner, problem);
    if (!scan)
        return std::nullopt;
    return orderDrives(*scan, listWholeDisks(options.sysfs),
                       rootDiskNames(options.sysfs, options.mountinfo));
}

// The name is compared as text, so another path to the same disk, such as a link, does not match.
std::optional<DriveTarget> namedDrive(const QList<DriveTarget>& drives, const QString& device) {
    const auto found = std::find_if(drives.begin(), drives.end(),
                                    [&](const DriveTarget& t) { return t.device == device; });
    if (found == drives.end())
        return std::nullopt;
    return *found;
}

QString noSuchDrive(const QString& device, const QString& notDone) {
    return QStringLiteral("no drive %1 on this machine; %2").arg(printable(device), notDone);
}

QString notTheDriveShown(const QString& device, const QString& shown, const QString& now,
                         const QString& notDone) {
    // An empty `now` against a serial that was shown counts as a mismatch, and the message then
    // gives it as "none".
    if (shown.isEmpty() || now == shown)
        return {};
    return QStringLiteral("%1 is not the drive the report showed there (serial %2, now %3): %4")
        .arg(printable(device), printable(shown),
             now.isEmpty() ? QStringLiteral("none") : printable(now), notDone);
}

QString driveName(const QString& device, const SmartData& data) {
    QStringList about;
    if (!data.model.isEmpty())
        about << data.model;
    if (!data.serial.isEmpty())
        about << data.serial;
    return about.isEmpty() ? device
                           : QStringLiteral("%1 (%2)").arg(device, about.join(QLatin1String(", ")));
}

QString historyKeyOf(const JudgedDrive& drive) {
    return historyKey(drive.data.serial, drive.data.model, drive.reading.target.device);
}

namespace {
// The room a history takes, not its points alone: a list grown by a point holds room for many
// more, up to as many again.
qsizetype heldBytes(const DriveHistory& history) {
    return history.points().capacity() * qsizetype(sizeof(HistoryPoint));
}
} // namespace

// The key must not be held already: insert would replace the entry while its bytes stayed counted.
// Callers therefore take a history before they keep it again. On false the history has not been
// moved from.
bool ReadHistories::keep(const QString& key, DriveHistory&& history) {
    const qsizetype bytes = heldBytes(history);
    // The limit itself still fits: with 3,000,000 of the 3,145,728 bytes in use, a history of
    // 145,728 is kept and one a byte larger is not.
    if (bytes_ + bytes > mostBytes)
        return false;
    bytes_ += bytes;
    kept_.insert(key, std::move(history));
    return true;
}

std::optional<DriveHistory> ReadHistories::take(const QString& key) {
    const auto found = kept_.find(key);
    if (found == kept_.end())
        return std::nullopt;
    DriveHistory history = std::move(*found);
    // Measured on the history moved out, because the entry left in the hash has given its points
    // up.
    bytes_ -= heldBytes(history);
    kept_.erase(found);
    return history;
}

// The accepted warnings are read once, here; a change to them in the state later does not reach
// this judge.
ReadingJudge::ReadingJudge(StateStore& state, ReadHistories& histories)
    : state_(state), histories_(histories), accepted_(acceptedWarningsByDrive(state)) {}

JudgedDrive ReadingJudge::judge(const DriveReading& reading) {
    SmartData data = parseSmartData(reading.smartctl);
    // A drive without a serial gets no accepted warnings, so that it can't pick up an entry filed
    // under an empty one.
    const auto accepted =
        data.serial.isEmpty() ? accepted_.constEnd() : accepted_.constFind(data.serial);
    return judged(reading, std::move(data),
                  accepted == accepted_.constEnd() ? std::nullopt
                                                   : std::optional<AcceptedWarnings>(*accepted));
}

JudgedDrive ReadingJudge::judge(const DriveReading& reading,
                                const std::optional<AcceptedWarnings>& accepted) {
    return judged(reading, parseSmartData(reading.smartctl), accepted);
}

JudgedDrive ReadingJudge::judged(const DriveReading& reading, SmartData data,
                                 const std::optional<AcceptedWarnings>& accepted) {
    JudgedDrive drive{reading, std::move(data), {}};
    // Only a drive that keeps an error log needs its history read here.
    std::optional<ErrorLogBefore> errorsBefore;
    if (drive.data.selfTests.errorLogCount) {
        const QString key = historyKeyOf(drive);
        std::optional<DriveHistory> history = histories_.take(key);
        if (!history) {
            QString warning;
            history = state_.history(key, warning);
            if (!warning.isEmpty())
                historyWarnings_.append(warning);
        }
        // This has to come before keep, which may move the history away.
        errorsBefore = errorLogBefore(*history, reading.takenAt);
        // When there is no room the history is simply dropped, and whoever needs it next finds
        // nothing to take and reads it from the state again.
        histories_.keep(key, std::move(*history));
    }
    // judgeDrives notes this reading's temperature only after judging, so the highest one passed
    // here comes from earlier readings.
    drive.assessment = assessDrive(drive.data, state_.highestTemperature(drive.data.serial),
                                   errorsBefore, accepted);
    return drive;
}

} // namespace korvane
