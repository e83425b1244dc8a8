// Telling the user what changed: notifications of drives that got worse and of refreshing that
// failed or stopped, and the window shown on the drive when the user picks one.

#include "form1.h"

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

void TForm1::connectNotifier() {
    if (!services_.notifier) {
        return;
    }
    services_.notifier->setChosenHandler([this](const QString& slot) { showChosen(slot); });
    services_.notifier->setFallbackHandler([this](const Alert& alert) { showInTray(alert); });
    connect(TrayIcon1, &QSystemTrayIcon::messageClicked, this,
            [this] { showChosen(trayMessageSlot_); });
}

void TForm1::tell(const QList<Alert>& alerts) {
    // A program that is ending could not answer a click on what it told.
    if (!services_.notifier || terminationRequested_) {
        return;
    }
    for (const Alert& alert : alerts) {
        services_.notifier->send(alert);
    }
}

// Where the desktop has no notification service: the tray's own message, which can be neither
// replaced nor closed; without a tray, nothing.
void TForm1::showInTray(const Alert& alert) {
    if (!services_.systemTrayAvailable()) {
        return;
    }
    trayMessageSlot_ = alert.slot;
    const int shownFor = alert.urgency == Alert::Urgency::Critical ? 60000 : 10000;
    TrayIcon1->showMessage(alert.summary, alert.body, trayMessageIcon(alert), shownFor);
}

// The user picked a notification: the window comes to the front, on that drive when the
// report still holds it.
void TForm1::showChosen(const QString& slot) {
    MenuItem5Click();
    for (int drive = 0; drive < reportDriveCount(reports_.values); ++drive) {
        const std::optional<DriveIdentity> identity = driveIdentity(reports_.values, drive);
        if (identity && alertSlot(*identity) == slot) {
            ShowDrive(drive);
            return;
        }
    }
}

} // namespace korvanelight
