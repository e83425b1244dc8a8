// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formservices.h"

#include "common/executabledirectory.h"
#include "common/sharedfacts.h"
#include "desktopnotifier.h"
#include "korvanelocation.h"

#include <QDesktopServices>
#include <QSystemTrayIcon>

namespace korvanelight {

FormServices FormServices::real() {
    FormServices services;
    services.dialogs = std::make_unique<QtUserDialogs>();
    // The Korvane run as root, and the reports it writes beside itself, lie in one folder.
    const auto korvaneDirectory = [] { return korvaneFolder(shared::executableDirectory()); };
    services.reportTool = std::make_unique<SudoReportTool>(korvaneDirectory);
    services.reportDirectory = korvaneDirectory;
    services.systemReportsFolder = [] { return QString(shared::systemReportsFolder); };
    services.notifier = std::make_unique<DesktopNotifier>();
    services.openInBrowser = &QDesktopServices::openUrl;
    services.systemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    services.endSignals = std::make_unique<EndSignals>();
    return services;
}

} // namespace korvanelight
