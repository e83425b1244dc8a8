// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the report's self-test fields hold: Korvane writes them, the window reads them and acts on
// them (File > Start Self-Test, File > Accept This Warning…), and hands the drive's name back to
// Korvane on its command line.

#include <QChar>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace shared {

// <Self_Test>: words for the user, then in brackets the marker the window acts on: the minutes
// of a short test ("Short test, about 2 minutes [2]"), or one of the three below. Reports of an
// older Korvane have no such field.
inline constexpr char selfTestMarkerStart[] = "[";
inline constexpr char selfTestMarkerEnd[] = "]";
inline constexpr QLatin1StringView selfTestLengthNotGiven("?"); // a short test, its length unsaid
inline constexpr QLatin1StringView selfTestRunning("R");        // a test runs now
inline constexpr QLatin1StringView selfTestNotPossible("-");    // no test can be started

// "Running [R]": the field as Korvane writes it.
inline QString selfTestField(const QString& words, const QString& marker) {
    return words + QLatin1Char(' ') + QLatin1StringView(selfTestMarkerStart) + marker +
           QLatin1StringView(selfTestMarkerEnd);
}

// <Self_Test_Drive>: the drive as Korvane takes it back, for a self-test and for an accepted
// warning alike. "DEVICE=SERIAL" carries the serial number the report showed, so that Korvane
// refuses a drive swapped since; "DEVICE" alone is a drive that reports none.
inline constexpr QChar driveSerialSeparator = u'=';

inline QString driveArgument(const QString& device, const QString& serial) {
    return serial.isEmpty() ? device : device + driveSerialSeparator + serial;
}

struct DriveArgument {
    QString device;
    std::optional<QString> serial; // what follows the first "=", maybe empty; none without one
};

inline DriveArgument parseDriveArgument(const QString& argument) {
    const qsizetype separator = argument.indexOf(driveSerialSeparator);
    if (separator < 0) {
        return {argument, std::nullopt};
    }
    return {argument.left(separator), argument.mid(separator + 1)};
}

} // namespace shared
