// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/smartdata.h"

#include <optional>

namespace korvane {

// What a drive's SMART data says once smartctl's many sources are weighed; no judgement yet.

enum class DriveKind { SolidState, HardDisk, Unknown };

// The kind is known from the protocol or a reported rotation rate even when the drive gives no
// health data; the TRIM guess needs SMART data.
DriveKind driveKind(const SmartData& data);

std::optional<int> currentTemperature(const SmartData& data);

// The highest of what the drive kept and of what Korvane itself has seen on it.
std::optional<int> highestTemperature(const SmartData& data, std::optional<int> current,
                                      std::optional<int> highestSeen);

// The drive's highest operating temperature; NVMe drives that name none warn by themselves.
std::optional<int> temperatureLimit(const SmartData& data, DriveKind kind);

// Percent of the rated write endurance used.
std::optional<int> usedEndurance(const SmartData& data);

} // namespace korvane
