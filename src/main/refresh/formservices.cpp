#include "formservices.h"

#include "common/executabledirectory.h"
#include "common/sharedfacts.h"
#include "desktopnotifier.h"

#include <QDesktopServices>
#include <QSystemTrayIcon>

namespace korvanelight {

FormServices FormServices::real() {
    FormServices services;
    services.dialogs = std::make_unique<QtUserDialogs>();
    services.reportTool = std::make_unique<SudoReportTool>(shared::executableDirectory);
    services.reportDirectory = shared::executableDirectory;
    services.systemReportsFolder = [] { return QString(shared::systemReportsFolder); };
    services.notifier = std::make_unique<DesktopNotifier>();
    services.openInBrowser = &QDesktopServices::openUrl;
    services.systemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    return services;
}

} // namespace korvanelight
