// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a drive is, as the report's <Device_Class> field carries it: Korvane finds it out from
// the kernel and smartctl, the window picks the picture and the words for a drive it cannot
// read by it. The field holds words for people, then in brackets the marker the window goes by:
// "Virtual disk (virtio) [virtual]". Reports of an older Korvane have no such field.

#include <QLatin1StringView>
#include <QStringView>

#include <array>

namespace shared {

enum class DeviceClass {
    Unknown,     // nothing tells
    VirtualDisk, // a disk a hypervisor makes up: virtio, Xen, Hyper-V, VMware, an emulator's own
    Emmc,        // a flash chip soldered on the board
    MemoryCard,  // an SD card in a card slot
    RaidVolume,  // a volume a RAID controller makes of its disks
    Usb,         // a drive on the USB bus, usually behind a bridge chip
    Nvme,
    Sata,
    Sas, // SAS and other SCSI disks
};

struct DeviceClassRow {
    DeviceClass deviceClass;
    QLatin1StringView marker; // what the window reads between the brackets
    QLatin1StringView words;  // what the report says before them
};

inline constexpr std::array<DeviceClassRow, 9> deviceClassRows{{
    {DeviceClass::Unknown, QLatin1StringView("unknown"), QLatin1StringView("Unknown")},
    {DeviceClass::VirtualDisk, QLatin1StringView("virtual"), QLatin1StringView("Virtual disk")},
    {DeviceClass::Emmc, QLatin1StringView("emmc"), QLatin1StringView("Built-in eMMC")},
    {DeviceClass::MemoryCard, QLatin1StringView("card"), QLatin1StringView("Memory card")},
    {DeviceClass::RaidVolume, QLatin1StringView("raid"), QLatin1StringView("RAID volume")},
    {DeviceClass::Usb, QLatin1StringView("usb"), QLatin1StringView("USB drive")},
    {DeviceClass::Nvme, QLatin1StringView("nvme"), QLatin1StringView("NVMe drive")},
    {DeviceClass::Sata, QLatin1StringView("sata"), QLatin1StringView("SATA drive")},
    {DeviceClass::Sas, QLatin1StringView("sas"), QLatin1StringView("SAS or SCSI drive")},
}};

constexpr const DeviceClassRow& deviceClassRow(DeviceClass deviceClass) {
    for (const DeviceClassRow& row : deviceClassRows) {
        if (row.deviceClass == deviceClass)
            return row;
    }
    return deviceClassRows.front();
}

// Unknown for a marker no row has, the empty one of an older report's missing field too.
inline DeviceClass deviceClassOfMarker(QStringView marker) {
    for (const DeviceClassRow& row : deviceClassRows) {
        if (marker == row.marker)
            return row.deviceClass;
    }
    return DeviceClass::Unknown;
}

} // namespace shared
