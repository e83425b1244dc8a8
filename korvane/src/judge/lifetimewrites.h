// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/smartdata.h"

#include <optional>

namespace korvane {

// Lifetime writes in bytes, only when the figure can be believed.
std::optional<double> lifetimeWrites(const SmartData& data);

} // namespace korvane
