// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unreadabledrive.h"

#include "reportvalues.h"

#include <array>

namespace korvanelight {

namespace {

using shared::DeviceClass;

// Gives a drive without a health reading its picture and wording, chosen by device class. The
// lookup below turns a report's entry into one row of this table, and the window takes the memo
// line, the picture and the short text for the status bar and tray hint from that row. The Unknown
// row has to stay first, because the lookup falls back to the front of the table.
const std::array<UnreadableDrive, 9> unreadableDrives{{
    {DeviceClass::Unknown, UnreadablePicture::Disk,
     QStringLiteral("This drive does not provide more information about itself."),
     QStringLiteral("the drive gives no health data")},
    {DeviceClass::VirtualDisk, UnreadablePicture::Disk,
     QStringLiteral("A virtual disk of this virtual machine: its health is known only to the "
                    "host."),
     QStringLiteral("a virtual disk: its health is the host's")},
    {DeviceClass::Emmc, UnreadablePicture::Disk,
     QStringLiteral("A built-in eMMC chip: it keeps no health data that smartctl can read."),
     QStringLiteral("a built-in eMMC chip: no health data")},
    {DeviceClass::MemoryCard, UnreadablePicture::Disk,
     QStringLiteral("A memory card: memory cards keep no health data that can be read."),
     QStringLiteral("a memory card: no health data")},
    {DeviceClass::RaidVolume, UnreadablePicture::Disk,
     QStringLiteral("A RAID volume: the health of its disks is read one by one below."),
     QStringLiteral("a RAID volume: its disks are read one by one")},
    {DeviceClass::Usb, UnreadablePicture::Usb,
     QStringLiteral("This USB storage device does not provide more information about itself."),
     QStringLiteral("a USB drive that passes no health data on")},
    {DeviceClass::Nvme, UnreadablePicture::Disk,
     QStringLiteral("An NVMe drive whose health log could not be read: the first line says "
                    "why."),
     QStringLiteral("an NVMe drive: its health log is unreadable")},
    {DeviceClass::Sata, UnreadablePicture::Disk,
     QStringLiteral("This drive did not give its health data: the first line says why."),
     QStringLiteral("the drive did not give its health data")},
    {DeviceClass::Sas, UnreadablePicture::Disk,
     QStringLiteral("This drive did not give its health data: the first line says why."),
     QStringLiteral("the drive did not give its health data")},
}};

} // namespace

std::span<const UnreadableDrive> unreadableDriveRows() {
    // The span views the constant table itself, so nothing is copied and it stays usable after the
    // call.
    return unreadableDrives;
}

const UnreadableDrive& unreadableDrive(const DiskValueLists& values, int drive) {
    const QStringList& classes = values.DeviceClassBox;
    // The sizes are compared first: with two classes for three drives, even drive 0 becomes
    // Unknown, as its entry may belong to another drive. The range check must precede at(), which
    // needs a valid index.
    const DeviceClass deviceClass =
        classes.size() == reportDriveCount(values) && drive >= 0 && drive < classes.size()
            ? shared::deviceClassOfMarker(classes.at(drive))
            : DeviceClass::Unknown;
    for (const UnreadableDrive& row : unreadableDrives) {
        if (row.deviceClass == deviceClass)
            return row;
    }
    // Reached only when a class has no row of its own.
    return unreadableDrives.front();
}

QString noHealthReadingLine(const UnreadableDrive& drive) {
    // The full stop is added here, so inShort must not end in one.
    return QStringLiteral("No health reading: ") + drive.inShort + QLatin1Char('.');
}

} // namespace korvanelight
