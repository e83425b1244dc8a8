// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "refreshwindow.h"

#include <QString>
#include <functional>

class QSystemTrayIcon;

namespace Ui {
class TForm1;
}

namespace korvanelight {

struct FormServices;

// What the refresh does with the window beyond the drive's display: the Start Self-Test and
// Accept This Warning items, the tray's own message where the desktop has no notification
// service, the window to the front.
class FormView : public RefreshWindow {
public:
    // The form's controls, its tray icon, the window and the services must outlive it;
    // toFront brings the window to the front, as the tray's Show does.
    FormView(Ui::TForm1& ui, QSystemTrayIcon& tray, QWidget& window, const FormServices& services,
             std::function<void()> toFront);

    void enableSelfTest(bool enabled, const QString& whyNot) override;
    void enableAcceptWarning(bool enabled, const QString& reason) override;
    void showAlertInTray(const Alert& alert) override;
    void bringToFront() override { toFront_(); }
    QWidget* dialogParent() override { return &window_; }

    // The slot of the last alert shown in the tray's own message, which a click on it shows.
    const QString& trayMessageSlot() const { return trayMessageSlot_; }

private:
    Ui::TForm1& ui_;
    QSystemTrayIcon& tray_;
    QWidget& window_;
    const FormServices& services_;
    std::function<void()> toFront_;
    QString trayMessageSlot_;
};

} // namespace korvanelight
