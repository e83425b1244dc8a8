#include "state/drivehistory.h"

#include "judge/units.h"
#include "state/historyfield.h"
#include "state/historyrecords.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

using namespace historyline;

// Five forms have been kept, and each is still read; the newest is written.
// Version 5 is binary: little-endian records of fixed-width parts (historyrecords.cpp), a
// few loads a figure, since the HTML run reads the history of every drive: about 80
// instructions a point where a line of version 4 took 500 (bench/bench_parsers, historyParse).
// Versions 1 to 4 are text, a line a point, whose forms this table says.
// Version 4 counts each line's time from the line before's and lets a line end after any field,
// the fields it leaves out being the line before's; it writes the lifetime writes, which change
// on most lines, right after the temperatures. A line of five-minute readings holds one to five
// short figures, and reading a history takes about 60 % of the work its version 3 took
// (bench/bench_parsers, historyParse).
// Version 3 adds the error log's count as the last counter. Version 2 writes "=" for counters
// the same as the line before's; version 1 always wrote them.
struct Form {
    QByteArrayView header;
    std::array<Field, fieldCount> order; // the fields in the order a line holds them
    int fields;                          // of a whole line
    bool timeSinceLineBefore;            // the first line's since the epoch
    bool linesEndEarly;                  // the fields left out are the line before's
    bool sameCountersMark;               // "=" in place of the counters: the line before's
};

constexpr std::array<Field, fieldCount> earlierOrder = [] {
    std::array<Field, fieldCount> order{};
    for (int f = 0; f < fieldCount; ++f)
        order[size_t(f)] = Field(f);
    return order;
}();

constexpr std::array<Field, fieldCount> fourthFormOrder = [] {
    std::array<Field, fieldCount> order{Field::Time,
                                        Field::Temperature,
                                        Field::LowestTemperature,
                                        Field::HighestTemperature,
                                        Field::MegabytesWritten,
                                        Field::Health,
                                        Field::LowestHealth,
                                        Field::HighestHealth,
                                        Field::Performance};
    for (int f = countersFrom; f < fieldCount; ++f)
        order[size_t(f)] = Field(f);
    return order;
}();

constexpr QByteArrayView binaryHeader = "korvane-history 5 ";

constexpr Form textForms[] = {
    {"korvane-history 4 ", fourthFormOrder, fieldCount, true, true, false},
    {"korvane-history 3 ", earlierOrder, fieldCount, false, false, true},
    {"korvane-history 2 ", earlierOrder, fieldCount - 1, false, false, true},
    {"korvane-history 1 ", earlierOrder, fieldCount - 1, false, false, false},
};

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

// The point's whole-number figures; the time, the writes and the counters are elsewhere.
std::optional<int> HistoryPoint::*figureOf(Field field) {
    switch (field) {
    case Field::Temperature:
        return &HistoryPoint::temperature;
    case Field::LowestTemperature:
        return &HistoryPoint::lowestTemperature;
    case Field::HighestTemperature:
        return &HistoryPoint::highestTemperature;
    case Field::Health:
        return &HistoryPoint::health;
    case Field::LowestHealth:
        return &HistoryPoint::lowestHealth;
    case Field::HighestHealth:
        return &HistoryPoint::highestHealth;
    case Field::Performance:
        return &HistoryPoint::performance;
    default:
        return nullptr;
    }
}

// Sets a point's figure from a line's, which is within the field's limits already.
void setKeptValue(HistoryPoint& p, Field field, qint64 value) {
    const bool known = value != unknownHistoryValue;
    if (std::optional<int> HistoryPoint::*figure = figureOf(field))
        p.*figure = known ? std::optional<int>(int(value)) : std::nullopt;
    else if (field == Field::Time)
        p.time = value;
    else if (field == Field::MegabytesWritten)
        p.bytesWritten = known ? std::optional<double>(double(value) * 1e6) : std::nullopt;
    else
        p.counters.setKept(size_t(int(field) - countersFrom),
                           known ? std::optional<quint32>(quint32(value)) : std::nullopt);
}

