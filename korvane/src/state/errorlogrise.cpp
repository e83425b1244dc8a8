// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/errorlogrise.h"

#include <algorithm>

namespace korvane {

std::optional<ErrorLogBefore> errorLogBefore(const DriveHistory& history, qint64 readingTime) {
    constexpr size_t errorLog = size_t(FailureCounter::ErrorLog);
    const auto counted = [&](const HistoryPoint& point) {
        return point.counters[errorLog] && point.time < readingTime;
    };
    const auto countAt = [](const HistoryPoint& point) {
        return ErrorLogBefore{*point.counters[errorLog], point.time};
    };
    // Points are oldest first, and a long history holds thousands: the week's start is found by
    // halving, and the newest count at or before it is looked for from there backwards.
    const QList<HistoryPoint>& points = history.points();
    const auto weekOld =
        std::upper_bound(points.begin(), points.end(), readingTime - errorRiseShownFor,
                         [](qint64 time, const HistoryPoint& point) { return time < point.time; });
    for (auto it = weekOld; it != points.begin();) {
        if (counted(*--it))
            return countAt(*it);
    }
    // A history younger than a week: its oldest count.
    for (const HistoryPoint& point : points) {
        if (counted(point))
            return countAt(point);
    }
    return std::nullopt;
}

} // namespace korvane
