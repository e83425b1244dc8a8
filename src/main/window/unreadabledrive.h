// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/deviceclass.h"
#include "reportscanner.h"

#include <QString>

#include <span>

namespace korvanelight {

// The picture a drive without a health reading is shown with.
enum class UnreadablePicture { Usb, Disk };

// What the window says of a drive that gives no health reading, by what the drive is: only a
// USB drive is called one. line: the memo's fixed line under "The status of the hard disk is
// unknown."; inShort: the same for the status bar and the tray hint, short enough for the
// status bar beside the date and the drive's place.
struct UnreadableDrive {
    shared::DeviceClass deviceClass;
    UnreadablePicture picture;
    QString line;
    QString inShort;
};

// Every row, one for each kind of drive (deviceclass.h); the docs are held to them.
std::span<const UnreadableDrive> unreadableDriveRows();

// The row of what the report says drive `drive` is; the Unknown row when the report does not say
// (a report of an older Korvane) or its list does not line up with the drives.
const UnreadableDrive& unreadableDrive(const DiskValueLists& values, int drive);

// The tray hint's line: "No health reading: a virtual disk: its health is the host's."
QString noHealthReadingLine(const UnreadableDrive& drive);

} // namespace korvanelight
