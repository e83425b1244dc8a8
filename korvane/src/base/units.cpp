// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/units.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <ctime>

namespace korvane {

QString countText(qlonglong count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString formatBytes(double bytes) {
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
    int unit = 0;
    while (bytes >= 999.5 && unit < 6) {
        bytes /= 1000;
        ++unit;
    }
    const int decimals = unit == 0 ? 0 : bytes < 9.995 ? 2 : bytes < 99.95 ? 1 : 0;
    return QStringLiteral("%1 %2").arg(QLocale::c().toString(bytes, 'f', decimals),
                                       QLatin1String(units[unit]));
}

QString formatPowerOnTime(double hours) {
    const qlonglong whole = clampedInteger<qlonglong>(std::floor(hours));
    if (whole < 48)
        return countText(whole, "hour", "hours");
    return QStringLiteral("%1 (%2)").arg(countText(whole, "hour", "hours"),
                                         countText(whole / 24, "day", "days"));
}

namespace {

// Figures are rough: round them so that they do not look exact.
qlonglong roundDays(double days) {
    const double step = days < 1000 ? 10 : 100;
    return qlonglong(std::lround(days / step) * step);
}

// Beyond this, a figure says nothing a person can plan with.
constexpr double longestEstimate = 10000;

} // namespace

QString formatLifetime(const std::optional<Lifetime>& lifetime) {
    if (!lifetime)
        return QStringLiteral("unknown");
    if (lifetime->days > longestEstimate && lifetime->bound != Lifetime::Bound::LessThan)
        return QStringLiteral("more than %1 days").arg(qlonglong(longestEstimate));
    switch (lifetime->bound) {
    case Lifetime::Bound::MoreThan: {
        // A lower bound may only be rounded down.
        const double step = lifetime->days < 1000 ? 10 : 100;
        return QStringLiteral("more than %1")
            .arg(countText(clampedInteger<qlonglong>(std::floor(lifetime->days / step) * step),
                           "day", "days"));
    }
    case Lifetime::Bound::LessThan:
        return QStringLiteral("less than %1")
            .arg(countText(clampedInteger<qlonglong>(std::ceil(lifetime->days)), "day", "days"));
    case Lifetime::Bound::About:
        break;
    }
    if (lifetime->days < 10)
        return QStringLiteral("less than 10 days");
    return QStringLiteral("about %1").arg(countText(roundDays(lifetime->days), "day", "days"));
}

std::optional<Lifetime> shorterLifetime(const std::optional<Lifetime>& a,
                                        const std::optional<Lifetime>& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return b->days < a->days ? b : a;
}

namespace {

// The reports' forms of a local time: each is the start of the longest.
constexpr char16_t timeForm[] = u"yyyy-MM-dd HH:mm:ss";
constexpr qsizetype dateLength = 10;
constexpr qsizetype minuteLength = 16;
constexpr qsizetype secondLength = 19;

// Appends the first `length` characters of the local time of a moment in timeForm, converted
// by the C library (as Qt converts on Linux, through the same localtime_r and time zone
// rules). Where it cannot say, or would write what timeForm does not (a year beyond four
// digits, a leap second), QDateTime writes it.
void appendLocalTime(QString& text, qint64 secondsSinceEpoch, qsizetype length) {
    const time_t time = time_t(secondsSinceEpoch);
    tm local{};
    char written[secondLength + 1];
    if (qint64(time) == secondsSinceEpoch && localtime_r(&time, &local) &&
        local.tm_year >= 1000 - 1900 && local.tm_year <= 9999 - 1900 && local.tm_sec <= 59 &&
        std::strftime(written, sizeof written, "%Y-%m-%d %H:%M:%S", &local) == secondLength) {
        text += QLatin1String(written, length);
        return;
    }
    text += QDateTime::fromSecsSinceEpoch(secondsSinceEpoch)
                .toString(QStringView(timeForm).left(length));
}

QString localTime(qint64 secondsSinceEpoch, qsizetype length) {
    QString text;
    appendLocalTime(text, secondsSinceEpoch, length);
    return text;
}

} // namespace

QString reportDate(qint64 secondsSinceEpoch) {
    return localTime(secondsSinceEpoch, dateLength);
}

QString reportMinute(qint64 secondsSinceEpoch) {
    return localTime(secondsSinceEpoch, minuteLength);
}

void appendReportMinute(QString& text, qint64 secondsSinceEpoch) {
    appendLocalTime(text, secondsSinceEpoch, minuteLength);
}

QString reportTime(qint64 secondsSinceEpoch) {
    return localTime(secondsSinceEpoch, secondLength);
}

} // namespace korvane
