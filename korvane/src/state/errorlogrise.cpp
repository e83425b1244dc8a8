#include "state/errorlogrise.h"

namespace korvane {

std::optional<ErrorLogBefore> errorLogBefore(const DriveHistory& history, qint64 readingTime) {
    constexpr size_t errorLog = size_t(FailureCounter::ErrorLog);
    std::optional<ErrorLogBefore> before;
    for (const HistoryPoint& point : history.points()) {
        const std::optional<double> count = point.counters[errorLog];
        if (!count || point.time >= readingTime)
            continue;
        if (before && point.time > readingTime - errorRiseShownFor)
            break; // the newest point older than a week, or the oldest one, is found already
        before = ErrorLogBefore{*count, point.time};
    }
    return before;
}

} // namespace korvane
