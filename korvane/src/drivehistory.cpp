#include "drivehistory.h"

#include "units.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QByteArray header = QByteArrayLiteral("korvane-history 1 ");
constexpr int fieldCount = 9 + failureCounterCount;

// The limits a kept figure is held within; beyond them no drive reports a true value.
constexpr qint64 latestTime = 9999999999;      // 10 digits: the year 2286
constexpr qint64 mostCounted = 999999999;      // 9 digits
constexpr qint64 mostMegabytes = 999999999999; // 12 digits: an exabyte written
constexpr int lowestDegrees = -99;
constexpr int highestDegrees = 999;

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

// One field of a kept line, the text from begin to end; false when it is neither "-" nor a
// whole number within limits.
bool readField(const char* begin, const char* end, qint64 least, qint64 most,
               std::optional<qint64>& out) {
    if (end - begin == 1 && *begin == '-') {
        out.reset();
        return true;
    }
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || value < least || value > most)
        return false;
    out = value;
    return true;
}

// The limits of each field of a kept line, in their order.
std::pair<qint64, qint64> fieldLimits(int field) {
    if (field == 0)
        return {0, latestTime};
    if (field <= 3)
        return {lowestDegrees, highestDegrees};
    if (field <= 7)
        return {0, 100};
    if (field == 8)
        return {0, mostMegabytes};
    return {0, mostCounted};
}

std::optional<int> asInt(std::optional<qint64> value) {
    return value ? std::optional<int>(int(*value)) : std::nullopt;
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
        for (size_t c = 0; c < failureCounterCount; ++c)
            writeField(text, heldCount(p.counters[c], mostCounted));
        text += '\n';
    }
    return text;
}

std::optional<DriveHistory> DriveHistory::parse(const QByteArray& text, const QString& key) {
    const QByteArray firstLine = header + key.toUtf8() + '\n';
    // Every line ends with its line end.
    if (!text.startsWith(firstLine) || !text.endsWith('\n'))
        return std::nullopt;
    DriveHistory history;
    history.points_.reserve(text.count('\n') - 1);
    const char* at = text.constData() + firstLine.size();
    const char* const textEnd = text.constData() + text.size();
    while (at < textEnd) {
        const char* lineEnd = std::find(at, textEnd, '\n');
        std::optional<qint64> v[fieldCount];
        bool ok = true;
        // Parsed in place: a history has thousands of lines, and the HTML run reads every
        // drive's.
        for (int f = 0; f < fieldCount && ok; ++f) {
            const char* stop = std::find(at, lineEnd, ' ');
            if ((stop == lineEnd) != (f == fieldCount - 1))
                return std::nullopt;
            const auto [least, most] = fieldLimits(f);
            ok = readField(at, stop, least, most, v[f]);
            at = stop == lineEnd ? stop : stop + 1;
        }
        if (!ok || at != lineEnd || !v[0] ||
            (!history.points_.isEmpty() && *v[0] <= history.points_.constLast().time))
            return std::nullopt;
        at = lineEnd + 1;
        HistoryPoint& p = history.points_.emplace_back();
        p.time = *v[0];
        p.temperature = asInt(v[1]);
        p.lowestTemperature = asInt(v[2]);
        p.highestTemperature = asInt(v[3]);
        p.health = asInt(v[4]);
        p.lowestHealth = asInt(v[5]);
        p.highestHealth = asInt(v[6]);
        p.performance = asInt(v[7]);
        if (v[8])
            p.bytesWritten = double(*v[8]) * 1e6;
        for (int c = 0; c < failureCounterCount; ++c) {
            if (v[9 + c])
                p.counters.set(size_t(c), double(*v[9 + c]));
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
