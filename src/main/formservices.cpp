#include "formservices.h"

#include "executabledirectory.h"

#include <QSystemTrayIcon>

FormServices FormServices::real() {
    FormServices services;
    services.dialogs = std::make_unique<QtUserDialogs>();
    services.reportTool = std::make_unique<SudoReportTool>(executableDirectory);
    services.reportDirectory = executableDirectory;
    services.systemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    return services;
}
