// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "discover/driveclass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace korvane {

namespace {

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256)).simplified();
}

struct DriverRow {
    const char* driver; // the name under /sys/bus/*/drivers/
    DeviceClass deviceClass;
    const char* detail; // nullptr: the driver's own name
};

// The kernel's drivers that say what stands between the computer and the disk. Names from the
// drivers' own module names in Linux (drivers/block/virtio_blk.c, drivers/scsi/virtio_scsi.c,
// drivers/block/xen-blkfront.c registers "vbd", drivers/scsi/storvsc_drv.c "hv_storvsc",
// drivers/scsi/vmw_pvscsi.c, drivers/usb/storage/ "usb-storage" and "uas", drivers/scsi/ for the
// RAID controllers, drivers/nvme/host/pci.c "nvme", drivers/mmc/core/block.c "mmcblk").
const DriverRow driverRows[] = {
    {"virtio_blk", DeviceClass::VirtualDisk, "virtio"},
    {"virtio_scsi", DeviceClass::VirtualDisk, "virtio"},
    {"vbd", DeviceClass::VirtualDisk, "Xen"},
    {"hv_storvsc", DeviceClass::VirtualDisk, "Hyper-V"},
    {"vmw_pvscsi", DeviceClass::VirtualDisk, "VMware"},
    {"usb-storage", DeviceClass::Usb, ""},
    {"uas", DeviceClass::Usb, ""},
    {"megaraid_sas", DeviceClass::RaidVolume, nullptr},
    {"megaraid_mbox", DeviceClass::RaidVolume, nullptr},
    {"aacraid", DeviceClass::RaidVolume, nullptr},
    {"hpsa", DeviceClass::RaidVolume, nullptr},
    {"cciss", DeviceClass::RaidVolume, nullptr},
    {"smartpqi", DeviceClass::RaidVolume, nullptr},
    {"arcmsr", DeviceClass::RaidVolume, nullptr},
    {"3w-9xxx", DeviceClass::RaidVolume, nullptr},
    {"3w-sas", DeviceClass::RaidVolume, nullptr},
    {"nvme", DeviceClass::Nvme, ""},
    {"mmcblk", DeviceClass::Emmc, ""}, // or a memory card: the card's type file tells
};

// What emulators call the disks they make up, in the identity every such disk gives (ATA
// IDENTIFY or SCSI INQUIRY, which the kernel shows as the device's vendor and model): QEMU's
// hw/ide/core.c and hw/scsi/scsi-disk.c, VirtualBox's, VMware's and Hyper-V's virtual disks.
// They sit behind ordinary emulated controllers (AHCI, LSI), whose drivers say nothing.
const std::pair<const char*, const char*> emulatedDisks[] = {
    {"QEMU HARDDISK", "QEMU"},        {"VBOX HARDDISK", "VirtualBox"},
    {"VMware Virtual", "VMware"},     {"VMware, Virtual disk", "VMware"},
    {"Msft Virtual Disk", "Hyper-V"},
};

// The name of the driver bound to a device directory, from its "driver" link.
QString driverOf(const QDir& device) {
    const QFileInfo link(device.filePath(QStringLiteral("driver")));
    return link.exists() ? QFileInfo(link.canonicalFilePath()).fileName() : QString();
}

// "bridge JMicron JMS578, 152d:0578" from the USB device's own files, nearest of the disk's
// parents.
QString usbBridge(QDir device, const QString& devicesRoot) {
    while (device.absolutePath().startsWith(devicesRoot) && device.absolutePath() != devicesRoot) {
        const QString vendorId = readText(device.filePath(QStringLiteral("idVendor")));
        if (!vendorId.isEmpty()) {
            const QString name =
                (readText(device.filePath(QStringLiteral("manufacturer"))) + QLatin1Char(' ') +
                 readText(device.filePath(QStringLiteral("product"))))
                    .simplified();
            const QString id = vendorId + QLatin1Char(':') +
                               readText(device.filePath(QStringLiteral("idProduct")));
            return QStringLiteral("bridge ") +
                   (name.isEmpty() ? id : QStringLiteral("%1, %2").arg(name, id));
        }
        if (!device.cdUp())
            break;
    }
    return {};
}

KernelClass byDriver(const DriverRow& row, const QDir& device, const QString& devicesRoot) {
    KernelClass found{row.deviceClass, row.detail ? QLatin1String(row.detail) : driverOf(device)};
    if (row.deviceClass == DeviceClass::Usb)
        found.detail = usbBridge(device, devicesRoot);
    // drivers/mmc/core/bus.c: "MMC" for an eMMC chip or MMC card, "SD" for an SD card.
    if (row.deviceClass == DeviceClass::Emmc &&
        readText(device.filePath(QStringLiteral("type"))) == QLatin1String("SD"))
        found.deviceClass = DeviceClass::MemoryCard;
    return found;
}

} // namespace

