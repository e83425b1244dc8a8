// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "discover/discovery.h"
#include "judge/acceptedwarnings.h"
#include "judge/smartdata.h"
#include "read/smartctlrunner.h"
#include "run/commandline.h"
#include "state/drivehistory.h"
#include "state/drivereading.h"
#include "state/statestore.h"
#include "write/judgeddrive.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// How every run finds a drive the report named, checks that it is still that drive, and judges
// its reading: the report run, -selftest and -accept alike, so that what a command does to a
// drive follows from the same verdict the report showed.

// The machine's drives in the report's order: smartctl's scan with the kernel's whole disks, the
// root file system's disk first. Nothing, with the reason in problem, when smartctl's scan fails.
std::optional<QList<DriveTarget>> reportedDrives(const SmartctlRunner& runner,
                                                 const Options& options, QString& problem);

// The drive the report names `device` ("/dev/sda"); nothing when the machine has none.
std::optional<DriveTarget> namedDrive(const QList<DriveTarget>& drives, const QString& device);

// "no drive /dev/sdz on this machine; nothing accepted", notDone ending it.
QString noSuchDrive(const QString& device, const QString& notDone);

// Why a drive is not the one the user saw: it reports another serial number (or none) than
// `shown`, the one the report showed, so it was swapped since. Empty when it is that drive, or
// when no serial was given to check. notDone ends the line: "nothing accepted".
QString notTheDriveShown(const QString& device, const QString& shown, const QString& now,
                         const QString& notDone);

// The drive as each line about it begins: "/dev/sda (Ferrum HD2000, FHD2K00A1)"; the device
// alone when it names neither model nor serial.
QString driveName(const QString& device, const SmartData& data);

// The histories read while judging or added to, by key, so that adding the new readings and the
// HTML report's charts read none twice, as long as the room they take (a history's list as
// allocated, grown room and all) fits in a few megabytes: every history of a desktop or a small
// server, while a machine of hundreds of drives keeps a few and reads the others again, one at a
// time. A long history is the largest thing a run reads, and a run should not hold hundreds of
// them at once.
class ReadHistories {
public:
    static constexpr qsizetype mostBytes = 3 * 1024 * 1024;

    // Keeps the history while there is room; false when there is none.
    bool keep(const QString& key, DriveHistory&& history);
    // Hands a kept history over: it is no longer kept here.
    std::optional<DriveHistory> take(const QString& key);

private:
    QHash<QString, DriveHistory> kept_;
    qsizetype bytes_ = 0;
};

// The key of a judged drive's history file.
QString historyKeyOf(const JudgedDrive& drive);

// Judges readings as the report does: against the highest temperature Korvane has seen on the
// drive, the error log's count in its history (what a rise is measured from) and the warnings
// the user accepted on it. The histories it reads stay in `histories` for the rest of the run;
// a damaged one gives a warning (historyWarnings()), once.
class ReadingJudge {
public:
    ReadingJudge(StateStore& state, ReadHistories& histories);

    // With the warnings accepted on the drive as they are kept.
    JudgedDrive judge(const DriveReading& reading);
    // With these accepted warnings instead: what a new acceptance leaves of the verdict.
    JudgedDrive judge(const DriveReading& reading, const std::optional<AcceptedWarnings>& accepted);

    const QStringList& historyWarnings() const { return historyWarnings_; }

private:
    JudgedDrive judged(const DriveReading& reading, SmartData data,
                       const std::optional<AcceptedWarnings>& accepted);

    StateStore& state_;
    ReadHistories& histories_;
    QHash<QString, AcceptedWarnings> accepted_;
    QStringList historyWarnings_;
};

} // namespace korvane
