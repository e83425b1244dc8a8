// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "discover/blockdevices.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

// Where a drive stands in the report: the drive the user cares about most comes first.
enum class Placement { RootDrive = 0, Internal = 1, Removable = 2 };

// One drive to read, as smartctl is to open it.
struct DriveTarget {
    QString device;    // "/dev/sda", "/dev/nvme0", "/dev/bus/0"
    QString type;      // smartctl's -d type; empty lets smartctl choose
    QString blockName; // the kernel's disk, empty for drives smartctl reaches through a controller
    Placement placement = Placement::Internal;
    bool usb = false;
    QString identity;        // the kernel's idea of the drive; a stored reading must match it
    QString model;           // the kernel's model text, for drives smartctl cannot read
    double sizeBytes = 0;    // the kernel's size, likewise
    KernelClass kernelClass; // what the kernel says the disk is; nothing for a controller's disk

    // Names the drive's stored reading in the state directory.
    QString key() const;

    bool operator==(const DriveTarget&) const = default;
};

struct ScanEntry {
    QString name;
    QString type;
};

// The "devices" of "smartctl --scan-open --json"; no key at all when nothing was found.
QList<ScanEntry> parseScan(const QJsonObject& scan);

// The drives of smartctl's scan and the kernel's whole disks, each once, in report order: the
// root file system's disks, then the other internal drives, then removable and USB drives.
QList<DriveTarget> orderDrives(const QList<ScanEntry>& scan, const QList<BlockDevice>& disks,
                               const QStringList& rootDisks);

} // namespace korvane
