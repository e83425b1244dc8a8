// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/deviceclass.h"

#include <QString>
#include <QStringList>

namespace korvane {

using shared::DeviceClass;

// What the kernel says a disk is: the class, and what names it further ("virtio", "Xen", the
// RAID driver, a USB bridge's maker, product and USB id).
struct KernelClass {
    DeviceClass deviceClass = DeviceClass::Unknown;
    QString detail;

    bool operator==(const KernelClass&) const = default;
};

// Read from the drivers bound along the disk's device path under <sysfs>/devices, nearest first
// (each directory's "driver" link), the type file of an MMC card, and the SCSI vendor and model
// an emulator gives its own disks.
KernelClass kernelClass(const QString& sysfs, const QString& blockName);

// smartctl's device types that reach a physical disk through a RAID controller ("megaraid,1",
// "sat+megaraid,0", "cciss,2", "aacraid,0,0,1", "areca,3", "3ware,0", "hpt,1/1/1"): such a disk is
// not the kernel's block device of the same name, which is the controller's volume.
bool isControllerPassThrough(const QString& smartctlType);

// What a drive is, from what the kernel said and smartctl's answer: a drive that gave its health
// data is what smartctl read it as (an emulator's disk that answers SMART is a real drive to
// Korvane), a drive that gave none is what the kernel says, and smartctl's hint that a RAID
// controller stands in the way makes it a RAID volume. protocol: smartctl's device.protocol
// ("ATA", "NVMe", "SCSI"); errors: its error messages; healthRead: the answer held health data.
KernelClass driveClass(const KernelClass& kernel, const QString& smartctlType,
                       const QString& protocol, const QStringList& errors, bool healthRead);

// "Virtual disk (virtio) [virtual]": the report's field.
QString deviceClassField(const KernelClass& deviceClass);

} // namespace korvane
