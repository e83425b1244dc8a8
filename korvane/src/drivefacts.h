#pragma once

#include "smartdata.h"

#include <optional>

// What a drive's SMART data says once smartctl's many sources are weighed; no judgement yet.

enum class DriveKind { SolidState, HardDisk, Unknown };

DriveKind driveKind(const SmartData& data);

std::optional<int> currentTemperature(const SmartData& data);

// The highest of what the drive kept and of what Korvane itself has seen on it.
std::optional<int> highestTemperature(const SmartData& data, std::optional<int> current,
                                      std::optional<int> highestSeen);

// The drive's highest operating temperature; NVMe drives that name none warn by themselves.
std::optional<int> temperatureLimit(const SmartData& data, DriveKind kind);

// Percent of the rated write endurance used.
std::optional<int> usedEndurance(const SmartData& data);

std::optional<double> lifetimeWrites(const SmartData& data);

// The count an attribute's raw value holds, without the upper bytes some vendors fill with
// other data (mask: the largest count the raw value can hold).
double attributeCount(const AtaAttribute* attribute, double mask = 4294967295.0);

// An attribute's count, or the device statistic that counts the same when the attribute is
// missing.
double attributeOrStatistic(const SmartData& data, int id, const char* statisticName);
