// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/sharedfacts.h"
#include "endsignals.h"
#include "notifier.h"
#include "reporttool.h"
#include "userdialogs.h"

#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

namespace korvanelight {

// What the window needs from outside itself. The program uses the real ones; tests hand in
// their own dialogs, a tool that puts fixture reports in place, and a report directory.
struct FormServices {
    std::unique_ptr<UserDialogs> dialogs;
    std::unique_ptr<ReportTool> reportTool;
    // Where "report.xml" and "report.html" are read from, asked anew in every cycle.
    std::function<QString()> reportDirectory;
    // Where the system's timer leaves the reports it has Korvane write as root. When they are
    // there and only root can have written them, the window reads those and runs no tool: no
    // password is asked for or held. Not set: the window always runs Korvane itself.
    std::function<QString()> systemReportsFolder;
    // Tells the user of drives that got worse and of refreshes that failed or stopped.
    std::unique_ptr<Notifier> notifier;
    // Opens a file in the user's browser, as the user; false when it could not.
    std::function<bool(const QUrl&)> openInBrowser;
    // Whether the desktop has a system tray to hide the window into.
    std::function<bool()> systemTrayAvailable;
    // The session or a `kill` asking the program to end; not set: the signals end it where it
    // stands.
    std::unique_ptr<EndSignals> endSignals;
    // The pause between the tool runs and reading the reports, and the time between
    // refreshes. The program keeps these; tests shorten them.
    std::chrono::milliseconds toolSettlePause{1000};
    std::chrono::milliseconds refreshInterval{std::chrono::minutes(shared::refreshMinutes)};
    // How often the system's timer renews its reports, for the read after a self-test.
    std::chrono::milliseconds systemRefreshPeriod{std::chrono::minutes(shared::refreshMinutes)};
    // A self-test's minute (tests shorten it), and how long after a test's expected end the
    // drives are read again: drives often run a little past the time they give.
    std::chrono::milliseconds selfTestMinute{60000};
    std::chrono::milliseconds selfTestGrace{30000};

    static FormServices real();
};

} // namespace korvanelight
