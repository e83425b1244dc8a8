// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/units.h"
#include "judge/acceptedwarnings.h"
#include "judge/drivefacts.h"
#include "judge/smartdata.h"
#include "judge/verdict.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// What to do, from least to most urgent; a drive gets the most urgent advice of its findings.
enum class Advice { None, CheckPower, CheckCable, Cooling, PlanReplacement, Watch, ReplaceNow };

// The judgement of one drive. Health and performance are empty for a drive without SMART data.
struct Assessment {
    DriveKind kind = DriveKind::Unknown;
    std::optional<int> health;    // the condition, capped by the endurance left
    std::optional<int> condition; // health without wear: what the colour and advice follow
    std::optional<int> performance;
    std::optional<int> currentTemperature;
    std::optional<int> highestTemperature;
    std::optional<int> usedEndurance;
    std::optional<double> bytesWritten;
    std::optional<Lifetime> remaining;
    bool critical = false;
    bool warning = false;
    QStringList findings; // one sentence each, in plain words and numbers
    Advice advice = Advice::None;
    // The warnings a user may accept (Korvane -accept): each counted value by its key
    // ("reallocated", "pending", "error-log", "threshold-past-190", …), and their findings as
    // judged without any acceptance. Temperature and critical findings are never among them.
    QMap<QString, double> acceptableValues;
    QStringList acceptableFindings;
    // The acceptance this drive was judged against, and whether a value rose past it.
    std::optional<AcceptedWarnings> accepted;
    bool worseSinceAccepted = false;

    Verdict verdict() const;     // Unknown without health
    QString description() const; // "No problems found." when nothing was found
    QString tip() const;
};

// The count of the drive's error log at an earlier reading, from Korvane's history: what a rise
// is measured from.
struct ErrorLogBefore {
    double count = 0;
    qint64 time = 0; // of that reading, seconds since the epoch
};

// highestSeen: the highest temperature Korvane itself has seen on this drive, since NVMe
// drives keep no lifetime maximum. errorsBefore: see errorlogrise.h. accepted: the warnings the
// user accepted on this drive, which do not make it yellow while their values hold.
Assessment assessDrive(const SmartData& data, std::optional<int> highestSeen,
                       std::optional<ErrorLogBefore> errorsBefore = std::nullopt,
                       const std::optional<AcceptedWarnings>& accepted = std::nullopt);

} // namespace korvane
