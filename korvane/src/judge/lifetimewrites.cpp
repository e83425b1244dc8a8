// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/lifetimewrites.h"

#include <algorithm>

namespace korvane {

namespace {

// A counter of written data in the unit its name gives; 0 when the name gives none.
double unitOfName(const QString& name, int sectorSize) {
    if (name.contains(QLatin1String("NAND"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String("Flash"), Qt::CaseInsensitive))
        return 0; // the flash's own writes, amplified; not what the host wrote
    if (name.contains(QLatin1String("32MiB"), Qt::CaseInsensitive))
        return 32.0 * 1024 * 1024;
    if (name.contains(QLatin1String("GiB"), Qt::CaseInsensitive))
        return 1024.0 * 1024 * 1024;
    if (name.contains(QLatin1String("MiB"), Qt::CaseInsensitive))
        return 1024.0 * 1024;
    if (name.endsWith(QLatin1String("_GB"), Qt::CaseInsensitive))
        return 1e9;
    if (name.contains(QLatin1String("LBA"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String("Sector"), Qt::CaseInsensitive))
        return sectorSize;
    return 0;
}

// Bounds for a believable figure, with the reasons in docs/health-model.md.
constexpr double fastestHostBytesPerSecond = 16e9; // faster than any drive link in use
constexpr double sataBytesPerSecond = 600e6;       // SATA 6 Gb/s after 8b/10b coding
constexpr double settledHours = 1000;
constexpr double leastShareOfCapacity = 1.0 / 1000;

bool believableWrites(const SmartData& data, double bytes) {
    if (!data.powerOnHours)
        return true;
    const double hours = std::max(*data.powerOnHours, 1.0);
    const double fastest =
        data.protocol == QLatin1String("ATA") ? sataBytesPerSecond : fastestHostBytesPerSecond;
    if (bytes > hours * 3600 * fastest)
        return false;
    if (hours >= settledHours && data.capacityBytes &&
        bytes < *data.capacityBytes * leastShareOfCapacity)
        return false;
    return true;
}

// Attribute counters of host writes. A name that states a unit is preferred to one that says
// LBAs: "Total_LBAs_Written" is also the name smartctl gives attribute 241 on drives its
// database does not know, whatever the unit.
std::optional<double> attributeWrites(const SmartData& data) {
    std::optional<double> byLbaName;
    for (int id : {241, 246, 225, 233}) {
        const AtaAttribute* a = data.attribute(id);
        if (!a || a->raw <= 0)
            continue;
        const double unit = unitOfName(a->name, data.logicalSectorSize);
        if (unit <= 0 || !believableWrites(data, a->raw * unit))
            continue;
        if (unit != data.logicalSectorSize)
            return a->raw * unit;
        if (!byLbaName)
            byLbaName = a->raw * unit;
    }
    return byLbaName;
}

} // namespace

std::optional<double> lifetimeWrites(const SmartData& data) {
    // Counters whose unit a standard defines.
    if (data.nvme && data.nvme->dataUnitsWritten)
        return *data.nvme->dataUnitsWritten * 512000.0; // units of 1000 sectors of 512 bytes
    if (const auto s = data.statistic(QStringLiteral("Logical Sectors Written")))
        return *s * data.logicalSectorSize;
    if (data.scsiGigabytesWritten)
        return *data.scsiGigabytesWritten * 1e9;
    return attributeWrites(data);
}

} // namespace korvane
