#include "state/historyrecords.h"

#include "judge/units.h"
#include "state/historyfield.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>

namespace korvane {

namespace {

using namespace historyline;

// A record: its flags; the time (8 bytes in full, else 2); the last, lowest and highest
// temperature (int16 each); the last, lowest and highest health and the performance (uint8 each);
// the lifetime writes in megabytes (8 bytes in full, else 4); with CountersFollow the failure
// counters (uint32 each). Everything left out is derived from the record before, which the first
// record does not have: it holds every part in full.
enum Flag : uchar {
    // The counters differ from the record before's; without it they are the same.
    CountersFollow = 1,
    // The time since the epoch (int64); without it the seconds since the record before's
    // (uint16: five minutes or an hour, as the history keeps its points).
    TimeInFull = 2,
    // The writes (int64, unknownMegabytes when not known); without it the megabytes written since
    // the record before's (uint32), which is 0 when the writes are not known.
    WritesInFull = 4,
};
constexpr uchar everyFlag = CountersFollow | TimeInFull | WritesInFull;

constexpr qsizetype countersSize = failureCounterCount * sizeof(quint32);
constexpr qsizetype figuresSize = 3 * sizeof(qint16) + 4 * sizeof(quint8);

// The size of a record by its flags.
constexpr std::array<qsizetype, everyFlag + 1> recordSize = [] {
    std::array<qsizetype, everyFlag + 1> sizes{};
    for (int flags = 0; flags <= everyFlag; ++flags)
        sizes[size_t(flags)] = 1 + (flags & TimeInFull ? 8 : 2) + figuresSize +
                               (flags & WritesInFull ? 8 : 4) +
                               (flags & CountersFollow ? countersSize : 0);
    return sizes;
}();
static_assert(recordSize[everyFlag] == longestHistoryRecord);

// The figures a drive does not report: outside every field's limits.
constexpr qint16 unknownDegrees = std::numeric_limits<qint16>::min();
constexpr quint8 unknownPercent = 0xff;
constexpr qint64 unknownMegabytes = -1;
static_assert(unknownDegrees < lowestDegrees && highestDegrees <= std::numeric_limits<qint16>::max());

constexpr qint64 longestTimeStep = std::numeric_limits<quint16>::max();
constexpr qint64 largestWritesStep = std::numeric_limits<quint32>::max();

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

// A figure read back; `damaged` is set when it is neither within least to most nor unknown.
template <typename T>
std::optional<int> figure(T value, T unknown, int least, int most, bool& damaged) {
    damaged |= value != unknown && unsigned(value - least) > unsigned(most - least);
    return value == unknown ? std::nullopt : std::optional<int>(value);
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
    for (const HistoryPoint& p : points) {
        const qint64 nextTime = std::clamp<qint64>(p.time, 0, latestTime);
        const qint64 nextMegabytes = keptMegabytes(p.bytesWritten);
        uchar flags = 0;
        if (!before || p.counters != before->counters)
            flags |= CountersFollow;
        if (!before || nextTime <= time || nextTime - time > longestTimeStep)
            flags |= TimeInFull;
        if (!before || (nextMegabytes == unknownMegabytes) != (megabytes == unknownMegabytes) ||
            nextMegabytes < megabytes || nextMegabytes - megabytes > largestWritesStep)
            flags |= WritesInFull;
        put<quint8>(at, flags);
        if (flags & TimeInFull)
            put<qint64>(at, nextTime);
        else
            put<quint16>(at, quint16(nextTime - time));
        for (const std::optional<int>& degrees :
             {p.temperature, p.lowestTemperature, p.highestTemperature})
            put<qint16>(at, keptDegrees(degrees));
        for (const std::optional<int>& percent :
             {p.health, p.lowestHealth, p.highestHealth, p.performance})
            put<quint8>(at, keptPercent(percent));
        if (flags & WritesInFull)
            put<qint64>(at, nextMegabytes);
        else
            put<quint32>(at, quint32(nextMegabytes - megabytes));
        if (flags & CountersFollow) {
            p.counters.toLittleEndian(at);
            at += countersSize;
        }
        before = &p;
        time = nextTime;
        megabytes = nextMegabytes;
    }
    out.truncate(at - begin);
}

std::optional<QList<HistoryPoint>> readHistoryRecords(QByteArrayView records) {
    const uchar* const begin = reinterpret_cast<const uchar*>(records.data());
    // First where each record ends, so that reading them checks no end: every record whole,
    // nothing after the last, no flag unknown.
    qsizetype count = 0;
    qsizetype end = 0;
    while (end < records.size()) {
        const uchar flags = begin[end];
        if (flags > everyFlag)
            return std::nullopt;
        end += recordSize[flags];
        ++count;
    }
    if (end != records.size() || (count > 0 && begin[0] != everyFlag))
        return std::nullopt;

    // Every figure is read and stored, and checked once a history: a damaged history is rare,
    // and a branch a figure cost more than the checks themselves.
    QList<HistoryPoint> points(count);
    HistoryPoint* const first = points.data();
    const uchar* at = begin;
    bool damaged = false;
    qint64 time = -1;
    qint64 megabytes = unknownMegabytes;
    for (HistoryPoint* p = first; p != first + count; ++p) {
        const uchar flags = take<quint8>(at);
        const qint64 nextTime =
            flags & TimeInFull ? take<qint64>(at) : time + qint64(take<quint16>(at));
        damaged |= nextTime <= time || nextTime > latestTime;
        p->time = time = nextTime;
        p->temperature = figure(take<qint16>(at), unknownDegrees, lowestDegrees, highestDegrees,
                                damaged);
        p->lowestTemperature = figure(take<qint16>(at), unknownDegrees, lowestDegrees,
                                      highestDegrees, damaged);
        p->highestTemperature = figure(take<qint16>(at), unknownDegrees, lowestDegrees,
                                       highestDegrees, damaged);
        p->health = figure(take<quint8>(at), unknownPercent, 0, 100, damaged);
        p->lowestHealth = figure(take<quint8>(at), unknownPercent, 0, 100, damaged);
        p->highestHealth = figure(take<quint8>(at), unknownPercent, 0, 100, damaged);
        p->performance = figure(take<quint8>(at), unknownPercent, 0, 100, damaged);
        if (flags & WritesInFull) {
            megabytes = take<qint64>(at);
            damaged |= megabytes != unknownMegabytes && quint64(megabytes) > quint64(mostMegabytes);
        } else {
            const quint32 step = take<quint32>(at);
            damaged |= megabytes == unknownMegabytes && step != 0;
            if (megabytes != unknownMegabytes)
                megabytes += step;
            damaged |= megabytes > mostMegabytes;
        }
        p->bytesWritten = megabytes == unknownMegabytes
                              ? std::nullopt
                              : std::optional<double>(double(megabytes) * 1e6);
        // Copied only where the record holds none: the first always does.
        if (flags & CountersFollow) {
            damaged |= !p->counters.fromLittleEndian(at);
            at += countersSize;
        } else {
            p->counters = (p - 1)->counters;
        }
    }
    if (damaged)
        return std::nullopt;
    return points;
}

} // namespace korvane
