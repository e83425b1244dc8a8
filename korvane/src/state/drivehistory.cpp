#include "state/drivehistory.h"

#include "judge/units.h"
#include "state/historyfield.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace korvane {

namespace {

// Version 3 adds the error log's count as the last counter. Version 2 writes "=" for counters
// the same as the line before's; version 1 always wrote them. Both are still read.
const QByteArray header = QByteArrayLiteral("korvane-history 3 ");
const QByteArray secondHeader = QByteArrayLiteral("korvane-history 2 ");
const QByteArray firstHeader = QByteArrayLiteral("korvane-history 1 ");
using namespace historyline;
constexpr int earlierFieldCount = fieldCount - 1; // versions 1 and 2: no error log count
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

void writeField(QByteArray& text, std::optional<qint64> value, bool first = false) {
    if (!first)
        text += ' ';
    if (!value) {
        text += '-';
        return;
    }
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), *value);
    text.append(digits, end - digits);
}

std::optional<qint64> held(std::optional<int> value, qint64 least, qint64 most) {
    if (!value)
        return std::nullopt;
    return std::clamp<qint64>(*value, least, most);
}

std::optional<qint64> heldCount(std::optional<double> value, qint64 most) {
    if (!value)
        return std::nullopt;
    return std::clamp<qint64>(clampedInteger<qint64>(*value), 0, most);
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

std::optional<int> asInt(qint64 value) {
    return value == unknownHistoryValue ? std::nullopt : std::optional<int>(int(value));
}

} // namespace

KeptCounters::KeptCounters(const CounterValues& values) : KeptCounters() {
    for (size_t i = 0; i < values.size(); ++i)
        set(i, values[i]);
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
    if (!points_.isEmpty() && point.time <= points_.constLast().time)
        return false;
    points_.append(point);
    compact(now);
    return true;
}

void DriveHistory::compact(qint64 now) {
    // In place: a run compacts after every reading, so a history that needs nothing done costs
    // one pass without a copy.
    HistoryPoint* points = points_.data();
    qsizetype kept = 0;
    qint64 lastSlot = -1;
    for (qsizetype i = 0; i < points_.size(); ++i) {
        const qint64 age = now - points[i].time;
        if (age > hourlyFor)
            continue;
        // Hourly slots count from 0 and two-minute slots from far above, so that the two never
        // meet: a point crossing the 48-hour line starts a new hourly slot.
        const qint64 slot = age > everyReadingFor ? points[i].time / hourlySlot
                                                  : latestTime + points[i].time / recentSlot;
        if (kept > 0 && slot == lastSlot) {
            mergeInto(points[i], points[kept - 1]);
            points[kept - 1] = std::move(points[i]);
        } else {
            if (kept != i)
                points[kept] = std::move(points[i]);
            ++kept;
        }
        lastSlot = slot;
    }
    points_.resize(kept);
}

QByteArray DriveHistory::serialize(const QString& key) const {
    QByteArray text = header + key.toUtf8() + '\n';
    text.reserve(text.size() + points_.size() * 80);
    for (const HistoryPoint& p : points_) {
        writeField(text, std::clamp<qint64>(p.time, 0, latestTime), true);
        for (const std::optional<int>& degrees :
             {p.temperature, p.lowestTemperature, p.highestTemperature})
            writeField(text, held(degrees, lowestDegrees, highestDegrees));
        for (const std::optional<int>& percent :
             {p.health, p.lowestHealth, p.highestHealth, p.performance})
            writeField(text, held(percent, 0, 100));
        writeField(text, heldCount(p.bytesWritten ? std::optional<double>(*p.bytesWritten / 1e6)
                                                  : std::nullopt,
                                   mostMegabytes));
        // Counters seldom change: most lines keep them as the line before's. (They are held
        // within their limits already, so equal counters write equal fields.)
        if (&p != &points_.constFirst() && p.counters == (&p - 1)->counters) {
            text += " =";
        } else {
            for (size_t c = 0; c < failureCounterCount; ++c)
                writeField(text, heldCount(p.counters[c], mostCounted));
        }
        text += '\n';
    }
    return text;
}

std::optional<DriveHistory> DriveHistory::parse(const QByteArray& text, const QString& key) {
    const QByteArray keyLine = key.toUtf8() + '\n';
    int version = 0;
    for (const auto& [form, number] :
         {std::pair{&header, 3}, std::pair{&secondHeader, 2}, std::pair{&firstHeader, 1}}) {
        if (text.startsWith(*form + keyLine))
            version = number;
    }
    // Every line ends with its line end.
    if (version == 0 || !text.endsWith('\n'))
        return std::nullopt;
    const bool keepsCounters = version >= 2; // "=" for the line before's counters
    const int fields = version >= 3 ? fieldCount : earlierFieldCount;
    DriveHistory history;
    const char* at = text.constData() + header.size() + keyLine.size();
    const char* const textEnd = text.constData() + text.size();
    history.points_.reserve(lineCount(at, textEnd));
    // Every field but the last of a line ends with a space; a line is damaged where a field
    // does not, or is no figure within its limits.
    const auto readFields = [&at](qint64* v, int from, int to, char last) {
        for (int f = from; f < to; ++f) {
            const auto [least, most] = fieldLimits[size_t(f)];
            if (!readHistoryValue(at, least, most, v[f]) || *at++ != (f == to - 1 ? last : ' '))
                return false;
        }
        return true;
    };
    while (at < textEnd) {
        qint64 v[fieldCount];
        // The figures before the counters, then the counters, or "=" in their place for the
        // line before's.
        if (!readFields(v, 0, countersFrom, ' '))
            return std::nullopt;
        const bool sameCounters =
            keepsCounters && at[0] == '=' && at[1] == '\n' && !history.points_.isEmpty();
        if (sameCounters)
            at += 2;
        else if (!readFields(v, countersFrom, fields, '\n'))
            return std::nullopt;
        if (v[0] == unknownHistoryValue ||
            (!history.points_.isEmpty() && v[0] <= history.points_.constLast().time))
            return std::nullopt;
        HistoryPoint& p = history.points_.emplace_back();
        p.time = v[0];
        p.temperature = asInt(v[1]);
        p.lowestTemperature = asInt(v[2]);
        p.highestTemperature = asInt(v[3]);
        p.health = asInt(v[4]);
        p.lowestHealth = asInt(v[5]);
        p.highestHealth = asInt(v[6]);
        p.performance = asInt(v[7]);
        if (v[8] != unknownHistoryValue)
            p.bytesWritten = double(v[8]) * 1e6;
        if (sameCounters) {
            p.counters = history.points_.at(history.points_.size() - 2).counters;
            continue;
        }
        for (int c = 0; c < fields - countersFrom; ++c) {
            if (v[countersFrom + c] != unknownHistoryValue)
                p.counters.setKept(size_t(c), quint32(v[countersFrom + c]));
        }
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