// The number of lines from begin to end.
qsizetype lineCount(const char* begin, const char* end) {
    qsizetype lines = 0;
    while (const void* found = std::memchr(begin, '\n', size_t(end - begin))) {
        ++lines;
        begin = static_cast<const char*>(found) + 1;
    }
    return lines;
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
    QByteArray kept = binaryHeader.toByteArray() + key.toUtf8() + '\n';
    appendHistoryRecords(points_, kept);
    return kept;
}

std::optional<DriveHistory> DriveHistory::parse(const QByteArray& text, const QString& key) {
    const QByteArray keyLine = key.toUtf8() + '\n';
    if (text.startsWith(binaryHeader)) {
        const QByteArrayView afterHeader = QByteArrayView(text).sliced(binaryHeader.size());
        if (!afterHeader.startsWith(keyLine))
            return std::nullopt;
        std::optional<QList<HistoryPoint>> points =
            readHistoryRecords(afterHeader.sliced(keyLine.size()));
        if (!points)
            return std::nullopt;
        DriveHistory history;
        history.points_ = *std::move(points);
        return history;
    }
    const Form* form = nullptr;
    for (const Form& candidate : textForms) {
        if (text.startsWith(candidate.header) &&
            QByteArrayView(text).sliced(candidate.header.size()).startsWith(keyLine))
            form = &candidate;
    }
    // Every line ends with its line end.
    if (!form || !text.endsWith('\n'))
        return std::nullopt;
    DriveHistory history;
    const char* at = text.constData() + form->header.size() + keyLine.size();
    const char* const textEnd = text.constData() + text.size();
    // A point for each line, each line's begun as a copy of the one before: the fields a line
    // leaves out are the line before's. (Filled in place: an append a line cost a fifth of
    // reading a history.)
    history.points_.resize(lineCount(at, textEnd));
    HistoryPoint* const points = history.points_.data();
    const int fields = form->fields;
    const bool sinceLineBefore = form->timeSinceLineBefore;
    for (qsizetype line = 0; at < textEnd; ++line) {
        const bool first = line == 0;
        HistoryPoint& point = points[line];
        if (!first)
            point = points[line - 1];
        const bool mayEndEarly = !first && form->linesEndEarly;
        const bool mayKeepCounters = !first && form->sameCountersMark;
        qint64 time;
        if (!readHistoryValue(at, 0, latestTime, time) || time == unknownHistoryValue)
            return std::nullopt;
        if (sinceLineBefore && !first) {
            time += point.time;
            if (time == point.time || time > latestTime)
                return std::nullopt;
        } else if (!first && time <= point.time) {
            return std::nullopt;
        }
        point.time = time;
        // Every field but the last of a line ends with a space; a line is damaged where a field
        // does not, or is no figure within its limits.
        for (int i = 1; i < fields; ++i) {
            if (mayEndEarly && *at == '\n')
                break;
            if (mayKeepCounters && i == countersFrom && at[0] == ' ' && at[1] == '=' &&
                at[2] == '\n') {
                at += 2;
                break;
            }
            if (*at++ != ' ')
                return std::nullopt;
            const Field field = form->order[size_t(i)];
            const auto [least, most] = fieldLimits[size_t(field)];
            qint64 value;
            if (!readHistoryValue(at, least, most, value))
                return std::nullopt;
            setKeptValue(point, field, value);
        }
        if (*at++ != '\n')
            return std::nullopt;
    }
    return history;
}

QString historyKey(const QString& serial, const QString& model, const QString& device) {
    const QString name = serial.isEmpty() ? QStringLiteral("%1 %2").arg(model, device).simplified()
                                          : serial.simplified();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.,-]"));
    QString key = QString(name).replace(unsafe, QStringLiteral("_")).left(100);
    // Two names that differ only where characters were replaced stay apart.
    if (key != name)
        key +=
            QLatin1Char('-') +
            QString::fromLatin1(
                QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return (serial.isEmpty() ? QStringLiteral("model-") : QStringLiteral("serial-")) + key;
}

} // namespace korvane
