// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <chrono>
#include <functional>

namespace korvanelight {

// A start that goes into the tray (at login) and the tray not there yet: a panel often comes up
// a moment after the programs a login starts, so it is waited for a while before the window is
// shown instead.
struct TrayWait {
    std::function<bool()> trayAvailable;
    // The window was brought forward meanwhile (a second start): nothing more is done.
    std::function<bool()> settled;
    std::function<void()> intoTray;
    std::function<void()> noTray;
    std::chrono::milliseconds patience{std::chrono::seconds(10)};
    std::chrono::milliseconds lookEvery{250};
};

// Calls intoTray at once when the tray is there, or once it comes within the patience, looking
// from the event loop; noTray when it has not come by then.
void waitForTray(QObject& owner, const TrayWait& wait);

} // namespace korvanelight
