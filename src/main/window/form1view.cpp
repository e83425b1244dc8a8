// What the refresh does with the window beyond the drive's display: the Start Self-Test and
// Accept This Warning items, the tray's own message where the desktop has no notification
// service, the window to the front.

#include "form1.h"

#include "ui_form1.h"

#include <QSystemTrayIcon>

namespace korvanelight {

namespace {
// How long the tray's own message stays: Qt's default, as the desktop's notifications last the
// desktop's. A critical one stays a minute, for a user who looked away, but ends by itself, where
// the desktop keeps a critical notification until it is closed: the program can neither replace
// nor close the tray's message once the drive is better.
constexpr int TrayMessageMs = 10000;
constexpr int CriticalTrayMessageMs = 60000;

QSystemTrayIcon::MessageIcon trayMessageIcon(const Alert& alert) {
    if (alert.urgency == Alert::Urgency::Critical) {
        return QSystemTrayIcon::Critical;
    }
    return alert.slot == DriveAlerts::RefreshSlot ? QSystemTrayIcon::Information
                                                  : QSystemTrayIcon::Warning;
}
} // namespace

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
    const int shownFor =
        alert.urgency == Alert::Urgency::Critical ? CriticalTrayMessageMs : TrayMessageMs;
    TrayIcon1->showMessage(alert.summary, alert.body, trayMessageIcon(alert), shownFor);
}

void TForm1::bringToFront() {
    MenuItem5Click();
}

} // namespace korvanelight
