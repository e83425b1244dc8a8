// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/sharedfacts.h"
#include "state/failurecounters.h"
#include "state/historyfield.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace korvane {

// The failure counters of a history point, as whole numbers held within 0 to mostCounted (no
// drive counts further). Small, since a history holds thousands of points.
class KeptCounters {
public:
    static constexpr quint32 mostCounted = quint32(historyline::mostCounted);

    KeptCounters() { values_.fill(none); }
    explicit KeptCounters(const CounterValues& values);

    std::optional<double> operator[](size_t index) const {
        return values_[index] == none ? std::nullopt : std::optional<double>(values_[index]);
    }
    void set(size_t index, std::optional<double> value);
    // Whether the counter is known and differs between the two, without going through double.
    bool changed(size_t index, const KeptCounters& before) const {
        return values_[index] != none && before.values_[index] != none &&
               values_[index] != before.values_[index];
    }
    bool operator==(const KeptCounters&) const = default;
    // The counts as a kept record holds them (historyrecords.h): little-endian uint32s, an
    // unknown one as 0xffffffff.
    void toLittleEndian(uchar* to) const;
    // False when a count is beyond mostCounted (the counters are then of no use).
    bool fromLittleEndian(const uchar* from);

private:
    static constexpr quint32 none = 0xffffffff;
    std::array<quint32, failureCounterCount> values_;
};

// One point of a drive's history: a reading, or several merged into one (lowest, highest and
// last temperature and health; the last of everything else).
struct HistoryPoint {
    qint64 time = 0; // the last reading's, seconds since the epoch
    std::optional<int> temperature;
    std::optional<int> lowestTemperature;
    std::optional<int> highestTemperature;
    std::optional<int> health;
    std::optional<int> lowestHealth;
    std::optional<int> highestHealth;
    std::optional<int> performance;
    std::optional<double> bytesWritten;
    KeptCounters counters;

    // A point of one reading: lowest and highest are the reading itself.
    static HistoryPoint reading(qint64 time, std::optional<int> temperature,
                                std::optional<int> health, std::optional<int> performance,
                                std::optional<double> bytesWritten, const CounterValues& counters);
    bool operator==(const HistoryPoint&) const = default;
};

// What Korvane remembers of one drive, bounded: every reading of the last 48 hours (two within
// the same two minutes are merged), then one point per hour up to 90 days, then nothing. The
// clock is passed in, so that tests can run a year in a moment.
class DriveHistory {
public:
    static constexpr qint64 everyReadingFor = shared::everyReadingFor;
    static constexpr qint64 recentSlot = 120;
    static constexpr qint64 hourlyFor = shared::hourlyFor;
    static constexpr qint64 hourlySlot = 3600;

    // What one reading stands for: the system timer's period.
    static constexpr qint64 readingLength = qint64(shared::refreshMinutes) * 60;

    DriveHistory() = default;
    // Points oldest first, each later than the one before.
    explicit DriveHistory(QList<HistoryPoint> points) : points_(std::move(points)) {}

    // Adds a reading newer than every point held (an older one, such as a sleeping drive's
    // reading used again, adds nothing) and compacts the history. True when added.
    // Compaction goes by now, but never by a time later than the newest point held before the
    // reading plus readingLength: a reading far beyond the others may have been taken with a
    // clock that is ahead (a machine whose hardware clock keeps local time, before time sync),
    // and nothing is merged or dropped for it. A real gap (a machine switched off for a week)
    // costs one reading's delay: the next reading compacts by its own time.
    bool append(const HistoryPoint& point, qint64 now);
    // Removes and returns the points later than now. By the run's own clock they lie in the
    // future: they were taken with a clock that was ahead, or this one is behind. Either way the
    // reading of now would otherwise be refused as older, and every reading after it until the
    // clock caught up.
    QList<HistoryPoint> takeLaterThan(qint64 now);
    // Merges and drops points as their age asks.
    void compact(qint64 now);

    const QList<HistoryPoint>& points() const { return points_; }

    // The kept form (docs/history.md): a header line naming the drive, then one record per
    // point. Figures beyond what any drive reports are held at a limit.
    QByteArray serialize(const QString& key) const;
    // Nothing when the text is not a history of this drive in the kept form, or is damaged.
    static std::optional<DriveHistory> parse(const QByteArray& text, const QString& key);

private:
    QList<HistoryPoint> points_; // oldest first, each later than the one before
};

// The name a drive's history is kept under: its serial number, or its model and device path
// when it reports none. Safe as part of a file name.
QString historyKey(const QString& serial, const QString& model, const QString& device);

} // namespace korvane
