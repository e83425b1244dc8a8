#pragma once

#include "drivefacts.h"
#include "smartdata.h"
#include "units.h"
#include "verdict.h"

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

    Verdict verdict() const;     // Unknown without health
    QString description() const; // "No problems found." when nothing was found
    QString tip() const;
};

// highestSeen: the highest temperature Korvane itself has seen on this drive, since NVMe
// drives keep no lifetime maximum.
Assessment assessDrive(const SmartData& data, std::optional<int> highestSeen);

} // namespace korvane
