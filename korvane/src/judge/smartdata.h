// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/selftestlog.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

struct AtaAttribute {
    int id = 0;
    QString name;
    int value = 0; // normalized
    int threshold = 0;
    bool prefailure = false;
    QString whenFailed; // "", "now", "past"
    double raw = 0;
    QString rawText;
};

struct NvmeHealth {
    int criticalWarning = 0;
    std::optional<int> availableSpare;
    std::optional<int> spareThreshold;
    std::optional<int> percentageUsed;
    std::optional<double> dataUnitsWritten;
    double mediaErrors = 0;
    double warningTemperatureMinutes = 0;
    double criticalTemperatureMinutes = 0;
    // Entries of the drive's error information log since it was made: every command that
    // failed, most of them harmless (one the drive does not support). Told, never judged.
    std::optional<double> errorLogEntries;
};

// A SCSI disk's error counter log pages: errors the drive could not correct, per command kind.
struct ScsiErrorCounters {
    double readUncorrected = 0;
    double writeUncorrected = 0;
    double verifyUncorrected = 0;

    double total() const { return readUncorrected + writeUncorrected + verifyUncorrected; }
};

// What smartctl -x --json told about one drive, in the terms the health model needs. Values a
// drive does not report stay empty; nothing is guessed here.
struct SmartData {
    QString model;
    QString serial;
    QString firmware;
    QString protocol; // "ATA", "NVMe", "SCSI"
    std::optional<double> capacityBytes;
    std::optional<int> rotationRate;
    bool trim = false;
    int logicalSectorSize = 512;
    QString sataVersion;
    QString nvmeVersion;
    std::optional<double> linkCurrent; // bits per second
    std::optional<double> linkMax;
    QString linkCurrentText;
    QString linkMaxText;

    bool hasSmart = false; // health data to judge
    std::optional<bool> smartPassed;
    std::optional<int> temperature;
    std::optional<int> lifetimeMaxTemperature;
    std::optional<int> lifetimeMinTemperature;
    std::optional<int> temperatureLimit; // the drive's highest operating temperature
    std::optional<double> powerOnHours;
    QList<AtaAttribute> attributes;
    QMap<QString, double> deviceStatistics; // ATA device statistics by name
    std::optional<NvmeHealth> nvme;
    std::optional<double> scsiGrownDefects; // defects, not bytes of the list
    std::optional<ScsiErrorCounters> scsiErrors;
    std::optional<int> scsiEnduranceUsed;       // SCSI SSDs: percentage used endurance indicator
    std::optional<double> scsiGigabytesWritten; // the error counter log's writes, 10^9 bytes
    std::optional<int> smartctlEnduranceUsed;   // newer smartctl sums up wear itself
    DriveSelfTests selfTests;

    const AtaAttribute* attribute(int id) const;
    std::optional<double> statistic(const QString& name) const;
};

SmartData parseSmartData(const QJsonObject& json);

// Whether smartctl's answer holds health data to judge: SMART status or attributes, the NVMe
// health log, or a SCSI disk's logs (readable even with its SMART reporting switched off).
bool hasHealthData(const QJsonObject& json);

// smartctl's own messages of severity "error", in the order it gave them.
QStringList smartctlErrors(const QJsonObject& json);

} // namespace korvane
