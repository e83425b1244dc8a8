// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

namespace korvanelight {

struct Alert;

// The window around the drive's display, as the refresh and its subscribers use it: the menu
// items they turn on and off, the tray's own message, the window to the front, and what their
// questions open over. The window implements it; tests record it.
class RefreshWindow {
public:
    virtual ~RefreshWindow() = default;

    // Whether File > Start Self-Test can be chosen, and why not when it cannot.
    virtual void enableSelfTest(bool enabled, const QString& whyNot) = 0;
    // Whether File > Accept This Warning… can be chosen, and why (or why not).
    virtual void enableAcceptWarning(bool enabled, const QString& reason) {
        static_cast<void>(enabled);
        static_cast<void>(reason);
    }
    // An alert the desktop has no notification service for.
    virtual void showAlertInTray(const Alert& alert) = 0;
    // The window to the front, as the tray's Show does.
    virtual void bringToFront() = 0;
    // What the refresh's questions and error reports open over.
    virtual QWidget* dialogParent() = 0;
};

} // namespace korvanelight
