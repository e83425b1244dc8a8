// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/drivereading.h"

#include "base/units.h"
#include "judge/selftestlog.h"

#include <QJsonArray>

namespace korvane {

namespace {

// Converts a drive reading to JSON and back, and cuts smartctl's answer down to the sections that
// are kept. toJson and fromJson mirror each other through paired helpers that share key names, so
// a new field has to be added on both sides or it is lost on the way back. Reading is lenient: a
// missing plain field becomes an empty string, false or 0, while the I/O counters come back whole
// or not at all. toJson writes the smartctl object as it stands; trimming is the separate work of
// keptSmartctlSections.
QJsonObject targetToJson(const DriveTarget& target) {
    return {{QStringLiteral("device"), target.device},
            {QStringLiteral("type"), target.type},
            {QStringLiteral("block"), target.blockName},
            {QStringLiteral("placement"), int(target.placement)},
            {QStringLiteral("usb"), target.usb},
            {QStringLiteral("identity"), target.identity},
            {QStringLiteral("model"), target.model},
            {QStringLiteral("size"), target.sizeBytes},
            {QStringLiteral("class"),
             QString(shared::deviceClassRow(target.kernelClass.deviceClass).marker)},
            {QStringLiteral("class_detail"), target.kernelClass.detail}};
}

DriveTarget targetFromJson(const QJsonObject& json) {
    DriveTarget target;
    target.device = json.value(QLatin1String("device")).toString();
    target.type = json.value(QLatin1String("type")).toString();
    target.blockName = json.value(QLatin1String("block")).toString();
    // Kept as the enumerator's number, so renumbering Placement would change the meaning of
    // readings already kept.
    target.placement = Placement(json.value(QLatin1String("placement")).toInt());
    target.usb = json.value(QLatin1String("usb")).toBool();
    target.identity = json.value(QLatin1String("identity")).toString();
    target.model = json.value(QLatin1String("model")).toString();
    target.sizeBytes = json.value(QLatin1String("size")).toDouble();
    // The class is kept as its row's marker text instead of a number, so it does not depend on the
    // order of the enumerators as the placement does.
    target.kernelClass = {
        shared::deviceClassOfMarker(json.value(QLatin1String("class")).toString()),
        json.value(QLatin1String("class_detail")).toString()};
    return target;
}

// The four counts carry no names: their position is their meaning, and ioFromJson takes them in
// this same order.
QJsonArray ioToJson(const IoCounters& io) {
    return {io.reads, io.sectorsRead, io.writes, io.sectorsWritten};
}

std::optional<IoCounters> ioFromJson(const QJsonValue& value) {
    // An absent key or a value that is no array gives an empty array here, so a reading kept
    // without counters fails the size check and comes back without them.
    const QJsonArray array = value.toArray();
    if (array.size() != 4)
        return std::nullopt;
    for (const QJsonValue& number : array) {
        if (!number.isDouble())
            return std::nullopt;
    }
    return IoCounters{array.at(0).toDouble(), array.at(1).toDouble(), array.at(2).toDouble(),
                      array.at(3).toDouble()};
}

} // namespace

QJsonObject DriveReading::toJson() const {
    QJsonObject json{{QStringLiteral("target"), targetToJson(target)},
                     {QStringLiteral("smartctl"), smartctl},
                     {QStringLiteral("taken_at"), takenAt},
                     {QStringLiteral("asleep"), asleep},
                     {QStringLiteral("idle"), idle},
                     {QStringLiteral("failure"), failure}};
    // Unknown counters leave the key out altogether, which keeps them distinct from four counts of
    // 0.
    if (io)
        json.insert(QStringLiteral("io"), ioToJson(*io));
    return json;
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
    // JSON numbers are read as doubles, and a plain cast of one beyond qint64's range would be
    // undefined. A missing time becomes 0.
    reading.takenAt = clampedInteger<qint64>(json.value(QLatin1String("taken_at")).toDouble());
    reading.asleep = json.value(QLatin1String("asleep")).toBool();
    reading.idle = json.value(QLatin1String("idle")).toBool();
    reading.failure = json.value(QLatin1String("failure")).toString();
    reading.io = ioFromJson(json.value(QLatin1String("io")));
    return reading;
}

QJsonObject keptSmartctlSections(const QJsonObject& json) {
    // Every key parseSmartData reads; a test holds the two together over every fixture.
    static const char* const kept[] = {
        "smartctl",
        "device",
        "model_name",
        "scsi_vendor",
        "scsi_product",
        "serial_number",
        "firmware_version",
        "scsi_revision",
        "user_capacity",
        "nvme_total_capacity",
        "rotation_rate",
        "trim",
        "logical_block_size",
        "smart_support",
        "smart_status",
        "temperature",
        "power_on_time",
        "endurance_used",
        "ata_smart_attributes",
        "ata_device_statistics",
        "interface_speed",
        "sata_version",
        "nvme_version",
        "nvme_smart_health_information_log",
        "scsi_grown_defect_list",
        "scsi_error_counter_log",
        "scsi_percentage_used_endurance_indicator",
        "scsi_environmental_reports",
    };
    QJsonObject out;
    // Sections are picked by their top-level key and copied whole, with everything nested in them.
    for (const char* key : kept) {
        const QJsonValue value = json.value(QLatin1String(key));
        // Undefined means that smartctl gave no such section, so it stays absent; a section given
        // as null is copied as null.
        if (!value.isUndefined())
            out.insert(QLatin1String(key), value);
    }
    // The self-test sections are missing from the list above because this call picks them from the
    // full answer and adds them to out.
    keepSelfTestSections(json, out);
    return out;
}

} // namespace korvane
