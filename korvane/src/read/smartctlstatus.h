// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFlags>

namespace korvane {

// smartctl's exit status is a bit mask, not a verdict (smartctl(8), "RETURN VALUES"):
//   bit 0  command line did not parse
//   bit 1  device open failed, or the device is in a low-power mode (see -n)
//   bit 2  some SMART or other ATA command to the disk failed, or a checksum error
//   bit 3  SMART status check returned "DISK FAILING"
//   bit 4  prefail attributes found at or below their thresholds
//   bit 5  some attributes were at or below their thresholds at some time in the past
//   bit 6  the device error log contains records of errors
//   bit 7  the device self-test log contains records of errors
// A drive with bits 2, 6 or 7 set usually still delivers complete SMART data, so the drive is
// judged from the JSON; these bits only say what they say.
enum class SmartctlBit {
    CommandLine = 0x01,
    DeviceOpen = 0x02,
    CommandFailed = 0x04,
    DiskFailing = 0x08,
    PrefailNow = 0x10,
    PrefailPast = 0x20,
    ErrorLog = 0x40,
    SelfTestLog = 0x80,
};
Q_DECLARE_FLAGS(SmartctlStatus, SmartctlBit)
Q_DECLARE_OPERATORS_FOR_FLAGS(SmartctlStatus)

// "-n standby,3" makes smartctl end with 3 when the drive sleeps. Bit 0 never comes with any
// other bit (a bad command line stops smartctl at once), so 3 cannot mean anything else.
inline constexpr int StandbyExitStatus = 3;

} // namespace korvane
