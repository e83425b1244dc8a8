#include "drivereading.h"

#include "units.h"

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
    // Earlier versions kept a drive's last reading with its identity beside the smartctl output;
    // reading it so spares a sleeping drive from being woken once after an update.
    reading.target =
        json.contains(QLatin1String("target"))
            ? targetFromJson(json.value(QLatin1String("target")).toObject())
            : targetFromJson({{QStringLiteral("identity"), json.value(QLatin1String("identity"))}});
    reading.smartctl = json.value(QLatin1String("smartctl")).toObject();
    reading.takenAt = clampedInteger<qint64>(json.value(QLatin1String("taken_at")).toDouble());
    reading.asleep = json.value(QLatin1String("asleep")).toBool();
    reading.failure = json.value(QLatin1String("failure")).toString();
    return reading;
}
