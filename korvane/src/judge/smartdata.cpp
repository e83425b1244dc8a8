// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/smartdata.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace korvane {

namespace {

// A number no int can hold is no reading: no drive counts that far, and converting it would be
// undefined.
std::optional<int> optionalInt(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!(number > double(std::numeric_limits<int>::min()) - 1 &&
          number < double(std::numeric_limits<int>::max()) + 1))
        return std::nullopt;
    return int(number);
}

// The widths of the fields a drive reports in: the NVMe health log's percentages and critical
// warning, an ATA attribute's number, normalized value and threshold are one byte each, an ATA
// raw value is 48 bits. A value beyond its field is not what the drive sent: no reading.
constexpr int byteField = 255;
constexpr double rawField = 281474976710655.0; // 2^48 - 1

std::optional<int> byteValue(const QJsonValue& value) {
    const std::optional<int> number = optionalInt(value);
    if (!number || *number < 0 || *number > byteField || double(*number) != value.toDouble())
        return std::nullopt;
    return number;
}

std::optional<double> optionalNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

QString textOf(const QJsonObject& json, const char* key) {
    return json.value(QLatin1String(key)).toString().simplified();
}

double bitsPerSecond(const QJsonObject& speed) {
    return speed.value(QLatin1String("units_per_second")).toDouble() *
           speed.value(QLatin1String("bits_per_unit")).toDouble();
}

void readAta(const QJsonObject& json, SmartData& data) {
    const QJsonArray table = json.value(QLatin1String("ata_smart_attributes"))
                                 .toObject()
                                 .value(QLatin1String("table"))
                                 .toArray();
    for (const QJsonValue& value : table) {
        const QJsonObject row = value.toObject();
        const QJsonObject raw = row.value(QLatin1String("raw")).toObject();
        const std::optional<int> id = byteValue(row.value(QLatin1String("id")));
        const std::optional<int> normalized = byteValue(row.value(QLatin1String("value")));
        const std::optional<int> threshold = byteValue(row.value(QLatin1String("thresh")));
        const double rawValue = raw.value(QLatin1String("value")).toDouble();
        // A row with a field its width cannot hold is not the drive's: the attribute is not
        // reported.
        if (!id || !normalized || !(rawValue >= 0 && rawValue <= rawField) ||
            (row.contains(QLatin1String("thresh")) && !threshold))
            continue;
        AtaAttribute attribute;
        attribute.id = *id;
        attribute.name = row.value(QLatin1String("name")).toString();
        attribute.value = *normalized;
        attribute.threshold = threshold.value_or(0);
        attribute.whenFailed = row.value(QLatin1String("when_failed")).toString();
        attribute.prefailure = row.value(QLatin1String("flags"))
                                   .toObject()
                                   .value(QLatin1String("prefailure"))
                                   .toBool();
        attribute.raw = rawValue;
        attribute.rawText = raw.value(QLatin1String("string")).toString();
        data.attributes.append(attribute);
    }
    const QJsonArray pages = json.value(QLatin1String("ata_device_statistics"))
                                 .toObject()
                                 .value(QLatin1String("pages"))
                                 .toArray();
    for (const QJsonValue& page : pages) {
        for (const QJsonValue& entry : page.toObject().value(QLatin1String("table")).toArray()) {
            const QJsonObject row = entry.toObject();
            const QJsonObject flags = row.value(QLatin1String("flags")).toObject();
            if (flags.contains(QLatin1String("valid")) &&
                !flags.value(QLatin1String("valid")).toBool())
                continue;
            const QJsonValue number = row.value(QLatin1String("value"));
            const QString name = row.value(QLatin1String("name")).toString();
            if (number.isDouble() && !name.isEmpty() && !data.deviceStatistics.contains(name))
                data.deviceStatistics.insert(name, number.toDouble());
        }
    }
    const QJsonObject speed = json.value(QLatin1String("interface_speed")).toObject();
    const QJsonObject max = speed.value(QLatin1String("max")).toObject();
    const QJsonObject current = speed.value(QLatin1String("current")).toObject();
    if (bitsPerSecond(max) > 0) {
        data.linkMax = bitsPerSecond(max);
        data.linkMaxText = max.value(QLatin1String("string")).toString();
    }
    if (bitsPerSecond(current) > 0) {
        data.linkCurrent = bitsPerSecond(current);
        data.linkCurrentText = current.value(QLatin1String("string")).toString();
    }
    data.sataVersion = json.value(QLatin1String("sata_version"))
                           .toObject()
                           .value(QLatin1String("string"))
                           .toString();
}

