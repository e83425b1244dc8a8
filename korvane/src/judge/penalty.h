// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace korvane {

// The points a count of bad events costs: nothing for none, `first` for the first, `perDoubling`
// more each time the count doubles, never more than `cap`. The first bad sector matters most;
// the thousandth says little more than the hundredth.
struct PenaltyCurve {
    int first;
    int perDoubling;
    int cap;
};

int penaltyFor(double count, PenaltyCurve curve);

} // namespace korvane
