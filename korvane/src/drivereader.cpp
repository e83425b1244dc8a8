#include "drivereader.h"

#include "smartctlrunner.h"
#include "smartctlstatus.h"
#include "smartdata.h"
#include "statestore.h"
#include "units.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject targetToJson(const DriveTarget& target) {
    return {{QStringLiteral("device"), target.device},
            {QStringLiteral("type"), target.type},
            {QStringLiteral("block"), target.blockName},
            {QStringLiteral("placement"), int(target.placement)},
            {QStringLiteral("usb"), target.usb},
            {QStringLiteral("identity"), target.identity},
            {QStringLiteral("model"), target.model},
            {QStringLiteral("size"), target.sizeBytes}};
}

DriveTarget targetFromJson(const QJsonObject& json) {
    DriveTarget target;
    target.device = json.value(QLatin1String("device")).toString();
    target.type = json.value(QLatin1String("type")).toString();
    target.blockName = json.value(QLatin1String("block")).toString();
    target.placement = Placement(json.value(QLatin1String("placement")).toInt());
    target.usb = json.value(QLatin1String("usb")).toBool();
    target.identity = json.value(QLatin1String("identity")).toString();
    target.model = json.value(QLatin1String("model")).toString();
    target.sizeBytes = json.value(QLatin1String("size")).toDouble();
    return target;
}

} // namespace

QJsonObject DriveReading::toJson() const {
    return {{QStringLiteral("target"), targetToJson(target)},
            {QStringLiteral("smartctl"), smartctl},
            {QStringLiteral("taken_at"), takenAt},
            {QStringLiteral("asleep"), asleep},
            {QStringLiteral("failure"), failure}};
}

DriveReading DriveReading::fromJson(const QJsonObject& json) {
    DriveReading reading;
    reading.target = targetFromJson(json.value(QLatin1String("target")).toObject());
    reading.smartctl = json.value(QLatin1String("smartctl")).toObject();
    reading.takenAt = clampedInteger<qint64>(json.value(QLatin1String("taken_at")).toDouble());
    reading.asleep = json.value(QLatin1String("asleep")).toBool();
    reading.failure = json.value(QLatin1String("failure")).toString();
    return reading;
}

DriveReader::DriveReader(const SmartctlRunner& runner, StateStore& state, qint64 now)
    : runner_(runner), state_(state), now_(now) {}

DriveReading DriveReader::read(const DriveTarget& target) {
    DriveReading reading;
    reading.target = target;
    reading.takenAt = now_;

    QStringList arguments{QStringLiteral("-x"), QStringLiteral("--json=c")};
    if (!target.type.isEmpty())
        arguments << QStringLiteral("-d") << target.type;
    const QStringList politeArguments = QStringList(arguments)
                                        << QStringLiteral("-n")
                                        << QStringLiteral("standby,%1").arg(StandbyExitStatus)
                                        << target.device;
    SmartctlResult result = runner_.run(politeArguments);

    if (result.outcome == SmartctlResult::Outcome::Finished &&
        result.exitStatus == StandbyExitStatus) {
        const std::optional<QJsonObject> earlier = state_.driveReading(target.key());
        const QString earlierIdentity =
            earlier ? earlier->value(QLatin1String("identity")).toString() : QString();
        if (earlier && earlierIdentity == target.identity) {
            reading.smartctl = earlier->value(QLatin1String("smartctl")).toObject();
            reading.takenAt =
                clampedInteger<qint64>(earlier->value(QLatin1String("taken_at")).toDouble());
            reading.asleep = true;
            return reading;
        }
        // Never read before (or another drive sits at this name now): wake it this once, so
        // that there is a reading to fall back on from now on.
        result = runner_.run(arguments << target.device);
    }

    if (result.outcome != SmartctlResult::Outcome::Finished) {
        reading.failure = result.error;
        return reading;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(result.output, &parseError);
    if (!document.isObject()) {
        reading.failure =
            QStringLiteral("smartctl's answer is not JSON (%1)").arg(parseError.errorString());
        return reading;
    }
    reading.smartctl = document.object();
    if (!hasHealthData(reading.smartctl)) {
        const QString error = smartctlErrors(reading.smartctl).value(0);
        reading.failure = error.isEmpty() ? QStringLiteral("smartctl found no SMART data")
                                          : QStringLiteral("smartctl: %1").arg(error);
        return reading;
    }
    state_.saveDriveReading(target.key(), {{QStringLiteral("identity"), target.identity},
                                           {QStringLiteral("taken_at"), reading.takenAt},
                                           {QStringLiteral("smartctl"), reading.smartctl}});
    return reading;
}

std::optional<QList<DriveReading>> recentReadings(const StateStore& state, qint64 now) {
    const std::optional<QJsonObject> run = state.lastRun();
    if (!run)
        return std::nullopt;
    const qint64 age = now - clampedInteger<qint64>(run->value(QLatin1String("time")).toDouble());
    if (age < 0 || age >= reuseWindow.count())
        return std::nullopt;
    QList<DriveReading> readings;
    for (const QJsonValue& value : run->value(QLatin1String("drives")).toArray())
        readings.append(DriveReading::fromJson(value.toObject()));
    return readings;
}

void keepReadings(StateStore& state, const QList<DriveReading>& readings, qint64 now) {
    QJsonArray drives;
    for (const DriveReading& reading : readings)
        drives.append(reading.toJson());
    state.saveLastRun({{QStringLiteral("time"), now}, {QStringLiteral("drives"), drives}});
}