KernelClass kernelClass(const QString& sysfs, const QString& blockName) {
    const QString devicesRoot =
        QFileInfo(QDir(sysfs).filePath(QStringLiteral("devices"))).canonicalFilePath();
    const QString blockPath = QDir(sysfs).filePath(QStringLiteral("block/") + blockName);
    const QString start = QFileInfo(blockPath + QStringLiteral("/device")).canonicalFilePath();
    if (devicesRoot.isEmpty() || start.isEmpty())
        return {};
    QDir device(start);
    while (device.absolutePath().startsWith(devicesRoot + QLatin1Char('/'))) {
        const QString driver = driverOf(device);
        for (const DriverRow& row : driverRows) {
            if (driver == QLatin1String(row.driver))
                return byDriver(row, device, devicesRoot);
        }
        if (!device.cdUp())
            break;
    }
    // A USB bus on the way, its storage driver not (yet) bound.
    if (start.contains(QLatin1String("/usb")))
        return {DeviceClass::Usb, usbBridge(QDir(start), devicesRoot)};
    const QString vendor = readText(blockPath + QStringLiteral("/device/vendor"));
    const QString identity =
        (vendor + QLatin1Char(' ') + readText(blockPath + QStringLiteral("/device/model")))
            .simplified();
    for (const auto& [name, emulator] : emulatedDisks) {
        if (identity.contains(QLatin1String(name)))
            return {DeviceClass::VirtualDisk, QLatin1String(emulator)};
    }
    // libata shows every disk it drives to the SCSI layer with the vendor "ATA".
    if (vendor == QLatin1String("ATA"))
        return {DeviceClass::Sata, {}};
    if (QFileInfo::exists(blockPath + QStringLiteral("/device/scsi_level")))
        return {DeviceClass::Sas, {}};
    return {};
}

bool isControllerPassThrough(const QString& smartctlType) {
    // smartctl's -d types for disks behind RAID controllers (smartctl(8), -d).
    static const QRegularExpression types(
        QStringLiteral("^(sat\\+)?(megaraid|cciss|aacraid|areca|3ware|hpt|sssraid),"));
    return types.match(smartctlType).hasMatch();
}

KernelClass driveClass(const KernelClass& kernel, const QString& smartctlType,
                       const QString& protocol, const QStringList& errors, bool healthRead) {
    if (kernel.deviceClass == DeviceClass::RaidVolume)
        return kernel;
    // smartctl's own words when it opens a controller's volume: "DELL or MegaRaid controller,
    // please try adding '-d megaraid,N'", "AMCC/3ware controller, please try adding '-d 3ware,N'".
    static const QRegularExpression controller(
        QStringLiteral("controller, please try adding '-d ([a-z0-9]+),"));
    for (const QString& error : errors) {
        const QRegularExpressionMatch match = controller.match(error);
        if (match.hasMatch())
            return {DeviceClass::RaidVolume, match.captured(1)};
    }
    KernelClass byProtocol;
    if (protocol == QLatin1String("NVMe"))
        byProtocol.deviceClass = DeviceClass::Nvme;
    else if (protocol == QLatin1String("ATA"))
        byProtocol.deviceClass = DeviceClass::Sata;
    else if (protocol == QLatin1String("SCSI"))
        byProtocol.deviceClass = DeviceClass::Sas;
    if (isControllerPassThrough(smartctlType)) {
        byProtocol.detail = QStringLiteral("behind a RAID controller, -d %1").arg(smartctlType);
        return byProtocol;
    }
    // A drive behind a USB bridge stays a USB drive, whatever the bridge passes on.
    if (kernel.deviceClass == DeviceClass::Usb || byProtocol.deviceClass == DeviceClass::Unknown)
        return kernel.deviceClass == DeviceClass::Unknown ? byProtocol : kernel;
    if (healthRead || kernel.deviceClass == DeviceClass::Unknown)
        return byProtocol.deviceClass == kernel.deviceClass ? kernel : byProtocol;
    return kernel;
}

QString deviceClassField(const KernelClass& deviceClass) {
    const shared::DeviceClassRow& row = shared::deviceClassRow(deviceClass.deviceClass);
    QString field = row.words;
    if (!deviceClass.detail.isEmpty())
        field += QStringLiteral(" (%1)").arg(deviceClass.detail);
    return field + QStringLiteral(" [") + row.marker + QLatin1Char(']');
}

} // namespace korvane
