// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "state/drivereading.h"

#include <QString>

namespace korvane {

// One drive's section of a report: every value as the text that is written.
struct DriveReport {
    int number = 0;
    QString device;
    QString model;
    QString serial;
    QString firmware;
    QString capacity;
    QString interface;
    QString kind;
    QString deviceClass; // "Virtual disk (virtio) [virtual]": deviceClassField
    QString description;
    QString tip;
    QString colour;
    QString currentTemperature; // "41 °C", "? °C"
    QString highestTemperature;
    // The limit the drive's heat is judged by ("60 °C"; "? °C" when it names none and warns by
    // itself, or gives no data): the window's "too hot" goes by the same figure.
    QString temperatureLimit;
    QString performance; // "100 %", "? %"
    QString health;
    // "Yes [1]" for solid-state drives, else "No [0]", as the window reads it (which knows a drive
    // of unknown kind by its unknown health).
    QString dataSet;
    // None when the drive gave nothing to tell its kind by.
    std::optional<bool> solidState;
    QString powerOnTime;
    QString remainingLifetime;
    QString lifetimeWrites;
    QString readingTime;
    // Whether the window can ask the drive to test itself, in the form its scanner reads:
    // "Short test, about 2 minutes [2]", "Short test, length not given [?]", "Running, about
    // 60 % left [R]", "Not possible [-]".
    QString selfTest;
    // The drive as Korvane -selftest takes it back: "/dev/sda=SERIAL"; empty when it cannot.
    QString selfTestDrive;
    // The newest self-test that has ended, in words (lastSelfTestText); empty when none.
    QString lastSelfTest;
};

DriveReport describeDrive(int number, const DriveReading& reading, const SmartData& data,
                          const Assessment& assessment);

} // namespace korvane
