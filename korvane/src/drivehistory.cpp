#include "drivehistory.h"

#include "units.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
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

void writeField(QByteArray& line, std::optional<qint64> value) {
    if (!line.isEmpty())
        line += ' ';
    if (value)
        line += QByteArray::number(*value);
    else
        line += '-';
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

// One field of a kept line; false when it is neither "-" nor a whole number within limits.
bool readField(const QByteArray& field, qint64 least, qint64 most, std::optional<qint64>& out) {
    if (field == "-") {
        out.reset();
        return true;
    }
    bool ok = false;
    const qint64 value = field.toLongLong(&ok);
    if (!ok || value < least || value > most)
        return false;
    out = value;
    return true;
}

std::optional<int> asInt(std::optional<qint64> value) {
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

} // namespace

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
    point.counters = counters;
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
        QByteArray line;
        writeField(line, std::clamp<qint64>(p.time, 0, latestTime));
        for (const std::optional<int>& degrees :
             {p.temperature, p.lowestTemperature, p.highestTemperature})
            writeField(line, held(degrees, lowestDegrees, highestDegrees));
        for (const std::optional<int>& percent :
             {p.health, p.lowestHealth, p.highestHealth, p.performance})
            writeField(line, held(percent, 0, 100));
        writeField(line, heldCount(p.bytesWritten ? std::optional<double>(*p.bytesWritten / 1e6)
                                                  : std::nullopt,
                                   mostMegabytes));
        for (const std::optional<double>& count : p.counters)
            writeField(line, heldCount(count, mostCounted));
        text += line + '\n';
    }
    return text;
}

std::optional<DriveHistory> DriveHistory::parse(const QByteArray& text, const QString& key) {
    const QList<QByteArray> lines = text.split('\n');
    // Every line ends with its line end, so the last part is empty.
    if (lines.size() < 2 || lines.first() != header + key.toUtf8() || !lines.constLast().isEmpty())
        return std::nullopt;
    DriveHistory history;
    history.points_.reserve(lines.size() - 2);
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split(' ');
        if (fields.size() != fieldCount)
            return std::nullopt;
        std::optional<qint64> v[fieldCount];
        const auto within = [&](int index, qint64 least, qint64 most) {
            return readField(fields.at(index), least, most, v[index]);
        };
        bool ok = within(0, 0, latestTime) && v[0];
        for (int f = 1; f <= 3; ++f)
            ok = ok && within(f, lowestDegrees, highestDegrees);
        for (int f = 4; f <= 7; ++f)
            ok = ok && within(f, 0, 100);
        ok = ok && within(8, 0, mostMegabytes);
        for (int f = 9; f < fieldCount; ++f)
            ok = ok && within(f, 0, mostCounted);
        if (!ok || (!history.points_.isEmpty() && *v[0] <= history.points_.constLast().time))
            return std::nullopt;
        HistoryPoint p;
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
                p.counters[size_t(c)] = double(*v[9 + c]);
        }
        history.points_.append(p);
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
