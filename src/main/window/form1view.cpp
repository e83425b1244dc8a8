// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the refresh does with the window beyond the drive's display: the Start Self-Test and
// Accept This Warning items, the tray's own message where the desktop has no notification
// service, the window to the front.

#include "form1view.h"

#include "drivealerts.h"
#include "formservices.h"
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

FormView::FormView(Ui::TForm1& ui, QSystemTrayIcon& tray, QWidget& window,
                   const FormServices& services, std::function<void()> toFront)
    : ui_(ui), tray_(tray), window_(window), services_(services), toFront_(std::move(toFront)) {}

// A greyed item says why, as its tooltip and in the status bar while it is highlighted; an empty
// reason gives the item its own text back as its tooltip.
void FormView::enableSelfTest(bool enabled, const QString& whyNot) {
    ui_.MenuItem7->setEnabled(enabled);
    ui_.MenuItem7->setToolTip(whyNot);
    ui_.MenuItem7->setStatusTip(whyNot);
}

void FormView::enableAcceptWarning(bool enabled, const QString& reason) {
    ui_.AcceptWarningItem->setEnabled(enabled);
    ui_.AcceptWarningItem->setToolTip(reason);
    ui_.AcceptWarningItem->setStatusTip(reason);
}

// The tray's own message can be neither replaced nor closed; without a tray, nothing is shown.
void FormView::showAlertInTray(const Alert& alert) {
    if (!services_.systemTrayAvailable()) {
        return;
    }
    trayMessageSlot_ = alert.slot;
    const int shownFor =
        alert.urgency == Alert::Urgency::Critical ? CriticalTrayMessageMs : TrayMessageMs;
    tray_.showMessage(alert.summary, alert.body, trayMessageIcon(alert), shownFor);
}

} // namespace korvanelight
