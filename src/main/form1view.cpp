// What the refresh shows, moved into the window's controls: short calls into StatusDisplay, the
// Start Self-Test item, and the tray's own message where the desktop has no notification service.

#include "form1.h"

#include "ui_form1.h"

#include <QSystemTrayIcon>

namespace korvanelight {

namespace {
QSystemTrayIcon::MessageIcon trayMessageIcon(const Alert& alert) {
    if (alert.urgency == Alert::Urgency::Critical) {
        return QSystemTrayIcon::Critical;
    }
    return alert.slot == DriveAlerts::RefreshSlot ? QSystemTrayIcon::Information
                                                  : QSystemTrayIcon::Warning;
}
} // namespace

void TForm1::ClearValueDisplay() {
    display_->ClearValueDisplay();
}

void TForm1::UpdateStatusDisplay(const ReportData& reports, int drive, CycleKind kind) {
    display_->UpdateStatusDisplay(reports, drive, kind);
}

void TForm1::RenderTrayTemperatureIcon(const ReportData& reports) {
    display_->RenderTrayTemperatureIcon(reports);
}

void TForm1::showStatusLine(const QString& line, bool trayHintToo) {
    display_->showStatusLine(line, trayHintToo);
}

// A greyed item says why, as its tooltip and in the status bar while it is highlighted; an empty
// reason gives the item its own text back as its tooltip.
void TForm1::enableSelfTest(bool enabled, const QString& whyNot) {
    ui->MenuItem7->setEnabled(enabled);
    ui->MenuItem7->setToolTip(whyNot);
    ui->MenuItem7->setStatusTip(whyNot);
}

void TForm1::enableAcceptWarning(bool enabled, const QString& reason) {
    ui->AcceptWarningItem->setEnabled(enabled);
    ui->AcceptWarningItem->setToolTip(reason);
    ui->AcceptWarningItem->setStatusTip(reason);
}

// The tray's own message can be neither replaced nor closed; without a tray, nothing is shown.
void TForm1::showAlertInTray(const Alert& alert) {
    if (!services_.systemTrayAvailable()) {
        return;
    }
    trayMessageSlot_ = alert.slot;
    const int shownFor = alert.urgency == Alert::Urgency::Critical ? 60000 : 10000;
    TrayIcon1->showMessage(alert.summary, alert.body, trayMessageIcon(alert), shownFor);
}

void TForm1::bringToFront() {
    MenuItem5Click();
}

} // namespace korvanelight