void readNvme(const QJsonObject& json, SmartData& data) {
    const QJsonValue logValue = json.value(QLatin1String("nvme_smart_health_information_log"));
    if (!logValue.isObject())
        return;
    const QJsonObject log = logValue.toObject();
    NvmeHealth health;
    health.criticalWarning = byteValue(log.value(QLatin1String("critical_warning"))).value_or(0);
    health.availableSpare = byteValue(log.value(QLatin1String("available_spare")));
    health.spareThreshold = byteValue(log.value(QLatin1String("available_spare_threshold")));
    // A controller that does not fill the spare fields leaves both at 0 (emulated and some
    // low-cost drives); a spare really used up would raise critical warning bit 0 as well.
    if (health.availableSpare == 0 && health.spareThreshold == 0 &&
        !(health.criticalWarning & 0x01)) {
        health.availableSpare.reset();
        health.spareThreshold.reset();
    }
    health.percentageUsed = byteValue(log.value(QLatin1String("percentage_used")));
    health.dataUnitsWritten = optionalNumber(log.value(QLatin1String("data_units_written")));
    health.mediaErrors = log.value(QLatin1String("media_errors")).toDouble();
    health.warningTemperatureMinutes = log.value(QLatin1String("warning_temp_time")).toDouble();
    health.criticalTemperatureMinutes = log.value(QLatin1String("critical_comp_time")).toDouble();
    health.errorLogEntries = optionalNumber(log.value(QLatin1String("num_err_log_entries")));
    data.nvme = health;
    if (!data.temperature)
        data.temperature = optionalInt(log.value(QLatin1String("temperature")));
    if (!data.powerOnHours)
        data.powerOnHours = optionalNumber(log.value(QLatin1String("power_on_hours")));
    data.nvmeVersion = json.value(QLatin1String("nvme_version"))
                           .toObject()
                           .value(QLatin1String("string"))
                           .toString();
}

double uncorrected(const QJsonObject& log, const char* page) {
    return log.value(QLatin1String(page))
        .toObject()
        .value(QLatin1String("total_uncorrected_errors"))
        .toDouble();
}

void readScsi(const QJsonObject& json, SmartData& data) {
    data.scsiGrownDefects = optionalNumber(json.value(QLatin1String("scsi_grown_defect_list")));
    // Before 7.2 smartctl wrote the defect list's length in bytes here (its NEWS for 7.2: "Fixed
    // scsi_grown_defect_list value"); each defect descriptor takes 8 bytes in every format but
    // the old short-block one. An output that names no version is taken as a count: dividing a
    // real count would hide defects.
    const QJsonArray version =
        json.value(QLatin1String("smartctl")).toObject().value(QLatin1String("version")).toArray();
    const bool versionKnown = version.at(0).isDouble() && version.at(1).isDouble();
    const int major = version.at(0).toInt();
    const int minor = version.at(1).toInt();
    if (data.scsiGrownDefects && versionKnown && (major < 7 || (major == 7 && minor < 2)))
        *data.scsiGrownDefects = std::floor(*data.scsiGrownDefects / 8);

    const QJsonValue logValue = json.value(QLatin1String("scsi_error_counter_log"));
    if (logValue.isObject()) {
        const QJsonObject log = logValue.toObject();
        data.scsiErrors = ScsiErrorCounters{uncorrected(log, "read"), uncorrected(log, "write"),
                                            uncorrected(log, "verify")};
        // smartctl writes the figure as text with three decimals ("95310.004"), in its own
        // unit of 10^9 bytes; a later one may write it as a number.
        const QJsonValue processed = log.value(QLatin1String("write"))
                                         .toObject()
                                         .value(QLatin1String("gigabytes_processed"));
        bool ok = processed.isDouble();
        const double gigabytes = ok ? processed.toDouble() : processed.toString().toDouble(&ok);
        if (ok && std::isfinite(gigabytes) && gigabytes >= 0)
            data.scsiGigabytesWritten = gigabytes;
    }
    data.scsiEnduranceUsed =
        byteValue(json.value(QLatin1String("scsi_percentage_used_endurance_indicator")));
}

// From smartctl 7.4 a SCSI drive's temperature comes from its environmental reports log page
// (SPC-5, parameter code 0 for the first sensor), and the top-level "temperature" is gone.
void readScsiEnvironment(const QJsonObject& json, SmartData& data) {
    const QJsonObject reports = json.value(QLatin1String("scsi_environmental_reports")).toObject();
    // The keys come sorted: "temperature_1", the drive's own, before any other sensor.
    for (auto it = reports.begin(); it != reports.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("temperature_")))
            continue;
        const QJsonObject sensor = it.value().toObject();
        const std::optional<int> current = optionalInt(sensor.value(QLatin1String("current")));
        if (!current)
            continue;
        if (!data.temperature || *data.temperature <= 0)
            data.temperature = current;
        if (!data.lifetimeMaxTemperature)
            data.lifetimeMaxTemperature =
                optionalInt(sensor.value(QLatin1String("lifetime_maximum")));
        if (!data.lifetimeMinTemperature)
            data.lifetimeMinTemperature =
                optionalInt(sensor.value(QLatin1String("lifetime_minimum")));
        return;
    }
}

} // namespace

