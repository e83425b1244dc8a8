// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/penalty.h"

#include <algorithm>
#include <cmath>

namespace korvane {

int penaltyFor(double count, PenaltyCurve curve) {
    if (!(count >= 1))
        return 0;
    const double points = curve.first + curve.perDoubling * std::log2(count);
    return std::min(curve.cap, int(std::lround(points)));
}

} // namespace korvane
