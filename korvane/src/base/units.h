// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cmath>
#include <limits>
#include <optional>

namespace korvane {

// The whole part of a figure a drive reported, held within T's range: a drive may report any
// number, and converting one beyond the range would be undefined.
template <typename T> T clampedInteger(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(value);
}

// "1 hour", "2 hours": a count with its noun in agreement.
QString countText(qlonglong count, const char* one, const char* many);

// Decimal units, as drive makers count: 1 TB = 10^12 bytes. Three significant digits.
QString formatBytes(double bytes);

// "5 hours", "12345 hours (514 days)".
QString formatPowerOnTime(double hours);

// The local date of a moment, as the reports show dates: "2026-12-07".
QString reportDate(qint64 secondsSinceEpoch);

// The local date and time of a moment to the minute: "2026-12-07 14:05".
QString reportMinute(qint64 secondsSinceEpoch);
// The same appended to a text, for a writer putting a line together piece by piece.
void appendReportMinute(QString& text, qint64 secondsSinceEpoch);

// The local date and time of a moment to the second, as reports show when they were written:
// "2026-12-07 14:05:09".
QString reportTime(qint64 secondsSinceEpoch);

// A remaining lifetime: a number of days and how sure the figure is.
struct Lifetime {
    enum class Bound { About, MoreThan, LessThan };
    Bound bound = Bound::About;
    double days = 0;
};

// "about 2300 days", "more than 1000 days", "less than 30 days"; "unknown" for none.
QString formatLifetime(const std::optional<Lifetime>& lifetime);

// The more cautious of two estimates.
std::optional<Lifetime> shorterLifetime(const std::optional<Lifetime>& a,
                                        const std::optional<Lifetime>& b);

} // namespace korvane
