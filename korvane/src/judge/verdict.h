// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Korvane's verdict on one drive. The report's colour, the word people read and the metric are
// all derived from it in one table that the window reads the colour back by.
#include "common/sharedverdict.h"

namespace korvane {

using shared::Verdict;
using shared::verdictCapitalised;
using shared::verdictColour;
using shared::verdictMetric;
using shared::verdictMetricMeaning;
using shared::verdictOfColour;
using shared::verdictWord;

} // namespace korvane
