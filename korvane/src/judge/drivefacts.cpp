// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/drivefacts.h"

#include "base/units.h"
#include "common/sharedfacts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

bool plausibleTemperature(int t) {
    return t > -40 && t < 150;
}

// A running drive is never at 0 °C or below: drives without a sensor (SCSI disks without SMART
// support, some USB bridges) report 0, and that is no reading.
bool runningTemperature(int t) {
    return t > 0 && plausibleTemperature(t);
}

std::optional<int> attributeTemperature(const SmartData& data, int id) {
    const AtaAttribute* a = data.attribute(id);
    if (!a)
        return std::nullopt;
    // The raw value carries more than the temperature (often the lowest and highest seen in
    // the upper bytes); the current temperature is its low byte.
    const int t = clampedInteger<int>(std::fmod(a->raw, 256.0));
    return runningTemperature(t) ? std::optional<int>(t) : std::nullopt;
}

std::optional<int> maxOf(std::optional<int> a, std::optional<int> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

bool named(const AtaAttribute* a, const char* name) {
    return a && a->name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Vendor attributes that tell the remaining life. The numbers are reused for other things by
// other vendors, so the name decides. Most count it down from 100 in the normalized value; where
// the name gives a percentage, some drives count in the raw value instead (see usedByAttribute).
enum class RawMeaning { None, Remaining, Used };
struct LifeAttribute {
    int id;
    const char* name;
    RawMeaning raw;
};
constexpr LifeAttribute lifeAttributes[] = {
    {177, "Wear_Leveling_Count", RawMeaning::None},     // raw: erase cycles
    {233, "Media_Wearout_Indicator", RawMeaning::None}, // raw: 0
    {231, "SSD_Life_Left", RawMeaning::Remaining},
    {202, "Percent_Lifetime_Remain", RawMeaning::Remaining},
    {245, "Percent_Life_Remaining", RawMeaning::Remaining},
    {202, "Percent_Lifetime_Used", RawMeaning::Used},
};

// Raw and normalized values agree when the raw value counts the same way (both the remaining
// life) or the other way round (used life against a remaining normalized value).
constexpr int lifeAgreement = 2; // percentage points of rounding between the two

std::optional<int> usedByAttribute(const AtaAttribute& a, RawMeaning meaning) {
    const bool normalizedIsPercent = a.value >= 1 && a.value <= 100;
    const bool rawIsPercent = a.raw >= 0 && a.raw <= 100 && meaning != RawMeaning::None;
    const int raw = clampedInteger<int>(a.raw);
    if (normalizedIsPercent && rawIsPercent) {
        const bool agree = std::abs(raw - a.value) <= lifeAgreement ||
                           std::abs(raw + a.value - 100) <= lifeAgreement;
        // A drive that counts in the raw value leaves the normalized value at 100. Once the
        // normalized value has moved, it is the count, and a raw value that disagrees is one the
        // drive does not use (often 0).
        if (!agree && a.value == 100)
            return meaning == RawMeaning::Remaining ? 100 - raw : raw;
    }
    if (normalizedIsPercent)
        return 100 - a.value;
    if (rawIsPercent) // the normalized value says nothing; the name tells what the raw value is
        return meaning == RawMeaning::Remaining ? 100 - raw : raw;
    return std::nullopt;
}

std::optional<int> vendorEnduranceUsed(const SmartData& data) {
    std::optional<int> used;
    for (const LifeAttribute& known : lifeAttributes) {
        const AtaAttribute* a = data.attribute(known.id);
        if (named(a, known.name))
            used = maxOf(used, usedByAttribute(*a, known.raw));
    }
    return used;
}

} // namespace

std::optional<int> highestTemperature(const SmartData& data, std::optional<int> current,
                                      std::optional<int> highestSeen) {
    std::optional<int> highest = maxOf(current, highestSeen);
    // Some SSDs fill the SCT lifetime range with a placeholder: the drive's own limit as the
    // highest and 0 as the lowest. That is no reading.
    const bool sctPlaceholder = data.lifetimeMaxTemperature && data.temperatureLimit &&
                                *data.lifetimeMaxTemperature == *data.temperatureLimit &&
                                data.lifetimeMinTemperature == 0;
    if (data.lifetimeMaxTemperature && !sctPlaceholder &&
        plausibleTemperature(*data.lifetimeMaxTemperature))
        highest = maxOf(highest, data.lifetimeMaxTemperature);
    if (const auto s = data.statistic(QStringLiteral("Highest Temperature"));
        s && plausibleTemperature(clampedInteger<int>(*s)))
        highest = maxOf(highest, clampedInteger<int>(*s));
    if (const AtaAttribute* a = data.attribute(194)) {
        // smartctl spells out what it could decode: "38 (Min/Max 19/48)".
        static const QRegularExpression minMax(QStringLiteral("Min/Max\\s+-?\\d+/(-?\\d+)"));
        const QRegularExpressionMatch m = minMax.match(a->rawText);
        if (m.hasMatch() && plausibleTemperature(m.captured(1).toInt()))
            highest = maxOf(highest, m.captured(1).toInt());
    }
    // A highest of 0 °C or below can only stand where no current temperature was read: the
    // same missing sensor, not a reading.
    if (highest && !runningTemperature(*highest))
        return std::nullopt;
    return highest;
}

std::optional<int> temperatureLimit(const SmartData& data, DriveKind kind) {
    std::optional<int> given = data.temperatureLimit;
    if (!given) {
        const auto s = data.statistic(QStringLiteral("Specified Maximum Operating Temperature"));
        if (s && *s > 0)
            given = clampedInteger<int>(*s);
    }
    // NVMe drives raise critical warning bit 1 themselves when above their own limit.
    if (!given && data.nvme)
        return std::nullopt;
    return shared::temperatureLimit(given, kind == DriveKind::HardDisk);
}

DriveKind driveKind(const SmartData& data) {
    if (data.protocol == QLatin1String("NVMe") || data.nvme)
        return DriveKind::SolidState;
    // Shingled hard disks support TRIM too, so a reported rotation rate wins over it.
    if (data.rotationRate)
        return *data.rotationRate > 0 ? DriveKind::HardDisk : DriveKind::SolidState;
    if (!data.hasSmart)
        return DriveKind::Unknown;
    return data.trim ? DriveKind::SolidState : DriveKind::HardDisk;
}

std::optional<int> currentTemperature(const SmartData& data) {
    if (data.temperature && runningTemperature(*data.temperature))
        return data.temperature;
    if (const auto t = attributeTemperature(data, 194))
        return t;
    return attributeTemperature(data, 190);
}

std::optional<int> usedEndurance(const SmartData& data) {
    std::optional<int> used;
    if (const auto s = data.statistic(QStringLiteral("Percentage Used Endurance Indicator")))
        used = clampedInteger<int>(*s);
    else if (data.nvme && data.nvme->percentageUsed)
        used = data.nvme->percentageUsed;
    else if (data.scsiEnduranceUsed)
        used = data.scsiEnduranceUsed;
    else if (data.smartctlEnduranceUsed)
        used = data.smartctlEnduranceUsed;
    else
        used = vendorEnduranceUsed(data);
    if (used)
        used = std::clamp(*used, 0, 255);
    return used;
}

} // namespace korvane
