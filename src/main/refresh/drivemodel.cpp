// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drivemodel.h"

#include "apperror.h"
#include "common/sharedfacts.h"

namespace korvanelight {

namespace {
// One drive's entry of a list, or nothing where the list does not tell it (reportvalues.h).
std::optional<QString> told(const DiskValueLists& values, QStringList DiskValueLists::*list,
                            int drive) {
    try {
        return driveEntry(values, list, drive);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

ScannedDrive scanned(const DiskValueLists& values, int index) {
    const auto entry = [&values, index](QStringList DiskValueLists::*list) {
        return told(values, list, index);
    };
    ScannedDrive drive;
    drive.index = index;
    drive.identity.number = values.DiskNumberBox.at(index);
    const std::optional<QString> model = entry(&DiskValueLists::ModelIDBox);
    drive.identified = model.has_value();
    drive.identity.model = model.value_or(QString());
    drive.name = entry(&DiskValueLists::SelfTestDriveBox).value_or(QString());

    const std::optional<QString> description = entry(&DiskValueLists::DescriptionBox);
    const std::optional<QString> tip = entry(&DiskValueLists::TipBox);
    const std::optional<QString> colour = entry(&DiskValueLists::ColorBox);
    const std::optional<QString> health = entry(&DiskValueLists::HealtBox);
    const std::optional<QString> temperature = entry(&DiskValueLists::CurrentTempBox);
    drive.readable = drive.identified && description && tip && colour && health && temperature;
    if (drive.readable) {
        drive.description = *description;
        drive.tip = *tip;
        drive.verdict = verdictOf(*colour, *health);
        drive.temperature = integerOf(*temperature);
    }
    // A list of the solid-state mark out of step says nothing of this drive: taken as a hard
    // disk, whose lower limit tells sooner, rather than left out of the alerts altogether.
    drive.solidState = marksSolidState(entry(&DiskValueLists::DataSetBox).value_or(QString()));
    // "? °C" where Korvane names none. A report of an older Korvane gives none at all, nor does a
    // list out of step: the limit of the drive's kind, as Korvane takes it for a drive that names
    // none.
    if (const std::optional<QString> limit = entry(&DiskValueLists::TemperatureLimitBox)) {
        drive.temperatureLimit = integerOf(*limit);
    } else {
        drive.temperatureLimit = shared::temperatureLimit(std::nullopt, !drive.solidState);
    }
    drive.deviceClass =
        shared::deviceClassOfMarker(entry(&DiskValueLists::DeviceClassBox).value_or(QString()));
    drive.health = health.value_or(QString());
    drive.powerOn = entry(&DiskValueLists::PowerOnTimeBox).value_or(QString());
    drive.selfTest = entry(&DiskValueLists::SelfTestBox).value_or(QString());
    // Whose test an entry is cannot be told in a list out of step, not even the first drive's:
    // an older Korvane's report has none at all.
    if (values.LastSelfTestBox.size() == values.DiskNumberBox.size()) {
        drive.lastSelfTest = values.LastSelfTestBox.at(index);
    }
    return drive;
}
} // namespace

DriveModel::DriveModel(const DiskValueLists& values) {
    const int count = reportDriveCount(values);
    drives_.reserve(count);
    for (int index = 0; index < count; ++index) {
        drives_ << scanned(values, index);
    }
}

const ScannedDrive& DriveModel::drive(int index) const {
    static const ScannedDrive none;
    return index >= 0 && index < size() ? drives_.at(index) : none;
}

std::optional<int> DriveModel::find(const DriveIdentity& identity) const {
    for (const ScannedDrive& drive : drives_) {
        if (drive.identified && drive.identity == identity) {
            return drive.index;
        }
    }
    return std::nullopt;
}

std::optional<int> DriveModel::findNamed(const QString& name) const {
    for (const ScannedDrive& drive : drives_) {
        if (!name.isEmpty() && drive.name == name) {
            return drive.index;
        }
    }
    return std::nullopt;
}

} // namespace korvanelight