bool hasHealthData(const QJsonObject& json) {
    return json.contains(QLatin1String("smart_status")) ||
           json.contains(QLatin1String("ata_smart_attributes")) ||
           json.contains(QLatin1String("nvme_smart_health_information_log")) ||
           json.contains(QLatin1String("scsi_error_counter_log")) ||
           json.contains(QLatin1String("scsi_grown_defect_list"));
}

QStringList smartctlErrors(const QJsonObject& json) {
    QStringList errors;
    const QJsonArray messages =
        json.value(QLatin1String("smartctl")).toObject().value(QLatin1String("messages")).toArray();
    for (const QJsonValue& message : messages) {
        const QJsonObject m = message.toObject();
        if (m.value(QLatin1String("severity")).toString() == QLatin1String("error"))
            errors.append(m.value(QLatin1String("string")).toString());
    }
    return errors;
}

const AtaAttribute* SmartData::attribute(int id) const {
    for (const AtaAttribute& a : attributes) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

std::optional<double> SmartData::statistic(const QString& name) const {
    const auto it = deviceStatistics.constFind(name);
    if (it == deviceStatistics.constEnd())
        return std::nullopt;
    return *it;
}

SmartData parseSmartData(const QJsonObject& json) {
    SmartData data;
    data.protocol =
        json.value(QLatin1String("device")).toObject().value(QLatin1String("protocol")).toString();
    data.model = textOf(json, "model_name");
    if (data.model.isEmpty()) {
        data.model = (textOf(json, "scsi_vendor") + QLatin1Char(' ') + textOf(json, "scsi_product"))
                         .simplified();
    }
    data.serial = textOf(json, "serial_number");
    data.firmware = textOf(json, "firmware_version");
    if (data.firmware.isEmpty())
        data.firmware = textOf(json, "scsi_revision");
    data.capacityBytes = optionalNumber(
        json.value(QLatin1String("user_capacity")).toObject().value(QLatin1String("bytes")));
    if (!data.capacityBytes)
        data.capacityBytes = optionalNumber(json.value(QLatin1String("nvme_total_capacity")));
    data.rotationRate = optionalInt(json.value(QLatin1String("rotation_rate")));
    data.trim =
        json.value(QLatin1String("trim")).toObject().value(QLatin1String("supported")).toBool();
    data.logicalSectorSize = json.value(QLatin1String("logical_block_size")).toInt(512);
    if (data.logicalSectorSize <= 0)
        data.logicalSectorSize = 512;

    const QJsonObject status = json.value(QLatin1String("smart_status")).toObject();
    if (status.value(QLatin1String("passed")).isBool())
        data.smartPassed = status.value(QLatin1String("passed")).toBool();

    const QJsonObject temperature = json.value(QLatin1String("temperature")).toObject();
    data.temperature = optionalInt(temperature.value(QLatin1String("current")));
    data.lifetimeMaxTemperature = optionalInt(temperature.value(QLatin1String("lifetime_max")));
    data.lifetimeMinTemperature = optionalInt(temperature.value(QLatin1String("lifetime_min")));
    data.temperatureLimit = optionalInt(temperature.value(QLatin1String("op_limit_max")));
    // A limit of 0 °C or below is a drive's way of saying it has none.
    if (data.temperatureLimit && *data.temperatureLimit <= 0)
        data.temperatureLimit.reset();
    data.powerOnHours = optionalNumber(
        json.value(QLatin1String("power_on_time")).toObject().value(QLatin1String("hours")));
    data.smartctlEnduranceUsed = byteValue(json.value(QLatin1String("endurance_used"))
                                               .toObject()
                                               .value(QLatin1String("current_percent")));

    readAta(json, data);
    readNvme(json, data);
    readScsi(json, data);
    readScsiEnvironment(json, data);
    data.selfTests = parseSelfTests(json);

    const QJsonObject support = json.value(QLatin1String("smart_support")).toObject();
    const bool smartEnabled = support.value(QLatin1String("available")).toBool(true) &&
                              support.value(QLatin1String("enabled")).toBool(true);
    // A SCSI disk's SMART switch only stops it from raising informational exceptions; its log
    // pages, status and defect list stay readable, so it is judged from them.
    const bool scsi = data.protocol == QLatin1String("SCSI");
    data.hasSmart = (smartEnabled || scsi) && hasHealthData(json);
    return data;
}

} // namespace korvane
