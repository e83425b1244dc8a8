// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/drivereport.h"

#include "base/units.h"
#include "common/selftestcontract.h"
#include "discover/driveclass.h"
#include "judge/drivefacts.h"
#include "judge/selftestlog.h"

namespace korvane {

namespace {

// A temperature the drive does not report is unknown, never 0 °C: the window shows "?".
QString degrees(const std::optional<int>& value) {
    return value ? QStringLiteral("%1 °C").arg(*value) : QStringLiteral("? °C");
}

QString percent(const std::optional<int>& value) {
    return value ? QStringLiteral("%1 %").arg(*value) : QStringLiteral("? %");
}

QString interfaceOf(const DriveReading& reading, const SmartData& data) {
    QString text;
    if (data.protocol == QLatin1String("NVMe"))
        text = QStringLiteral("NVMe %1").arg(data.nvmeVersion).trimmed();
    else if (data.protocol == QLatin1String("ATA"))
        text = data.sataVersion.isEmpty() ? QStringLiteral("ATA") : data.sataVersion;
    else if (!data.protocol.isEmpty())
        text = data.protocol;
    if (!data.linkCurrentText.isEmpty()) {
        text += QStringLiteral(", %1").arg(data.linkCurrentText);
        if (!data.linkMaxText.isEmpty() && data.linkMaxText != data.linkCurrentText)
            text += QStringLiteral(" (up to %1)").arg(data.linkMaxText);
    }
    if (reading.target.usb)
        text = text.isEmpty() ? QStringLiteral("USB") : QStringLiteral("USB, %1").arg(text);
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}

QString kindText(DriveKind kind) {
    switch (kind) {
    case DriveKind::SolidState:
        return QStringLiteral("Solid-state drive");
    case DriveKind::HardDisk:
        return QStringLiteral("Hard disk");
    case DriveKind::Unknown:
        break;
    }
    return QStringLiteral("Unknown drive");
}

// Why a drive that could not be read gives nothing, and what the user can do, by what it is.
QString unreadTip(const KernelClass& deviceClass) {
    switch (deviceClass.deviceClass) {
    case DeviceClass::VirtualDisk:
        return QStringLiteral("Check the health of the host's own drives, on the host.");
    case DeviceClass::RaidVolume:
        return QStringLiteral("The RAID controller's own tool shows the volume's state.");
    case DeviceClass::Emmc:
        return QStringLiteral("\"mmc extcsd read\" (mmc-utils) shows the chip's wear.");
    case DeviceClass::MemoryCard:
        return QStringLiteral("Keep a copy of what matters on another drive.");
    case DeviceClass::Usb:
        return QStringLiteral(
            "Many USB sticks and adapters do not pass health data on. A drive in a USB case "
            "may report it once smartctl knows the case's adapter, or when fitted inside the "
            "computer.");
    case DeviceClass::Unknown:
    case DeviceClass::Nvme:
    case DeviceClass::Sata:
    case DeviceClass::Sas:
        break;
    }
    return {};
}

// What the window's File > Start Self-Test offers for the drive.
void describeSelfTest(const DriveReading& reading, const SmartData& data, DriveReport& report) {
    const DriveSelfTests& tests = data.selfTests;
    // The drive as Korvane takes it back: for a self-test, and for File > Accept This Warning…
    // on any drive it judged, whether or not it can test itself.
    if (data.hasSmart && reading.failure.isEmpty())
        report.selfTestDrive = shared::driveArgument(reading.target.device, data.serial);
    if (data.hasSmart && reading.failure.isEmpty())
        report.lastSelfTest = lastSelfTestText(tests);
    if (!data.hasSmart || !tests.supported || !reading.failure.isEmpty()) {
        report.selfTest =
            shared::selfTestField(QStringLiteral("Not possible"), shared::selfTestNotPossible);
        return;
    }
    if (tests.running)
        report.selfTest = shared::selfTestField(
            tests.percentLeft ? QStringLiteral("Running, about %1 % left").arg(*tests.percentLeft)
                              : QStringLiteral("Running"),
            shared::selfTestRunning);
    else if (const std::optional<int> minutes = tests.shortMinutes)
        report.selfTest = shared::selfTestField(
            QStringLiteral("Short test, about %1").arg(countText(*minutes, "minute", "minutes")),
            QString::number(*minutes));
    else
        report.selfTest = shared::selfTestField(QStringLiteral("Short test, length not given"),
                                                shared::selfTestLengthNotGiven);
}

} // namespace

DriveReport describeDrive(int number, const DriveReading& reading, const SmartData& data,
                          const Assessment& assessment) {
    DriveReport report;
    report.number = number;
    report.device = reading.target.device;
    if (!reading.target.type.isEmpty())
        report.device += QStringLiteral(" (-d %1)").arg(reading.target.type);
    report.model = !data.model.isEmpty()             ? data.model
                   : !reading.target.model.isEmpty() ? reading.target.model
                                                     : reading.target.device;
    report.serial = data.serial.isEmpty() ? QStringLiteral("unknown") : data.serial;
    report.firmware = data.firmware.isEmpty() ? QStringLiteral("unknown") : data.firmware;
    report.capacity = data.capacityBytes             ? formatBytes(*data.capacityBytes)
                      : reading.target.sizeBytes > 0 ? formatBytes(reading.target.sizeBytes)
                                                     : QStringLiteral("unknown");
    report.interface = interfaceOf(reading, data);
    report.kind = kindText(assessment.kind);
    const KernelClass deviceClass =
        driveClass(reading.target.kernelClass, reading.target.type, data.protocol,
                   smartctlErrors(reading.smartctl), data.hasSmart && reading.failure.isEmpty());
    report.deviceClass = deviceClassField(deviceClass);
    report.colour = verdictColour(assessment.verdict());

    report.health = percent(assessment.health);
    report.performance = percent(assessment.performance);
    report.currentTemperature = degrees(assessment.currentTemperature);
    report.highestTemperature = degrees(assessment.highestTemperature);
    report.temperatureLimit =
        degrees(assessment.health ? temperatureLimit(data, assessment.kind) : std::nullopt);
    if (assessment.kind != DriveKind::Unknown)
        report.solidState = assessment.kind == DriveKind::SolidState;
    report.dataSet =
        report.solidState.value_or(false) ? QStringLiteral("Yes [1]") : QStringLiteral("No [0]");
    report.powerOnTime =
        data.powerOnHours ? formatPowerOnTime(*data.powerOnHours) : QStringLiteral("unknown");
    report.remainingLifetime = formatLifetime(assessment.remaining);
    report.lifetimeWrites =
        assessment.bytesWritten ? formatBytes(*assessment.bytesWritten) : QStringLiteral("unknown");
    report.readingTime = reportTime(reading.takenAt);
    describeSelfTest(reading, data, report);

    report.description = assessment.description();
    report.tip = assessment.tip();
    if (!reading.failure.isEmpty()) {
        report.description =
            QStringLiteral("Korvane could not read the drive's health: %1.").arg(reading.failure);
        if (reading.failure.contains(QLatin1String("did not answer")))
            report.tip = QStringLiteral("Check the drive's connection; it did not answer in time.");
        else if (const QString tip = unreadTip(deviceClass); !tip.isEmpty())
            report.tip = tip;
    }
    if (reading.asleep)
        report.description +=
            QStringLiteral(" The drive is asleep and was not woken; these values are from %1.")
                .arg(report.readingTime);
    if (reading.idle)
        report.description += QStringLiteral(" The drive is idle and was not asked, so that it "
                                             "can spin down; these values are from %1.")
                                  .arg(report.readingTime);
    return report;
}

} // namespace korvane
