// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/smartdata.h"

#include <optional>

namespace korvane {

// The counters of bad sectors and failed commands, from attributes or device statistics. A raw
// value that is not a count (several counters packed into it, or a count the drive's other
// sector counters contradict) counts as 0.
struct SectorCounts {
    double reallocated = 0;   // 5; on solid-state drives: retired blocks
    double events = 0;        // 196
    double pending = 0;       // 197
    double offline = 0;       // 198
    double uncorrectable = 0; // 187
    double timeouts = 0;      // 188, low 16 bits
    double crc = 0;           // 199
    double spinRetries = 0;   // 10
};

SectorCounts sectorCounts(const SmartData& data);

// Percent of its spare blocks a solid-state drive still has, from what it reports of its spare.
std::optional<int> spareLeft(const SmartData& data, double retiredBlocks);

} // namespace korvane
