// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/drivehistory.h"

#include "base/filenamekey.h"
#include "base/units.h"
#include "state/historyfield.h"
#include "state/historyrecords.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>

namespace korvane {

namespace {

using namespace historyline;

// The one form kept (docs/history.md): a header line, then binary records
// (historyrecords.cpp).
constexpr QByteArrayView header = "korvane-history 5 ";

std::optional<int> lower(std::optional<int> a, std::optional<int> b) {
    if (!a || !b)
        return a ? a : b;
    return std::min(*a, *b);
}

std::optional<int> higher(std::optional<int> a, std::optional<int> b) {
    if (!a || !b)
        return a ? a : b;
    return std::max(*a, *b);
}

// Folds an earlier point into a later one of the same slot.
void mergeInto(HistoryPoint& later, const HistoryPoint& earlier) {
    later.lowestTemperature = lower(later.lowestTemperature, earlier.lowestTemperature);
    later.highestTemperature = higher(later.highestTemperature, earlier.highestTemperature);
    later.lowestHealth = lower(later.lowestHealth, earlier.lowestHealth);
    later.highestHealth = higher(later.highestHealth, earlier.highestHealth);
}

} // namespace

KeptCounters::KeptCounters(const CounterValues& values) : KeptCounters() {
    for (size_t i = 0; i < values.size(); ++i)
        set(i, values[i]);
}

void KeptCounters::toLittleEndian(uchar* to) const {
    qToLittleEndian<quint32>(values_.data(), qsizetype(values_.size()), to);
}

bool KeptCounters::fromLittleEndian(const uchar* from) {
    qFromLittleEndian<quint32>(from, qsizetype(values_.size()), values_.data());
    bool beyond = false;
    for (const quint32 value : values_)
        beyond |= value > mostCounted && value != none;
    return !beyond;
}

void KeptCounters::set(size_t index, std::optional<double> value) {
    values_[index] =
        value ? quint32(std::clamp<qint64>(clampedInteger<qint64>(*value), 0, mostCounted)) : none;
}

HistoryPoint HistoryPoint::reading(qint64 time, std::optional<int> temperature,
                                   std::optional<int> health, std::optional<int> performance,
                                   std::optional<double> bytesWritten,
                                   const CounterValues& counters) {
    HistoryPoint point;
    point.time = time;
    point.temperature = point.lowestTemperature = point.highestTemperature = temperature;
    point.health = point.lowestHealth = point.highestHealth = health;
    point.performance = performance;
    point.bytesWritten = bytesWritten;
    point.counters = KeptCounters(counters);
    return point;
}

bool DriveHistory::append(const HistoryPoint& point, qint64 now) {
    if (points_.isEmpty()) {
        points_.append(point);
        compact(now);
        return true;
    }
    const qint64 newestBefore = points_.constLast().time;
    if (point.time <= newestBefore)
        return false;
    points_.append(point);
    compact(std::min(now, newestBefore + readingLength));
    return true;
}

QList<HistoryPoint> DriveHistory::takeLaterThan(qint64 now) {
    const auto later = std::upper_bound(points_.cbegin(), points_.cend(), now,
                                        [](qint64 t, const HistoryPoint& p) { return t < p.time; });
    QList<HistoryPoint> taken(later, points_.cend());
    points_.erase(later, points_.cend());
    return taken;
}

void DriveHistory::compact(qint64 now) {
    // Points too old to keep are the oldest: dropped from the list's front, which moves nothing.
    points_.erase(points_.cbegin(),
                  std::lower_bound(points_.cbegin(), points_.cend(), now - hourlyFor,
                                   [](const HistoryPoint& p, qint64 t) { return p.time < t; }));
    // Hourly slots count from 0 and two-minute slots from far above, so that the two never
    // meet: a point crossing the 48-hour line starts a new hourly slot.
    const qint64 everyReadingFrom = now - everyReadingFor;
    const auto slotOf = [everyReadingFrom](qint64 time) {
        return time < everyReadingFrom ? time / hourlySlot : latestTime + time / recentSlot;
    };
    // In place: a run compacts after every reading, so a history that needs nothing done costs
    // one pass without a copy. Two points can share a slot only when they lie closer than its
    // length, so most points are passed with one comparison: the hourly points first, then
    // those of every reading.
    if (points_.isEmpty())
        return;
    HistoryPoint* const points = points_.data();
    HistoryPoint* const end = points + points_.size();
    HistoryPoint* last = points; // the last point kept
    const auto compactRun = [&](HistoryPoint* from, HistoryPoint* to, qint64 slotLength) {
        for (HistoryPoint* point = from; point != to; ++point) {
            if (point->time - last->time < slotLength &&
                slotOf(point->time) == slotOf(last->time)) {
                mergeInto(*point, *last);
                *last = std::move(*point);
            } else if (++last != point) {
                *last = std::move(*point);
            }
        }
    };
    HistoryPoint* const everyReading =
        std::lower_bound(points + 1, end, everyReadingFrom,
                         [](const HistoryPoint& p, qint64 t) { return p.time < t; });
    compactRun(points + 1, everyReading, hourlySlot);
    compactRun(everyReading, end, recentSlot);
    points_.resize(last - points + 1);
}

QByteArray DriveHistory::serialize(const QString& key) const {
    QByteArray kept = header.toByteArray() + key.toUtf8() + '\n';
    appendHistoryRecords(points_, kept);
    return kept;
}

std::optional<DriveHistory> DriveHistory::parse(const QByteArray& text, const QString& key) {
    const QByteArray keyLine = key.toUtf8() + '\n';
    if (!text.startsWith(header) || !QByteArrayView(text).sliced(header.size()).startsWith(keyLine))
        return std::nullopt;
    std::optional<QList<HistoryPoint>> points =
        readHistoryRecords(QByteArrayView(text).sliced(header.size() + keyLine.size()));
    if (!points)
        return std::nullopt;
    DriveHistory history;
    history.points_ = *std::move(points);
    return history;
}

QString historyKey(const QString& serial, const QString& model, const QString& device) {
    const QString name = serial.isEmpty() ? QStringLiteral("%1 %2").arg(model, device).simplified()
                                          : serial.simplified();
    QString key = fileNameKey(name).left(100);
    // Two names that differ only where characters were replaced stay apart.
    if (key != name)
        key +=
            QLatin1Char('-') +
            QString::fromLatin1(
                QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return (serial.isEmpty() ? QStringLiteral("model-") : QStringLiteral("serial-")) + key;
}

} // namespace korvane
