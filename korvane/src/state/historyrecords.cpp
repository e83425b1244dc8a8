// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/historyrecords.h"

#include "base/units.h"
#include "state/historyfield.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>

namespace korvane {

namespace {

using namespace historyline;

// A record: its flags; the time (8 bytes in full, else 2); the last, lowest and highest
// temperature (int16 each, or the last alone); the last, lowest and highest health and the
// performance (uint8 each, or none); the lifetime writes in megabytes (8 bytes in full, 4 as a
// step, or none); the failure counters (uint32 each, or none). What a record leaves out is the
// record before's, which the first record does not have: it holds its time, health, writes (or
// WritesUnknown) and counters in full. A reading every five minutes whose counters and health
// did not change is 9 bytes.
enum Flag : uchar {
    // The counters differ from the record before's; without it they are the same.
    CountersFollow = 1,
    // The time since the epoch (int64); without it the seconds since the record before's, less
    // one (uint16: five minutes or an hour, as the history keeps its points; never none).
    TimeInFull = 2,
    // The writes (int64); without it or WritesUnknown, the megabytes written since the record
    // before's (uint32), which knows them.
    WritesInFull = 4,
    // The drive does not report its writes: the record holds none.
    WritesUnknown = 8,
    // The last temperature alone, which is the lowest and highest too (a single reading's).
    OneTemperature = 16,
    // No health figures: the record before's.
    HealthAsBefore = 32,
};
constexpr uchar everyFlag = 63;
constexpr uchar firstRecordHolds = CountersFollow | TimeInFull;

constexpr qsizetype countersSize = failureCounterCount * sizeof(quint32);

// The size of a record by its flags; 0 for flags no record has.
constexpr qsizetype recordSize(uchar flags) {
    if (flags > everyFlag || ((flags & WritesUnknown) && (flags & WritesInFull)))
        return 0;
    const qsizetype writes = flags & WritesUnknown ? 0 : flags & WritesInFull ? 8 : 4;
    return 1 + (flags & TimeInFull ? 8 : 2) +
           (flags & OneTemperature ? 1 : 3) * qsizetype(sizeof(qint16)) +
           (flags & HealthAsBefore ? 0 : 4) + writes + (flags & CountersFollow ? countersSize : 0);
}
static_assert(recordSize(CountersFollow | TimeInFull | WritesInFull) == longestHistoryRecord);
static_assert(recordSize(OneTemperature | HealthAsBefore) == 9);

// The figures a drive does not report: just beyond their fields' limits, so that one comparison
// tells whether a figure is within its limits or unknown.
constexpr qint16 unknownDegrees = lowestDegrees - 1;
constexpr quint8 unknownPercent = 101;
static_assert(highestDegrees <= std::numeric_limits<qint16>::max());

constexpr qint64 longestTimeStep = std::numeric_limits<quint16>::max() + 1;
constexpr qint64 largestWritesStep = std::numeric_limits<quint32>::max();
constexpr qint64 unknownMegabytes = -1;

template <typename T> void put(uchar*& at, T value) {
    qToLittleEndian<T>(value, at);
    at += sizeof(T);
}

template <typename T> T take(const uchar*& at) {
    const T value = qFromLittleEndian<T>(at);
    at += sizeof(T);
    return value;
}

qint16 keptDegrees(std::optional<int> value) {
    return value ? qint16(std::clamp(*value, lowestDegrees, highestDegrees)) : unknownDegrees;
}

quint8 keptPercent(std::optional<int> value) {
    return value ? quint8(std::clamp(*value, 0, 100)) : unknownPercent;
}

qint64 keptMegabytes(std::optional<double> bytes) {
    return bytes ? std::clamp<qint64>(clampedInteger<qint64>(*bytes / 1e6), 0, mostMegabytes)
                 : unknownMegabytes;
}

} // namespace

void appendHistoryRecords(const QList<HistoryPoint>& points, QByteArray& out) {
    // Written into room for the longest records, then cut to what was written: every run that
    // reads a drive writes its whole history again.
    const qsizetype from = out.size();
    out.resize(from + points.size() * longestHistoryRecord);
    uchar* const begin = reinterpret_cast<uchar*>(out.data());
    uchar* at = begin + from;
    const HistoryPoint* before = nullptr;
    qint64 time = 0;
    qint64 megabytes = unknownMegabytes;
    std::array<quint8, 4> health{};
    for (const HistoryPoint& p : points) {
        const qint64 nextTime = std::clamp<qint64>(p.time, 0, latestTime);
        const qint64 nextMegabytes = keptMegabytes(p.bytesWritten);
        const std::array<qint16, 3> degrees{keptDegrees(p.temperature),
                                            keptDegrees(p.lowestTemperature),
                                            keptDegrees(p.highestTemperature)};
        const std::array<quint8, 4> nextHealth{keptPercent(p.health), keptPercent(p.lowestHealth),
                                               keptPercent(p.highestHealth),
                                               keptPercent(p.performance)};
        uchar flags = 0;
        if (!before || p.counters != before->counters)
            flags |= CountersFollow;
        if (!before || nextTime <= time || nextTime - time > longestTimeStep)
            flags |= TimeInFull;
        if (nextMegabytes == unknownMegabytes)
            flags |= WritesUnknown;
        else if (!before || megabytes == unknownMegabytes || nextMegabytes < megabytes ||
                 nextMegabytes - megabytes > largestWritesStep)
            flags |= WritesInFull;
        if (degrees[1] == degrees[0] && degrees[2] == degrees[0])
            flags |= OneTemperature;
        if (before && nextHealth == health)
            flags |= HealthAsBefore;

        put<quint8>(at, flags);
        if (flags & TimeInFull)
            put<qint64>(at, nextTime);
        else
            put<quint16>(at, quint16(nextTime - time - 1));
        for (size_t i = 0; i < (flags & OneTemperature ? 1 : degrees.size()); ++i)
            put<qint16>(at, degrees[i]);
        if (!(flags & HealthAsBefore)) {
            for (const quint8 percent : nextHealth)
                put<quint8>(at, percent);
        }
        if (flags & WritesInFull)
            put<qint64>(at, nextMegabytes);
        else if (!(flags & WritesUnknown))
            put<quint32>(at, quint32(nextMegabytes - megabytes));
        if (flags & CountersFollow) {
            p.counters.toLittleEndian(at);
            at += countersSize;
        }
        before = &p;
        time = nextTime;
        megabytes = nextMegabytes;
        health = nextHealth;
    }
    out.truncate(at - begin);
}

std::optional<QList<HistoryPoint>> readHistoryRecords(QByteArrayView records) {
    const uchar* at = reinterpret_cast<const uchar*>(records.data());
    const uchar* const end = at + records.size();
    // First how many records there are, each whole, so that the points are made at once; the
    // first record has no record before it to take its health or counters from.
    qsizetype count = 0;
    for (const uchar* record = at; record != end; ++count) {
        const qsizetype size = recordSize(*record);
        if (size == 0 || end - record < size ||
            (count == 0 && (*record & (firstRecordHolds | HealthAsBefore)) != firstRecordHolds))
            return std::nullopt;
        record += size;
    }
    QList<HistoryPoint> points(count);
    qint64 time = -1;
    qint64 megabytes = unknownMegabytes;
    bool damaged = false;
    const auto degrees = [&at, &damaged] {
        const int kept = take<qint16>(at);
        damaged |= kept < unknownDegrees || kept > highestDegrees;
        return kept == unknownDegrees ? std::nullopt : std::optional<int>(kept);
    };
    const auto percent = [&at, &damaged] {
        const int kept = take<quint8>(at);
        damaged |= kept > unknownPercent;
        return kept == unknownPercent ? std::nullopt : std::optional<int>(kept);
    };
    for (HistoryPoint& p : points) {
        const uchar flags = take<quint8>(at);
        if (flags & TimeInFull) {
            const qint64 kept = take<qint64>(at);
            damaged |= kept <= time;
            time = kept;
        } else {
            time += qint64(take<quint16>(at)) + 1;
        }
        damaged |= time > latestTime;
        p.time = time;
        p.temperature = degrees();
        if (flags & OneTemperature) {
            p.lowestTemperature = p.highestTemperature = p.temperature;
        } else {
            p.lowestTemperature = degrees();
            p.highestTemperature = degrees();
        }
        if (flags & HealthAsBefore) {
            const HistoryPoint& before = *(&p - 1);
            p.health = before.health;
            p.lowestHealth = before.lowestHealth;
            p.highestHealth = before.highestHealth;
            p.performance = before.performance;
        } else {
            p.health = percent();
            p.lowestHealth = percent();
            p.highestHealth = percent();
            p.performance = percent();
        }
        if (flags & WritesUnknown) {
            megabytes = unknownMegabytes;
        } else {
            if (flags & WritesInFull) {
                megabytes = take<qint64>(at);
                damaged |= megabytes < 0;
            } else {
                damaged |= megabytes == unknownMegabytes;
                megabytes += take<quint32>(at);
            }
            damaged |= megabytes > mostMegabytes;
            p.bytesWritten = double(megabytes) * 1e6;
        }
        if (flags & CountersFollow) {
            damaged |= !p.counters.fromLittleEndian(at);
            at += countersSize;
        } else {
            p.counters = (&p - 1)->counters;
        }
        if (damaged)
            return std::nullopt;
    }
    return points;
}

} // namespace korvane
