// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "traywait.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace korvanelight {

void waitForTray(QObject& owner, const TrayWait& wait) {
    if (wait.trayAvailable()) {
        wait.intoTray();
        return;
    }
    auto* look = new QTimer(&owner);
    look->setInterval(wait.lookEvery);
    const QDeadlineTimer deadline(wait.patience);
    // Copies, since the caller's TrayWait may be gone by the first timeout; owner as context ends
    // the looks with it.
    QObject::connect(look, &QTimer::timeout, &owner, [look, wait, deadline] {
        if (wait.settled()) {
            look->deleteLater();
        } else if (wait.trayAvailable()) {
            // Not a plain delete: the timer is still emitting this signal.
            look->deleteLater();
            wait.intoTray();
        } else if (deadline.hasExpired()) {
            // Tested last, so a tray found at the final look still counts.
            look->deleteLater();
            wait.noTray();
        }
    });
    look->start();
}

} // namespace korvanelight
