#pragma once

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
    // Tells the user of drives that got worse and of refreshes that failed or stopped.
    std::unique_ptr<Notifier> notifier;
    // Opens a file in the user's browser, as the user; false when it could not.
    std::function<bool(const QUrl&)> openInBrowser;
    // Whether the desktop has a system tray to hide the window into.
    std::function<bool()> systemTrayAvailable;
    // The pause between the tool runs and reading the reports, and the time between
    // refreshes. The program keeps these; tests shorten them.
    std::chrono::milliseconds toolSettlePause{1000};
    std::chrono::milliseconds refreshInterval{300000};

    static FormServices real();
};

} // namespace korvanelight
