// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "discover/driveclass.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// A whole-disk block device as the kernel lists it under <sysfs>/block.
struct BlockDevice {
    QString name; // "sda", "nvme0n1"
    bool removable = false;
    bool usb = false; // reached through a USB bus
    QString identity; // what the kernel knows of the drive (WWID, serial, model)
    QString model;    // vendor and model from the kernel, for drives smartctl cannot read
    double sizeBytes = 0;
    KernelClass kernelClass; // what the kernel says the disk is
};

// Device names that never are drives of their own: loop devices, RAM disks, compressed swap,
// device-mapper, software-RAID and ZFS volumes (their disks are listed themselves), optical and
// floppy drives, network block devices, and the boot areas of eMMC chips.
bool isVirtualBlockName(const QString& name);

// The whole disks under <sysfs>/block in name order, without virtual devices, hidden NVMe
// paths and empty slots (a card reader without a card has size 0).
QList<BlockDevice> listWholeDisks(const QString& sysfs);

// The whole disks that hold the root file system: the disk of its partition, or every disk
// beneath it when it lies on LVM, dm-crypt or software RAID. Empty when it cannot be found.
QStringList rootDiskNames(const QString& sysfs, const QString& mountinfo);

// A disk's read and write counters from <sysfs>/block/<disk>/stat: what the kernel counts of
// the disk's I/O, and what spin-down helpers watch. SMART queries pass through uncounted.
struct IoCounters {
    double reads = 0; // requests completed
    double sectorsRead = 0;
    double writes = 0;
    double sectorsWritten = 0;

    bool operator==(const IoCounters&) const = default;
};

// Nothing when the disk has no stat file or it does not hold the counters.
std::optional<IoCounters> ioCounters(const QString& sysfs, const QString& blockName);

// "sda" < "sdb" < "sdz" < "sdaa", "nvme2n1" < "nvme10n1".
bool blockNameLess(const QString& a, const QString& b);

} // namespace korvane
